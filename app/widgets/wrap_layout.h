#pragma once

#include "widgets/item_list_layout.h"

#include <QList>

#include <optional>

// The height `item` asks for when it is `width` wide.
int itemHeightForWidth(const QLayoutItem *item, int width);

// How many columns a card grid has for the width available to it: the first breakpoint whose minimum
// width is reached wins, else one column.
class ColumnRule
{
public:
    struct Breakpoint
    {
        int minWidth;
        int columns;
    };

    ColumnRule() = default;
    explicit ColumnRule(QList<Breakpoint> breakpoints);

    int columnsFor(int width) const;

private:
    QList<Breakpoint> m_breakpoints; // widest first
};

// Items placed left to right and wrapped onto new lines, `spacing` apart in both directions. With a
// column rule every item is (width − spacing × (columns − 1)) / columns wide; without one, items keep
// their preferred widths (chips, buttons). Height follows the width, so the layout fits scroll areas.
class WrapLayout : public ItemListLayout
{
public:
    explicit WrapLayout(int spacing, QWidget *parent = nullptr);
    WrapLayout(ColumnRule rule, int spacing, QWidget *parent = nullptr);

    // Widths of `columns` equal cards filling `width`, the leftover pixels spread over the first ones.
    static QList<int> cardWidths(int width, int columns, int spacing);

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    int arrangeColumns(const QRect &rect, bool apply) const;
    int arrangeNatural(const QRect &rect, bool apply) const;

    std::optional<ColumnRule> m_rule;
    int m_gap;
};
