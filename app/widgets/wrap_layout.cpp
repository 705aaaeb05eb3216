/*
 * Places items in rows, either in equal columns picked by a rule or at their preferred widths.
 * Height queries and real placement run through the same arrange pass, where `apply` decides
 * whether geometry is set, so the height reported for a width agrees with the rows later placed at
 * it. Empty items take neither a cell nor a gap.
 */
#include "widgets/wrap_layout.h"

#include <QWidget>

#include <algorithm>

int itemHeightForWidth(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

ColumnRule::ColumnRule(QList<Breakpoint> breakpoints)
    : m_breakpoints(std::move(breakpoints))
{
    // Breakpoints may come in any order; descending order lets columnsFor stop at the first match.
    // With minimum widths 0, 600 and 900, a width of 700 picks the 600 one.
    std::sort(m_breakpoints.begin(), m_breakpoints.end(),
              [](const Breakpoint &a, const Breakpoint &b) { return a.minWidth > b.minWidth; });
}

int ColumnRule::columnsFor(int width) const
{
    for (const Breakpoint &breakpoint : m_breakpoints) {
        // At least one column, since arrangeColumns advances by this count and would never finish
        // with zero.
        if (width >= breakpoint.minWidth)
            return std::max(1, breakpoint.columns);
    }
    return 1;
}

WrapLayout::WrapLayout(int spacing, QWidget *parent)
    : ItemListLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::WrapLayout(ColumnRule rule, int spacing, QWidget *parent)
    : ItemListLayout(parent)
    , m_rule(std::move(rule))
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// For width 1000, 3 columns and spacing 16, 968 px remain: base 322, leftover 2, giving 323, 323
// and 322. If the gaps alone exceed the width, the cards get width 0.
QList<int> WrapLayout::cardWidths(int width, int columns, int spacing)
{
    columns = std::max(1, columns);
    const int available = std::max(0, width - spacing * (columns - 1));
    const int base = available / columns;
    const int leftover = available % columns;
    QList<int> widths;
    widths.reserve(columns);
    for (int column = 0; column < columns; ++column)
        widths.append(base + (column < leftover ? 1 : 0));
    return widths;
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return m_rule ? Qt::Horizontal : Qt::Orientations();
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    // Covers the largest single item rather than a row, so the layout can be narrowed until items
    // wrap; the height of the wrapped rows comes from heightForWidth.
    QSize size;
    for (const QLayoutItem *item : items()) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem *item : items()) {
        if (item->isEmpty())
            continue;
        const int itemWidth = item->sizeHint().width();
        // With a rule the hint is one card wide; without one it is all items on a single line, so
        // widths 80 and 60 with gap 8 give 148.
        width = m_rule ? std::max(width, itemWidth) : width + (width > 0 ? m_gap : 0) + itemWidth;
    }
    const QMargins margins = contentsMargins();
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect inner = rect.marginsRemoved(margins);
    const int contentHeight = m_rule ? arrangeColumns(inner, apply) : arrangeNatural(inner, apply);
    return contentHeight + margins.top() + margins.bottom();
}

int WrapLayout::arrangeColumns(const QRect &rect, bool apply) const
{
    const int columns = m_rule->columnsFor(rect.width());
    const QList<int> widths = cardWidths(rect.width(), columns, m_gap);

    // Filtered first, so that hidden items leave no hole and an index maps directly to a row and
    // column.
    QList<QLayoutItem *> visible;
    for (QLayoutItem *item : items()) {
        if (!item->isEmpty())
            visible.append(item);
    }

    int y = rect.y();
    for (qsizetype rowStart = 0; rowStart < visible.size(); rowStart += columns) {
        const qsizetype rowEnd = std::min<qsizetype>(rowStart + columns, visible.size());
        // The row's height must be known before placing, because its cards are all stretched to
        // the tallest.
        int rowHeight = 0;
        for (qsizetype index = rowStart; index < rowEnd; ++index)
            rowHeight = std::max(rowHeight, itemHeightForWidth(visible[index], widths[index - rowStart]));
        if (apply) {
            int x = rect.x();
            for (qsizetype index = rowStart; index < rowEnd; ++index) {
                const int width = widths[index - rowStart];
                visible[index]->setGeometry(QRect(x, y, width, rowHeight));
                x += width + m_gap;
            }
        }
        y += rowHeight + m_gap;
    }
    // Takes off the gap added after the last row: heights 100 and 80 with gap 10 give 190.
    return visible.isEmpty() ? 0 : y - m_gap - rect.y();
}

int WrapLayout::arrangeNatural(const QRect &rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    bool any = false;
    for (QLayoutItem *item : items()) {
        if (item->isEmpty())
            continue;
        // An item wider than the line is cut to the line's width, and its height is measured at
        // that width.
        const int width = std::min(item->sizeHint().width(), std::max(rect.width(), 0));
        // The first item of a line never wraps. In a 200 px line with gap 10, widths 90 and 100
        // end exactly at 200 and fit; a further 50 would start at 210 and wraps.
        if (x > rect.x() && x + width > rect.x() + rect.width()) {
            x = rect.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        const int height = itemHeightForWidth(item, width);
        if (apply)
            item->setGeometry(QRect(x, y, width, height));
        x += width + m_gap;
        rowHeight = std::max(rowHeight, height);
        any = true;
    }
    return any ? y + rowHeight - rect.y() : 0;
}
