#include "widgets/page_scroll.h"

#include "widgets/centered_column_layout.h"

#include <QVBoxLayout>

PageScroll::PageScroll(QWidget *child, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

PageScroll *PageScroll::filling(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new PageScroll(nullptr, page);
    layout->addWidget(scroll);
    return scroll;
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
