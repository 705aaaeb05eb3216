#include "widgets/page_scroll.h"

#include "widgets/centered_column_layout.h"

PageScroll::PageScroll(QWidget *child, QWidget *parent)
    : QScrollArea(parent)
    , m_child(child)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);

    auto *content = new QWidget;
    auto *layout = new CenteredColumnLayout(content);
    layout->setContentsMargins(kSideSpacing, kSideSpacing, kSideSpacing, kBottomSpacing);
    layout->setMaximumColumnWidth(kMaximumContentWidth);
    layout->addWidget(child);
    setWidget(content);
    // The page background shows through.
    viewport()->setAutoFillBackground(false);
}
