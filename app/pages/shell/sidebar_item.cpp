#include "pages/shell/sidebar_item.h"

#include "pages/shell/sidebar_item_accessible.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace AppColors;

namespace {

constexpr int kSidePadding = 14;
constexpr int kIconSize = 22;
constexpr int kIconToLabel = 13;
constexpr int kLabelWeight = 800;

QColor transparentNavy()
{
    return withAlpha(kNavy, 0);
}

} // namespace

SidebarItem::SidebarItem(const NavItem &item, bool expanded, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_item(item)
    , m_expanded(expanded)
    , m_selected(selected)
    , m_backgroundFade(new QVariantAnimation(this))
{
    installSidebarItemAccessibility();
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setText(item.label);
    setAccessibleName(item.label);
    setToolTip(expanded ? QString() : item.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_background = targetBackground();
    m_backgroundFade->setDuration(kSelectionFadeMs);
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
    setToolTip(expanded ? QString() : m_item.label);
    updateGeometry();
    update();
}

void SidebarItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    m_backgroundFade->stop();
    if (!isVisible()) {
        m_background = targetBackground();
        update();
        return;
    }
    m_backgroundFade->setStartValue(m_background);
    m_backgroundFade->setEndValue(targetBackground());
    m_backgroundFade->start();
}

QColor SidebarItem::targetBackground() const
{
    return m_selected ? kNavy : transparentNavy();
}

QSize SidebarItem::sizeHint() const
{
    if (!m_expanded)
        return {kSidePadding * 2 + kIconSize, kHeight};
    const QFontMetrics metrics(AppTheme::labelLarge().withWeight(kLabelWeight).font());
    return {kSidePadding * 2 + kIconSize + kIconToLabel + metrics.horizontalAdvance(m_item.label), kHeight};
}

QSize SidebarItem::minimumSizeHint() const
{
    return {kSidePadding * 2 + kIconSize, kHeight};
}

void SidebarItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::focusInEvent(QFocusEvent *event)
{
    // Only a focus reached with the keyboard is outlined, not the one a window gives on activation.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SidebarItem::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(band, m_background);
    if (!m_selected && (m_hovered || isDown()))
        painter.fillPath(band, isDown() ? withAlpha(kNavy, 30) : kHoverHighlight);
    if (m_keyboardFocus && hasFocus())
        painter.strokePath(band, QPen(kOrange, 2));

    const QColor content = m_selected ? kWhite : kGrey;
    const qreal iconTop = (height() - kIconSize) / 2.0;
    if (!m_expanded) {
        AppIcons::paint(painter, QRectF((width() - kIconSize) / 2.0, iconTop, kIconSize, kIconSize),
                        m_item.icon, content);
        return;
    }
    AppIcons::paint(painter, QRectF(kSidePadding, iconTop, kIconSize, kIconSize), m_item.icon, content);

    const QFont labelFont = AppTheme::labelLarge().withWeight(kLabelWeight).font();
    painter.setFont(labelFont);
    painter.setPen(content);
    const int labelLeft = kSidePadding + kIconSize + kIconToLabel;
    const QRect labelRect(labelLeft, 0, width() - labelLeft - kSidePadding, height());
    const QString shown = QFontMetrics(labelFont).elidedText(m_item.label, Qt::ElideRight, labelRect.width());
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
