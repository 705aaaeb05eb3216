/*
 * Lays out a card with an icon, texts, a status line and a switch, and leaves the meaning of the
 * switch to the class built on it. State comes in through showControl() and showStatus(); a click
 * goes out as `flipped`. The derived class must call showControl() once while it is being set up,
 * because the icon tile is created there and the choice between switch and spinner is made there.
 */
#include "pages/profile/switch_setting_card.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_badge.h"
#include "widgets/spinner.h"
#include "widgets/toggle_switch.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kTileSide = 48;

} // namespace

SwitchSettingCard::SwitchSettingCard(const QString &icon, const QString &title, const QString &description,
                                     QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_icon(icon)
    , m_tileHolder(new QWidget(child()))
    , m_status(new WrappedLabel(child()))
    , m_texts(new QVBoxLayout)
    , m_switch(new ToggleSwitch(child()))
    , m_spinner(new Spinner(24, 2.6, AppColors::kNavy, child()))
{
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_tileHolder->setFixedSize(kTileSide, kTileSide);
    // The layout installs itself on the holder, which owns it. The holder's fixed size keeps the
    // row steady while its tile is replaced.
    new QHBoxLayout(m_tileHolder);
    m_tileHolder->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_tileHolder, 0, Qt::AlignVCenter);

    QVBoxLayout *texts = m_texts;
    texts->setSpacing(4);
    texts->addWidget(WrappedLabel::plain(title, AppTheme::headlineSmall(), child()));
    texts->addWidget(WrappedLabel::plain(description, AppTheme::bodyMedium(), child()));
    texts->addSpacing(2);
    m_status->setTextFormat(Qt::PlainText);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);

    m_switch->setAccessibleName(title);
    // `clicked` comes from a click and not from setChecked(), so showing a state does not come
    // back as a request to change it.
    connect(m_switch, &QAbstractButton::clicked, this, &SwitchSettingCard::flipped);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
}

void SwitchSettingCard::showControl(bool busy, bool on, bool active)
{
    // Switch and spinner share the end of the row; exactly one of them is shown, and the hidden
    // one takes no space.
    m_spinner->setVisible(busy);
    m_switch->setVisible(!busy);
    m_switch->setEnabled(active);
    {
        // The switch shows what holds: a flip only asks for a change.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(on);
    }

    const QColor accent = on ? AppColors::kGreen : AppColors::kNavy;
    const QColor tint = on ? AppColors::kGreenTint : AppColors::kNavyTint;
    // The tile gets its colours at construction, so a change of accent needs a new one. Comparing
    // first avoids rebuilding it at each refresh; deleting the old tile also takes it out of the
    // layout.
    if (!m_tile || m_tile->accent() != accent) {
        delete m_tile;
        m_tile = new IconBadge(m_icon, kTileSide, 14, 26, tint, accent, m_tileHolder);
        m_tileHolder->layout()->addWidget(m_tile);
    }
}

// Details go below the status line, in the order in which they are added, and the card becomes
// their parent.
void SwitchSettingCard::addDetail(QWidget *detail)
{
    m_texts->addWidget(detail, 0, Qt::AlignLeft);
}

void SwitchSettingCard::showStatus(const QString &text, const QColor &color)
{
    // Applied before the comparison, so the colour can change while the text stays the same.
    TextStyle{color, 12, 800}.applyTo(m_status);
    if (m_status->text() == text)
        return;
    // Must be read before setText(). The first text merely describes a new card and is not
    // announced; in the startup card, "Vérification du réglage système…" stays silent and the
    // result of the load is announced.
    const bool first = m_status->text().isEmpty();
    m_status->setText(text);
    if (!first) {
        QAccessibleEvent alert(m_status, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        Q_EMIT statusAnnounced(text);
    }
}
