/*
 * Wraps a line edit with an optional leading icon, an optional trailing widget and an error line
 * below. The two decorations lie over the line edit outside any layout, so updateTextMargins()
 * keeps the text clear of them, and placeDecorations() positions them again whenever the event
 * filter sees the line edit move or resize.
 */
#include "widgets/text_field.h"

#include "theme/app_colors.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 20;
constexpr int kIconInset = 16;
constexpr int kIconGap = 10;
constexpr int kTrailingInset = 6;

} // namespace

TextField::TextField(QWidget *parent)
    : QWidget(parent)
    , m_box(new QWidget(this))
    , m_lineEdit(new QLineEdit(m_box))
    , m_error(new WrappedLabel(this))
{
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_lineEdit);
    m_lineEdit->installEventFilter(this);

    QFont errorFont = font();
    errorFont.setPixelSize(12);
    errorFont.setWeight(QFont::DemiBold);
    m_error->setFont(errorFont);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, AppColors::kRed);
    m_error->setPalette(errorPalette);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setContentsMargins(16, 6, 0, 0);
    m_error->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_box);
    layout->addWidget(m_error);
    setFocusProxy(m_lineEdit);
}

void TextField::setLeadingIcon(const QString &name)
{
    if (!m_leadingIcon)
        m_leadingIcon = new IconLabel(name, kIconSize, AppColors::kGrey, m_lineEdit);
    m_leadingIcon->setIcon(name);
    m_leadingIcon->show();
    updateTextMargins();
    placeDecorations();
}

void TextField::setTrailingWidget(QWidget *widget)
{
    // The field owns its trailing widget and deletes the previous one, so callers must not keep
    // using it. The new one must not be null.
    delete m_trailing;
    m_trailing = widget;
    widget->setParent(m_box);
    // setParent() hides a widget, so it has to be shown again.
    widget->show();
    widget->raise();
    updateTextMargins();
    placeDecorations();
}

void TextField::setErrorText(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_lineEdit->setAccessibleDescription(text);
    const bool hasError = !text.isEmpty();
    // Style sheet rules that test a property are not re-evaluated when it changes, hence the
    // unpolish and polish. They are skipped when only the wording of the error changes.
    if (m_lineEdit->property("hasError").toBool() != hasError) {
        m_lineEdit->setProperty("hasError", hasError);
        m_lineEdit->style()->unpolish(m_lineEdit);
        m_lineEdit->style()->polish(m_lineEdit);
        m_lineEdit->update();
    }
}

QString TextField::errorText() const
{
    return m_error->text();
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEdit && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeDecorations();
    return QWidget::eventFilter(watched, event);
}

void TextField::updateTextMargins()
{
    const int left = m_leadingIcon ? kIconSize + kIconGap : 0;
    // A trailing widget 32 wide reserves 32 + 6 - 8 = 30; for very narrow ones the result would be
    // negative and is raised to 0 below.
    const int right = m_trailing ? m_trailing->sizeHint().width() + kTrailingInset - 8 : 0;
    m_lineEdit->setTextMargins(left, 0, qMax(0, right), 0);
}

void TextField::placeDecorations()
{
    const QRect field = m_lineEdit->geometry();
    // The icon is a child of the line edit, so its position is relative to it; the trailing widget
    // is a child of the box and needs the line edit's own position added.
    if (m_leadingIcon)
        m_leadingIcon->setGeometry(kIconInset, (field.height() - kIconSize) / 2, kIconSize, kIconSize);
    if (m_trailing) {
        const QSize size = m_trailing->sizeHint();
        // QRect::right() is left + width - 1, hence the + 1. In a field 300 wide starting at 0, a
        // widget 32 wide lands at 262 and ends 6 before the edge.
        m_trailing->setGeometry(field.right() - kTrailingInset - size.width() + 1,
                                field.top() + (field.height() - size.height()) / 2, size.width(),
                                size.height());
    }
}
