/*
 * Paints one order as a full-width clickable line and fades its background as the pointer comes
 * and goes. The constructor copies the order, formats the amount once and creates the badge as a
 * child widget, while the icon, texts and amount are painted by hand. hoverChanged starts an
 * animation that writes m_background and asks for a repaint, and paintEvent fills with whatever
 * colour it holds then. Painting reserves a right column as wide as the wider of amount and badge,
 * and the texts get what remains.
 */
#include "pages/order_list/order_tile.h"

#include "pages/formatting.h"
#include "pages/statuses.h"
#include "theme/accessibility.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSidePadding = 20;
constexpr int kSquare = 44;
constexpr int kGap = 14;

QString tileIcon(const SelvaneOrder &order)
{
    // Validation is tested first, so an order for which both tests hold gets the
    // notifications_active icon; accessibleLabel uses the same precedence.
    if (order.isPendingValidation())
        return u"notifications_active"_s;
    if (order.isInProgress())
        return u"timelapse"_s;
    return u"receipt"_s;
}

} // namespace

// m_order is declared before m_background, so it is already filled when backgroundFor reads it in
// the initialiser list.
OrderTile::OrderTile(const SelvaneOrder &order, QWidget *parent)
    : PaintedButton(parent)
    , m_order(order)
    , m_amount(formatCfa(order.foodOrderAmount))
    , m_badge(new StatusBadge(order, this))
    , m_background(backgroundFor(false))
    , m_backgroundAnimation(new QVariantAnimation(this))
{
    setObjectName(identityKey());
    setAccessibleName(accessibleLabel(order));
    setAccessibleDescription(accessibleDescription(order));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the tile but a click does not focus it, so mouse use leaves no focus frame
    // behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets clicks on the badge go to the tile beneath it.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_backgroundAnimation->setDuration(200);
    connect(m_backgroundAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });
}

QString OrderTile::identityKey() const
{
    return u"order-"_s + QString::number(m_order.id);
}

QString OrderTile::accessibleLabel(const SelvaneOrder &order)
{
    QString label = u"Ouvrir la commande "_s + order.code();
    if (order.isPendingValidation())
        label += u", à valider"_s;
    else if (order.isInProgress())
        label += u", en cours"_s;
    return label;
}

QString OrderTile::accessibleDescription(const SelvaneOrder &order)
{
    return accessibleSummary({orderReference(order), orderClientText(order), order.selvaneName,
                              formatCfa(order.foodOrderAmount), orderStatusTone(order).label,
                              formatDate(order.createdAt)});
}

QString OrderTile::detailText(const SelvaneOrder &order)
{
    return order.customerName + u" · "_s + order.selvaneName;
}

QSize OrderTile::sizeHint() const
{
    return {420, kHeight};
}

QSize OrderTile::minimumSizeHint() const
{
    return {240, kHeight};
}

QColor OrderTile::backgroundFor(bool hovered) const
{
    return orderRowBackground(m_order, hovered);
}

void OrderTile::animateBackgroundTo(const QColor &colour)
{
    m_backgroundAnimation->stop();
    // Starting from the colour now on screen lets a fade reversed halfway turn back without a
    // jump.
    m_backgroundAnimation->setStartValue(m_background);
    m_backgroundAnimation->setEndValue(colour);
    m_backgroundAnimation->start();
}

void OrderTile::hoverChanged()
{
    animateBackgroundTo(backgroundFor(isHovered()));
}

// The amount is measured in the style paintEvent draws it with; if the two differed, the middle
// texts could run into it.
int OrderTile::rightColumnWidth() const
{
    const QFontMetrics amountMetrics(AppTheme::bodyLarge().withWeight(AppTheme::kHeaviest).font());
    return std::max(amountMetrics.horizontalAdvance(m_amount), m_badge->sizeHint().width());
}

void OrderTile::resizeEvent(QResizeEvent *event)
{
    // No layout manages the badge. In a tile 420 by 84, a badge 80 wide sits at x = 420 - 20 - 80
    // = 320 and y = 42 + 3 = 45, just under the amount, whose box ends at y = 40.
    const QSize badge = m_badge->sizeHint();
    m_badge->setGeometry(width() - kSidePadding - badge.width(), height() / 2 + 3, badge.width(),
                         badge.height());
    QAbstractButton::resizeEvent(event);
}

void OrderTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_background);

    const QColor accent = orderAccentColor(m_order);
    if (m_order.isInProgress())
        painter.fillRect(QRect(0, 0, 4, height()), accent);
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::kOrange, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by one so that the whole two-pixel stroke stays inside the tile.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    // The tinted icon square.
    const QRectF square(kSidePadding, (height() - kSquare) / 2.0, kSquare, kSquare);
    // Otherwise the square would be outlined with the focus pen or the painter's default one.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_order.isPendingValidation() ? AppColors::kOrangeTint : AppColors::kNavyTint);
    painter.drawRoundedRect(square, 12, 12);
    AppIcons::paint(painter, square.adjusted(11, 11, -11, -11), tileIcon(m_order), accent);

    // The three lines in the middle column.
    const int textLeft = kSidePadding + kSquare + kGap;
    const int textRight = width() - kSidePadding - rightColumnWidth() - kGap;
    // At width 420 with a right column of 100, the text runs from 78 to 286, so 208 wide. A very
    // narrow tile gives 0 rather than a negative width.
    const int textWidth = std::max(0, textRight - textLeft);
    const TextStyle reference = AppTheme::bodyLarge().withWeight(AppTheme::kHeaviest).withSize(15);
    const TextStyle detail = AppTheme::bodyMedium().withColor(AppColors::kInk).withSize(13);
    const TextStyle date = AppTheme::bodyMedium().withSize(11);

    auto drawLine = [&](const TextStyle &style, const QColor &colour, const QString &text, int top,
                        int lineHeight) {
        painter.setFont(style.font());
        painter.setPen(colour);
        const QString elided = QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, textWidth);
        painter.drawText(QRect(textLeft, top, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         elided);
    };
    // The three lines span 62 pixels: the last starts 44 down and is 18 high. In a height of 84
    // they start at 11, 34 and 55.
    const int top = (height() - 62) / 2;
    drawLine(reference, m_order.isInProgress() ? accent : AppColors::kInk, orderReference(m_order), top, 22);
    drawLine(detail, AppColors::kInk, detailText(m_order), top + 23, 20);
    drawLine(date, AppColors::kGrey, formatDate(m_order.createdAt), top + 44, 18);

    // The amount above the status badge, right-aligned.
    const TextStyle amount = AppTheme::bodyLarge().withWeight(AppTheme::kHeaviest);
    painter.setFont(amount.font());
    painter.setPen(AppColors::kInk);
    painter.drawText(QRect(0, height() / 2 - 26, width() - kSidePadding, 24),
                     Qt::AlignRight | Qt::AlignVCenter, m_amount);
}
