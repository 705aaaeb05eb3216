/*
 * Lays out order rows under a painted heading band. The constructor makes one child row per order
 * and turns each row's click into orderActivated; resizeEvent stacks the rows by hand, as there is
 * no layout. The headings are not widgets: paintEvent draws them at the positions columnSpans
 * works out from the table's width, which is also the width of every row.
 */
#include "pages/order_list/orders_table.h"

#include "data/selvane_orders.h"
#include "pages/order_list/order_table_row.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSidePadding = 24;
constexpr int kColumnGap = 16;
// Shares of the width left after padding and gaps; the status column last.
constexpr double kColumnShares[] = {0.22, 0.22, 0.24, 0.16, 0.16};

} // namespace

// Needs one entry per share in kColumnShares, since paintEvent uses a heading's index to look up
// its span.
const QStringList OrdersTable::kHeadings = {u"COMMANDE"_s, u"CLIENT"_s, u"ÉTABLISSEMENT"_s, u"MONTANT"_s,
                                            u"STATUT"_s};

OrdersTable::OrdersTable(const QList<SelvaneOrder> &orders, QWidget *parent)
    : QWidget(parent)
{
    for (const SelvaneOrder &order : orders) {
        auto *row = new OrderTableRow(order, this);
        connect(row, &OrderTableRow::clicked, this, [this, row] { Q_EMIT orderActivated(row->order()); });
        m_rows.append(row);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(kMinimumWidth);
}

QList<std::pair<int, int>> OrdersTable::columnSpans(int width)
{
    // At width 760, usable is 760 - 48 - 64 = 648. The first four columns are cut down to 142,
    // 142, 155 and 103, starting at 24, 182, 340 and 511. The last starts at 630 and takes all
    // that is left up to the padding, 106, so the lost fractions do not leave a ragged right edge.
    const int columnCount = int(std::size(kColumnShares));
    const int usable = std::max(0, width - 2 * kSidePadding - kColumnGap * (columnCount - 1));
    QList<std::pair<int, int>> spans;
    int x = kSidePadding;
    for (int column = 0; column < columnCount; ++column) {
        const bool last = column == columnCount - 1;
        const int columnWidth = last ? width - kSidePadding - x : int(usable * kColumnShares[column]);
        spans.append({x, std::max(0, columnWidth)});
        x += columnWidth + kColumnGap;
    }
    return spans;
}

QSize OrdersTable::sizeHint() const
{
    return {kMinimumWidth, kHeaderHeight + int(m_rows.size()) * OrderTableRow::kHeight};
}

QSize OrdersTable::minimumSizeHint() const
{
    // Equal to the hint, so a layout does not squeeze the table and cut off its last rows: ten
    // orders need 44 + 10 * 72 = 764.
    return sizeHint();
}

void OrdersTable::resizeEvent(QResizeEvent *)
{
    int y = kHeaderHeight;
    for (OrderTableRow *row : std::as_const(m_rows)) {
        row->setGeometry(0, y, width(), OrderTableRow::kHeight);
        y += OrderTableRow::kHeight;
    }
}

void OrdersTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect header(0, 0, width(), kHeaderHeight);
    painter.fillRect(header, AppColors::kQuietSurface);
    painter.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), AppColors::kBorder);

    QFont headingFont = AppTheme::bodyMedium().withSize(11).withWeight(AppTheme::kHeaviest).font();
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(headingFont);
    painter.setPen(AppColors::kGrey);
    const QList<std::pair<int, int>> columns = columnSpans(width());
    for (int column = 0; column < kHeadings.size(); ++column) {
        const int indent = column == 0 ? kReferenceIndent : 0;
        painter.drawText(
            QRect(columns[column].first + indent, 0, columns[column].second - indent, kHeaderHeight),
            Qt::AlignLeft | Qt::AlignVCenter, kHeadings[column]);
    }
}
