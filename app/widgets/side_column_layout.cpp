/*
 * Lays out two widgets, side by side when the width allows and stacked otherwise. Measuring and
 * placing both go through arrange(), so the height reported for a width matches the geometry later
 * applied. The side column's width comes from a function supplied by the caller.
 */
#include "widgets/side_column_layout.h"

#include "widgets/wrap_layout.h"

#include <QWidget>

SideColumnLayout::SideColumnLayout(QWidget *main, QWidget *side, int sideBySideFrom, SideWidth sideWidth,
                                   int gap, QWidget *parent)
    : ItemListLayout(parent)
    , m_sideBySideFrom(sideBySideFrom)
    , m_sideWidth(std::move(sideWidth))
    , m_gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(main);
    addWidget(side);
}

Qt::Orientations SideColumnLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int SideColumnLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// Takes the larger minimum in each direction without adding the two up; the height of the stacked
// form comes from heightForWidth.
QSize SideColumnLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : items())
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize SideColumnLayout::sizeHint() const
{
    // The preferred width is the side-by-side threshold, with the height that width needs.
    const int width = m_sideBySideFrom;
    return {width, heightForWidth(width)};
}

void SideColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int SideColumnLayout::arrange(const QRect &rect, bool apply) const
{
    // Both items are required; if one has been removed, nothing is placed and the height is 0.
    if (items().size() != 2)
        return 0;
    QLayoutItem *main = items()[0];
    QLayoutItem *side = items()[1];
    if (isSideBySide(rect.width())) {
        // The gap comes off before the split. With width 1000, gap 20 and a side width of 300, 980
        // is shared, main gets 680 and side starts at 700.
        const int shared = std::max(0, rect.width() - m_gap);
        const int sideWidth = m_sideWidth(shared);
        const int mainWidth = std::max(0, shared - sideWidth);
        const int mainHeight = itemHeightForWidth(main, mainWidth);
        const int sideHeight = itemHeightForWidth(side, sideWidth);
        if (apply) {
            main->setGeometry(QRect(rect.x(), rect.y(), mainWidth, mainHeight));
            side->setGeometry(QRect(rect.x() + mainWidth + m_gap, rect.y(), sideWidth, sideHeight));
        }
        // Each column keeps its own height, and the taller one sets the total.
        return std::max(mainHeight, sideHeight);
    }
    const int mainHeight = itemHeightForWidth(main, rect.width());
    const int sideHeight = itemHeightForWidth(side, rect.width());
    if (apply) {
        main->setGeometry(QRect(rect.x(), rect.y(), rect.width(), mainHeight));
        side->setGeometry(QRect(rect.x(), rect.y() + mainHeight + m_gap, rect.width(), sideHeight));
    }
    return mainHeight + m_gap + sideHeight;
}
