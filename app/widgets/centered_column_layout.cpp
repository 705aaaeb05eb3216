/*
 * Places a single item in a centred column of limited width. Every size question goes through
 * columnWidth and itemHeight, which setGeometry uses too, so the height promised for a width is
 * the one applied. Changing a limit or the alignment invalidates the layout so that it is worked
 * out again.
 */
#include "widgets/centered_column_layout.h"

#include <QWidget>

CenteredColumnLayout::CenteredColumnLayout(QWidget *parent)
    : QLayout(parent)
{}

CenteredColumnLayout::~CenteredColumnLayout()
{
    // The layout owns its item, though not the widget the item may stand for.
    delete m_item;
}

void CenteredColumnLayout::setMaximumColumnWidth(int width)
{
    m_maximumWidth = width;
    invalidate();
}

void CenteredColumnLayout::setVerticalAlignment(Qt::Alignment alignment)
{
    m_verticalAlignment = alignment & Qt::AlignVertical_Mask;
    invalidate();
}

void CenteredColumnLayout::addItem(QLayoutItem *item)
{
    Q_ASSERT_X(!m_item, "CenteredColumnLayout", "holds one item only");
    // Where asserts are compiled out, a second item replaces the first instead of leaking it.
    delete m_item;
    m_item = item;
}

QLayoutItem *CenteredColumnLayout::itemAt(int index) const
{
    return index == 0 ? m_item : nullptr;
}

QLayoutItem *CenteredColumnLayout::takeAt(int index)
{
    if (index != 0 || !m_item)
        return nullptr;
    // Ownership passes to the caller; clearing the member keeps the destructor from deleting the
    // item as well.
    return std::exchange(m_item, nullptr);
}

int CenteredColumnLayout::count() const
{
    return m_item ? 1 : 0;
}

int CenteredColumnLayout::columnWidth(int available) const
{
    // Margins wider than the layout make `available` negative, which counts as 0.
    return qMax(0, qMin(m_maximumWidth, available));
}

int CenteredColumnLayout::itemHeight(int width) const
{
    if (!m_item)
        return 0;
    const int height =
        m_item->hasHeightForWidth() ? m_item->heightForWidth(width) : m_item->sizeHint().height();
    return qMax(height, m_item->minimumSize().height());
}

QSize CenteredColumnLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    if (!m_item)
        return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize hint = m_item->sizeHint();
    // The limit applies to the item alone, so the margins come on top of it.
    return QSize(qMin(hint.width(), m_maximumWidth), hint.height()).grownBy(margins);
}

QSize CenteredColumnLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    const QSize minimum = m_item ? m_item->minimumSize() : QSize(0, 0);
    return QSize(qMin(minimum.width(), m_maximumWidth), minimum.height()).grownBy(margins);
}

Qt::Orientations CenteredColumnLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

bool CenteredColumnLayout::hasHeightForWidth() const
{
    return m_item && m_item->hasHeightForWidth();
}

int CenteredColumnLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return itemHeight(columnWidth(width - margins.left() - margins.right())) + margins.top() +
           margins.bottom();
}

void CenteredColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int width = columnWidth(area.width());
    int height = itemHeight(width);
    if (m_item->expandingDirections() & Qt::Vertical)
        height = qMax(height, area.height());
    // In an area 1000 by 500, a column limited to 600 starts 200 in; if it is 300 high and
    // centred, it also starts 100 down. An item taller than the area starts at the top, so its
    // beginning stays in view.
    int y = area.y();
    if (m_verticalAlignment & Qt::AlignVCenter)
        y += qMax(0, (area.height() - height) / 2);
    m_item->setGeometry(QRect(area.x() + (area.width() - width) / 2, y, width, height));
}
