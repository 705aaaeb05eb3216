/*
 * Builds a centred panel with an icon, a title and a message, and two ready-made states on top of
 * it. The panel's maximum width is the smaller of what its contents need and an optional cap;
 * addBelow() and limitPanelWidth() each change one of these and reapply the result, so they can be
 * called in either order. ErrorState adds a retry button whose click is passed on through the
 * event loop; if the state is destroyed before that, the signal is not sent.
 */
#include "widgets/state_message_panel.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/icon_label.h"
#include "widgets/panel.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPanelSpacing = 22;

} // namespace

StateMessagePanel::StateMessagePanel(const QString &icon, const QString &title, const QString &message,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    // No automatic spacing: the gaps are the explicit ones added between the widgets.
    m_content->setSpacing(0);

    m_content->addWidget(new IconLabel(icon, 44, AppColors::kOrange), 0, Qt::AlignHCenter);
    m_content->addSpacing(14);

    auto *titleLabel = new WrappedLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    AppTheme::headlineSmall().applyTo(titleLabel);
    titleLabel->setAlignment(Qt::AlignHCenter);
    m_content->addWidget(titleLabel);
    m_content->addSpacing(8);

    // Often the backend's own message: shown as sent, never read as markup.
    auto *messageLabel = new WrappedLabel(message);
    messageLabel->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().applyTo(messageLabel);
    messageLabel->setAlignment(Qt::AlignHCenter);
    m_content->addWidget(messageLabel);

    m_panel = new Panel(content, kPanelSpacing);
    // Shrink-wrapped: as wide as the longest line needs, narrower (wrapping) when the page is.
    m_naturalWidth = qMax(QFontMetrics(titleLabel->font()).horizontalAdvance(title),
                          QFontMetrics(messageLabel->font()).horizontalAdvance(message)) +
                     2 * kPanelSpacing + 2;
    applyPanelWidth();
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The large stretch gives the panel nearly all the width until it reaches its maximum; the
    // rest is then split between the two sides. In a row 1000 wide, a panel limited to 346 leaves
    // 327 on each side.
    row->addWidget(m_panel, 1000);
    row->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();

    setAccessibleName(title);
    setAccessibleDescription(message);
}

void StateMessagePanel::addBelow(QWidget *widget, int spacing)
{
    m_content->addSpacing(spacing);
    m_content->addWidget(widget, 0, Qt::AlignHCenter);
    // The width can grow here but not shrink. The size hint is read once, so the widget should
    // have its final content before it is added.
    m_naturalWidth = qMax(m_naturalWidth, widget->sizeHint().width() + 2 * kPanelSpacing + 2);
    applyPanelWidth();
}

void StateMessagePanel::limitPanelWidth(int width)
{
    m_widthLimit = width;
    applyPanelWidth();
}

void StateMessagePanel::applyPanelWidth()
{
    // Texts needing 700 under a cap of 480 give 480 and wrap; a need of 346 stays at 346.
    m_panel->setMaximumWidth(qMin(m_naturalWidth, m_widthLimit));
}

ErrorState::ErrorState(const QString &message, QWidget *parent)
    : StateMessagePanel(QStringLiteral("cloud_off"), QStringLiteral("Données indisponibles"), message, parent)
    , m_retry(new ActionButton(QStringLiteral("Réessayer")))
{
    limitPanelWidth(480);
    m_retry->setIconName(QStringLiteral("refresh"));
    // The retry usually replaces this very state: run it after the click has been handled, never
    // while the button is still inside its own click.
    connect(m_retry, &QPushButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &ErrorState::retryRequested, Qt::QueuedConnection); });
    addBelow(m_retry, 20);
}

PermissionState::PermissionState(const QString &icon, const QString &title, const QString &message,
                                 QWidget *parent)
    : StateMessagePanel(icon, title, message, parent)
{}
