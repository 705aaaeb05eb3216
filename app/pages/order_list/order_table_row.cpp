/*
 * Draws one order as a table row that behaves as a button. The status badge is a child widget,
 * while the other cells are painted directly. Both resizeEvent and paintEvent take their positions
 * from OrdersTable::columnSpans for the current width, which keeps the badge and the painted cells
 * in line.
 */
#include "pages/order_list/order_table_row.h"

#include "pages/formatting.h"
#include "pages/order_list/order_tile.h"
#include "pages/order_list/orders_table.h"
#include "pages/statuses.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBarWidth = 4;
constexpr int kBarHeight = 36;

} // namespace

OrderTableRow::OrderTableRow(const SelvaneOrder &order, QWidget *parent)
    : PaintedButton(parent)
    , m_order(order)
    , m_badge(new StatusBadge(order, this))
{
    setAccessibleName(OrderTile::accessibleLabel(order));
    setAccessibleDescription(OrderTile::accessibleDescription(order));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events over the badge reach the row beneath, so a click there still activates the
    // order.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor OrderTableRow::background() const
{
    return orderRowBackground(m_order, isHovered());
}

QSize OrderTableRow::sizeHint() const
{
    return {OrdersTable::kMinimumWidth, kHeight};
}

void OrderTableRow::resizeEvent(QResizeEvent *event)
{
    const auto status = OrdersTable::columnSpans(width()).at(4);
    const QSize badge = m_badge->sizeHint();
    // Centred in the height and cut to the column: a badge 110 wide in a column of 90 gets 90.
    m_badge->setGeometry(status.first, (height() - badge.height()) / 2,
                         std::min(badge.width(), status.second), badge.height());
    QAbstractButton::resizeEvent(event);
}

void OrderTableRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), background());
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::kBorder);
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::kOrange, 2));
        // The 2-pixel pen covers one pixel on either side of its path, so the bottom edge is
        // pulled in by 2 to leave the separator line visible.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -2));
    }

    const QList<std::pair<int, int>> columns = OrdersTable::columnSpans(width());
    const QColor accent = orderAccentColor(m_order);
    const bool inProgress = m_order.isInProgress();

    // Measures with the font it draws with, so a long text ends in an ellipsis within its box. It
    // sets its own pen, which matters after the accent bar has switched the pen off.
    auto drawText = [&](const TextStyle &style, const QColor &colour, const QString &text, const QRect &box) {
        painter.setFont(style.font());
        painter.setPen(colour);
        const QString elided = QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, elided);
    };

    // COMMANDE: the accent bar, the reference and the date.
    const auto [orderX, orderWidth] = columns.at(0);
    if (inProgress) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(orderX, (height() - kBarHeight) / 2.0, kBarWidth, kBarHeight), 2, 2);
    }
    // The indent applies with or without the accent bar, so the references line up from row to
    // row.
    const int textX = orderX + OrdersTable::kReferenceIndent;
    const int textWidth = std::max(0, orderWidth - OrdersTable::kReferenceIndent);
    const int middle = height() / 2;
    // The two lines sit on either side of the middle: at a height of 64 the reference takes 12 to
    // 32 and the date 33 to 51.
    drawText(AppTheme::bodyMedium().withWeight(AppTheme::kHeaviest), inProgress ? accent : AppColors::kInk,
             orderReference(m_order), QRect(textX, middle - 20, textWidth, 20));
    drawText(AppTheme::bodyMedium().withSize(11), AppColors::kGrey, formatDate(m_order.createdAt),
             QRect(textX, middle + 1, textWidth, 18));

    const TextStyle cell = AppTheme::bodyMedium().withColor(AppColors::kInk);
    // Serves columns 1 to 3 over the full row height; column 4 is left to the badge.
    auto cellBox = [&](int column) {
        return QRect(columns.at(column).first, 0, columns.at(column).second, height());
    };
    drawText(cell.withWeight(QFont::DemiBold), AppColors::kInk, orderClientText(m_order), cellBox(1));
    drawText(cell, AppColors::kInk, m_order.selvaneName, cellBox(2));
    drawText(cell.withWeight(AppTheme::kHeaviest), AppColors::kInk, formatCfa(m_order.foodOrderAmount),
             cellBox(3));
}
