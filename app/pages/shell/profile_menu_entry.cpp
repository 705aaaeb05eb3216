/*
 * Paints a menu row by hand inside a button: highlight first, then icon, text and optional chevron
 * on top. sizeHint() and paintEvent() work from the same constants and the same font, so a change
 * to the spacing has to hold in both. Clicks and Space come from the base class; Return and Enter
 * are added here.
 */
#include "pages/shell/profile_menu_entry.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

using namespace AppColors;

namespace {

constexpr int kSidePadding = 16;
constexpr int kIconSize = 22;
constexpr int kIconToText = 12;
constexpr int kChevronSize = 20;
constexpr int kHighlightInset = 6;
constexpr int kHighlightRadius = 12;

} // namespace

ProfileMenuEntry::ProfileMenuEntry(const QString &icon, const QString &text, const QColor &iconColor,
                                   const QColor &textColor, bool chevron, QWidget *parent)
    : PaintedButton(parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
    , m_textColor(textColor)
    , m_chevron(chevron)
{
    // The base class holds the text; sizeHint() and paintEvent() read it back through text().
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ProfileMenuEntry::sizeHint() const
{
    // The fixed parts add up to 16 + 16 + 22 + 12 = 66, or 98 with the chevron and its gap; the
    // text's width comes on top.
    const QFontMetrics metrics(AppTheme::labelLarge().font());
    int width = kSidePadding * 2 + kIconSize + kIconToText + metrics.horizontalAdvance(text());
    if (m_chevron)
        width += kIconToText + kChevronSize;
    return {width, kHeight};
}

void ProfileMenuEntry::keyPressEvent(QKeyEvent *event)
{
    // QAbstractButton does not treat these two keys as a press, so they are turned into a click
    // here and not passed on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ProfileMenuEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (isHovered() || hasFocus() || isDown()) {
        QPainterPath highlight;
        // The inset keeps the rounded highlight clear of the row's edges; hover and keyboard focus
        // look the same, and a press has its own colour.
        highlight.addRoundedRect(QRectF(rect()).adjusted(kHighlightInset, 2, -kHighlightInset, -2),
                                 kHighlightRadius, kHighlightRadius);
        painter.fillPath(highlight, isDown() ? withAlpha(kNavy, 30) : kHoverHighlight);
    }

    // At the fixed height of 52 the middle is 26, so the icon of 22 starts at y = 15.
    const qreal middle = height() / 2.0;
    AppIcons::paint(painter, QRectF(kSidePadding, middle - kIconSize / 2.0, kIconSize, kIconSize), m_icon,
                    m_iconColor);
    // In a row 272 wide with a chevron the text runs from 50 to 224, which leaves 174 before it is
    // elided; without the chevron it may run to 256.
    int textRight = width() - kSidePadding;
    if (m_chevron) {
        textRight -= kChevronSize + kIconToText;
        AppIcons::paint(painter,
                        QRectF(width() - kSidePadding - kChevronSize, middle - kChevronSize / 2.0,
                               kChevronSize, kChevronSize),
                        QStringLiteral("chevron_right"), kGrey);
    }
    const int textLeft = kSidePadding + kIconSize + kIconToText;
    const QFont font = AppTheme::labelLarge().font();
    painter.setFont(font);
    painter.setPen(m_textColor);
    const QRect textRect(textLeft, 0, textRight - textLeft, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
}
