/*
 * Wraps a page's content in a vertical scroll area. The scroll area holds a column widget whose
 * layout limits and centres the width, and the child goes into that column. fillingColumn() sets
 * up the whole chain for a page and hands back the innermost layout.
 */
#include "widgets/page_scroll.h"

#include "widgets/centered_column_layout.h"

#include <QVBoxLayout>

PageScroll::PageScroll(QWidget *child, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column follows the viewport's width, so content reflows rather than needing the
    // horizontal bar, which is switched off.
    setWidgetResizable(true);

    auto *column = new QWidget;
    auto *layout = new CenteredColumnLayout(column);
    layout->setContentsMargins(kSideSpacing, kSideSpacing, kSideSpacing, kBottomSpacing);
    layout->setMaximumColumnWidth(kMaximumContentWidth);
    // Placed while still empty, so that nothing built is moved.
    setWidget(column);
    // The page background shows through.
    viewport()->setAutoFillBackground(false);
    if (child)
        setChild(child);
}

QVBoxLayout *PageScroll::fillingColumn(QWidget *page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new PageScroll(nullptr, page);
    pageLayout->addWidget(scroll);
    // Made inside the scroll area's column from the start, so setChild() only adds it to the
    // layout.
    auto *column = new QWidget(scroll->childParent());
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll->setChild(column);
    return layout;
}

QWidget *PageScroll::childParent() const
{
    return widget();
}

void PageScroll::setChild(QWidget *child)
{
    m_child = child;
    widget()->layout()->addWidget(child);
}
