/*
 * Paints one sidebar entry by hand and keeps the state that the painting reads: expanded or
 * compact, selected, badge count and background colour. The setters store a new value and ask for
 * what depends on it: a repaint, a new tooltip or a new size. The band is filled with
 * m_background, which a fade moves between transparent and opaque navy, while the icon and label
 * take their new colour at once. Widths in the size hints and in the painting come from the same
 * constants, so they must change together.
 */
#include "pages/shell/sidebar_item.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace AppColors;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSidePadding = 14;
constexpr int kIconSize = 22;
constexpr int kIconToLabel = 13;
constexpr int kLabelWeight = 800;

// The fade interpolates each colour channel on its own, so its clear end must be navy too. From
// Qt::transparent, which is black at alpha 0, it would pass through darker tones.
QColor transparentNavy()
{
    return withAlpha(kNavy, 0);
}

} // namespace

SidebarItem::SidebarItem(const NavItem &item, bool expanded, bool selected, QWidget *parent)
    : PaintedButton(parent)
    , m_item(item)
    , m_expanded(expanded)
    , m_selected(selected)
    , m_backgroundFade(new QVariantAnimation(this))
{
    // Tab reaches the entry, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setText(item.label);
    setAccessibleName(item.label);
    updateToolTip();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Set directly, so that an entry created as selected is navy from its first paint, without a
    // fade.
    m_background = targetBackground();
    m_backgroundFade->setDuration(kSelectionFadeMs);
    // Every step lands in m_background, which is thus the colour last shown and the right start
    // for the next fade.
    connect(m_backgroundFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });
}

void SidebarItem::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    updateToolTip();
    // The size hint depends on m_expanded, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SidebarItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (QAccessible::isActive()) {
        // The flag names which state changed, not its new value, so it is true on deselection as
        // well.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    // Stopping leaves m_background where the fade had got to. An entry deselected halfway goes
    // back from that half-tone instead of jumping to full navy first.
    m_backgroundFade->stop();
    // Nobody would see the fade of a hidden entry, so it takes its final colour at once.
    if (!isVisible()) {
        m_background = targetBackground();
        update();
        return;
    }
    m_backgroundFade->setStartValue(m_background);
    m_backgroundFade->setEndValue(targetBackground());
    m_backgroundFade->start();
}

// Must run after each change of m_expanded or m_shortcut. With the shortcut "Ctrl+1" the tooltip
// is the label followed by " (Ctrl+1)", in both forms.
void SidebarItem::updateToolTip()
{
    // Compact, the label lives in the tooltip; expanded, only a shortcut gives it one.
    if (m_shortcut.isEmpty())
        setToolTip(m_expanded ? QString() : m_item.label);
    else
        setToolTip(m_item.label + u" ("_s + m_shortcut + u")"_s);
}

void SidebarItem::setShortcutText(const QString &shortcut)
{
    m_shortcut = shortcut;
    updateToolTip();
}

void SidebarItem::setBadgeCount(int count, const QString &description)
{
    count = std::max(0, count);
    // Done before the early return, since the description may change while the count stays the
    // same.
    setAccessibleDescription(count > 0 ? description : QString());
    if (count == m_badgeCount)
        return;
    m_badgeCount = count;
    update();
}

// Reads iconRect only when compact and labelRight only when expanded, so callers pass a dummy for
// the other. It leaves the painter's pen, brush and font changed.
qreal SidebarItem::paintBadge(QPainter &painter, const QRectF &iconRect, qreal labelRight)
{
    const QString text = m_badgeCount > 99 ? u"99+"_s : QString::number(m_badgeCount);
    QFont font = AppTheme::labelLarge().withWeight(QFont::Bold).font();
    font.setPixelSize(m_expanded ? 12 : 10);
    const QFontMetricsF metrics(font);
    const qreal height = m_expanded ? 22 : 17;
    // At least as wide as high, so a short number gives a circle: expanded, a digit 7 wide needs 7
    // + 14 = 21 and gets 22.
    const qreal width = std::max(height, metrics.horizontalAdvance(text) + (m_expanded ? 14 : 9));
    // Expanded, at the end of the band; compact, on the icon's top right corner.
    const QRectF badge =
        m_expanded ? QRectF(labelRight - width, (this->height() - height) / 2, width, height)
                   : QRectF(iconRect.right() - width / 2, iconRect.top() - height / 2 + 2, width, height);
    // Compact, the badge overlaps the icon, and a ring in the band's own colour sets the two
    // apart.
    painter.setPen(m_expanded ? Qt::NoPen : QPen(m_selected ? kNavy : kWhite, 2));
    painter.setBrush(kOrange);
    painter.drawRoundedRect(badge, height / 2, height / 2);
    painter.setFont(font);
    painter.setPen(kWhite);
    painter.drawText(badge, Qt::AlignCenter, text);
    return width;
}

QColor SidebarItem::targetBackground() const
{
    return m_selected ? kNavy : transparentNavy();
}

// Compact 14 + 22 + 14 = 50 wide; expanded, a label 100 wide gives 50 + 13 + 100 = 163. The badge
// is not counted.
QSize SidebarItem::sizeHint() const
{
    if (!m_expanded)
        return {kSidePadding * 2 + kIconSize, kHeight};
    const QFontMetrics metrics(AppTheme::labelLarge().withWeight(kLabelWeight).font());
    return {kSidePadding * 2 + kIconSize + kIconToLabel + metrics.horizontalAdvance(m_item.label), kHeight};
}

// The compact width in both forms, so a layout may squeeze an expanded entry; its label is then
// elided.
QSize SidebarItem::minimumSizeHint() const
{
    return {kSidePadding * 2 + kIconSize, kHeight};
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(band, m_background);
    // A selected entry shows neither hover nor press, and a press wins over a hover.
    if (!m_selected && (isHovered() || isDown()))
        painter.fillPath(band, isDown() ? withAlpha(kNavy, 30) : kHoverHighlight);
    if (hasKeyboardFocus())
        painter.strokePath(band, QPen(kOrange, 2));

    const QColor content = m_selected ? kWhite : kGrey;
    const qreal iconTop = (height() - kIconSize) / 2.0;
    if (!m_expanded) {
        const QRectF iconRect((width() - kIconSize) / 2.0, iconTop, kIconSize, kIconSize);
        AppIcons::paint(painter, iconRect, m_item.icon, content);
        if (m_badgeCount > 0)
            paintBadge(painter, iconRect, 0);
        return;
    }
    AppIcons::paint(painter, QRectF(kSidePadding, iconTop, kIconSize, kIconSize), m_item.icon, content);
    int badgeWidth = 0;
    if (m_badgeCount > 0) {
        // paintBadge changes the painter's state, which the label drawing should not inherit.
        painter.save();
        // Rounded up, plus a gap of 8 between label and badge: a badge 22 wide takes 30 from the
        // label.
        badgeWidth = int(std::ceil(paintBadge(painter, {}, width() - kSidePadding))) + 8;
        painter.restore();
    }

    const QFont labelFont = AppTheme::labelLarge().withWeight(kLabelWeight).font();
    painter.setFont(labelFont);
    painter.setPen(content);
    const int labelLeft = kSidePadding + kIconSize + kIconToLabel;
    // In an entry 240 wide with that badge the label starts at 49 and has 240 - 49 - 14 - 30 = 147
    // left.
    const QRect labelRect(labelLeft, 0, width() - labelLeft - kSidePadding - badgeWidth, height());
    const QString shown = QFontMetrics(labelFont).elidedText(m_item.label, Qt::ElideRight, labelRect.width());
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
