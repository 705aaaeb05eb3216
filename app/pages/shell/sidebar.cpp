/*
 * Builds the navigation column once, then changes only its mode, selection and width. A click
 * merely emits the entry's position; the highlight moves when setSelectedIndex is called. On a
 * mode change the brand, items and margins switch at once, while the width follows step by step.
 */
#include "pages/shell/sidebar.h"

#include "pages/shell/brand_mark.h"
#include "pages/shell/sidebar_item.h"
#include "theme/app_colors.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace AppColors;

namespace {

constexpr int kExpandedSidePadding = 16;
constexpr int kCompactSidePadding = 10;
constexpr int kEndPadding = 22;
constexpr int kBrandToItems = 32;
constexpr int kAfterItem = 8;

} // namespace

Sidebar::Sidebar(bool expanded, const QList<NavItem> &items, int selectedIndex, QWidget *parent)
    : QWidget(parent)
    , m_expanded(expanded)
    , m_selectedIndex(selectedIndex)
    , m_column(new QVBoxLayout(this))
    , m_brand(new BrandMark(expanded, this))
    , m_resize(new QVariantAnimation(this))
{
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedWidth(targetWidth());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    m_column->setSpacing(0);
    m_column->addWidget(m_brand);
    m_column->addSpacing(kBrandToItems);
    for (qsizetype index = 0; index < items.size(); ++index) {
        auto *item = new SidebarItem(items[index], expanded, index == selectedIndex, this);
        connect(item, &SidebarItem::clicked, this, [this, index] { Q_EMIT pageSelected(int(index)); });
        m_items.append(item);
        m_column->addWidget(item);
        m_column->addSpacing(kAfterItem);
    }
    // Takes up the spare height, keeping the entries at the top.
    m_column->addStretch();
    applyMargins();

    m_resize->setDuration(kResizeMs);
    m_resize->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { setFixedWidth(width.toInt()); });
}

void Sidebar::setExpanded(bool expanded)
{
    // Also leaves a running animation undisturbed when the same mode is set again.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_brand->setExpanded(expanded);
    for (SidebarItem *item : std::as_const(m_items))
        item->setExpanded(expanded);
    applyMargins();

    m_resize->stop();
    // While hidden there is nothing to animate: the column takes its final width directly.
    if (!isVisible()) {
        setFixedWidth(targetWidth());
        return;
    }
    // Starts from the width reached so far, so a reversal does not jump: stopped at 150 on the way
    // to 84, it grows from 150 to 250.
    m_resize->setStartValue(width());
    m_resize->setEndValue(targetWidth());
    m_resize->start();
}

void Sidebar::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    for (qsizetype position = 0; position < m_items.size(); ++position)
        m_items[position]->setSelected(position == index);
}

void Sidebar::applyMargins()
{
    // Leaves the items 250 - 2 * 16 = 218 wide when expanded and 84 - 2 * 10 = 64 when compact.
    const int side = m_expanded ? kExpandedSidePadding : kCompactSidePadding;
    m_column->setContentsMargins(side, kEndPadding, side, kEndPadding);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kWhite);
    // Drawn after the white fill, which would otherwise cover this one-pixel line at the right
    // edge.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), kBorder);
}
