#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling body of a portal page: `child` (a vertical list of blocks) with 28 of spacing on the
// left, top and right and 44 at the bottom, taking the full width up to 1560 and centred, aligned to
// the top. The scroll bar's thumb stays visible while there is something to scroll. The scroll
// position is kept for the lifetime of the PageScroll.
class PageScroll : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMaximumContentWidth = 1560;
    static constexpr int kSideSpacing = 28;
    static constexpr int kBottomSpacing = 44;

    // `child` may be null and set later with setChild(), made with childParent() as its parent: a built
    // widget tree moved to another parent has the style sheet worked out again for every widget of it.
    explicit PageScroll(QWidget *child, QWidget *parent = nullptr);

    // Fills `page` with a PageScroll whose child is a column of blocks, 0 apart, and gives the column's
    // layout: the page makes each block with the column as its parent, where it stays.
    static QVBoxLayout *fillingColumn(QWidget *page);

    QWidget *childParent() const;
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }

private:
    QWidget *m_child = nullptr;
};
