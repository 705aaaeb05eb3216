/*
 * Places exactly two widgets in a 3 to 2 split or one above the other, depending on the width.
 * arrange() holds the whole rule and serves two callers: heightForWidth() has it measure only, and
 * setGeometry() has it move the items too, so the height promised and the height used come from
 * the same sums.
 */
#include "pages/finances/finance_lists_layout.h"

#include "widgets/wrap_layout.h"

#include <QWidget>

#include <algorithm>

FinanceListsLayout::FinanceListsLayout(QWidget *first, QWidget *second, int sideBySideFrom, int gap,
                                       QWidget *parent)
    : QLayout(parent)
    , m_sideBySideFrom(sideBySideFrom)
    , m_gap(gap)
{
    // arrange() works from the edges of the rect and does not read the margins, so they have to
    // stay at zero.
    setContentsMargins(0, 0, 0, 0);
    addWidget(first);
    addWidget(second);
}

// The layout owns its QLayoutItem objects but not the widgets in them, which belong to their
// parent widget.
FinanceListsLayout::~FinanceListsLayout()
{
    qDeleteAll(m_items);
}

void FinanceListsLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FinanceListsLayout::count() const
{
    return int(m_items.size());
}

// Gives null for an index out of range, which is how Qt's loops over a layout find the end.
QLayoutItem *FinanceListsLayout::itemAt(int index) const
{
    return m_items.value(index);
}

// The caller becomes the owner of the item. Once one of the two is taken, arrange() places nothing
// and returns 0.
QLayoutItem *FinanceListsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FinanceListsLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int FinanceListsLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// Takes the larger of each dimension, not a sum: 300 x 100 and 200 x 400 give 300 x 400.
QSize FinanceListsLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize FinanceListsLayout::sizeHint() const
{
    // The threshold itself counts as side by side, so this is the height of the two lists next to
    // each other.
    return {m_sideBySideFrom, heightForWidth(m_sideBySideFrom)};
}

void FinanceListsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FinanceListsLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.size() != 2)
        return 0;
    QLayoutItem *first = m_items[0];
    QLayoutItem *second = m_items[1];
    if (isSideBySide(rect.width())) {
        const int shared = std::max(0, rect.width() - m_gap);
        // At 1003 wide with a gap of 20, 983 is shared: 589 for the first and 394 for the second.
        // Subtracting instead of computing 2/5 gives the rounding remainder to the second, so no
        // pixel is lost.
        const int firstWidth = shared * 3 / 5;
        const int secondWidth = shared - firstWidth;
        const int firstHeight = itemHeightForWidth(first, firstWidth);
        const int secondHeight = itemHeightForWidth(second, secondWidth);
        if (apply) {
            first->setGeometry(QRect(rect.x(), rect.y(), firstWidth, firstHeight));
            second->setGeometry(QRect(rect.x() + firstWidth + m_gap, rect.y(), secondWidth, secondHeight));
        }
        return std::max(firstHeight, secondHeight);
    }
    const int firstHeight = itemHeightForWidth(first, rect.width());
    const int secondHeight = itemHeightForWidth(second, rect.width());
    if (apply) {
        first->setGeometry(QRect(rect.x(), rect.y(), rect.width(), firstHeight));
        second->setGeometry(QRect(rect.x(), rect.y() + firstHeight + m_gap, rect.width(), secondHeight));
    }
    return firstHeight + m_gap + secondHeight;
}
