/*
 * Draws a coloured box that tells an order's state. contentFor() picks the title, text, colours
 * and icon, the constructor keeps them in m_content and builds the labels, and paintEvent() fills
 * the box from the same content. That content is fixed at construction, so a changed state needs a
 * new box.
 */
#include "pages/shell/order_status_summary.h"

#include "data/selvane_order_alert.h"
#include "data/selvane_orders.h"
#include "pages/statuses.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace AppColors;

// The first matching state wins, and an order that matches none gets the neutral grey content.
// isAlert and ringtoneTrouble affect only the text of a pending order; for a delivered one they
// change nothing.
OrderStatusSummary::Content OrderStatusSummary::contentFor(const SelvaneOrder &order, bool isAlert,
                                                           RingtoneTrouble ringtoneTrouble)
{
    if (order.isPendingValidation()) {
        // Without an alert the trouble is ignored and the plain instruction is used. An alert with
        // a trouble gets its explanation appended, and one without is told that the ringtone goes
        // on.
        const QString text = !isAlert ? u"Choisissez le temps de préparation puis validez cette commande."_s
                             : ringtoneTrouble != RingtoneTrouble::None
                                 ? u"Choisissez le temps de préparation puis validez. "_s +
                                       SelvaneOrderAlert::troubleText(ringtoneTrouble)
                                 : u"Choisissez le temps de préparation puis validez. La sonnerie continue "
                                   "jusqu’à la validation ou la fermeture de cette alerte."_s;
        return {u"Action requise"_s, text, kOrange, kOrangeTint, u"notifications_active"_s};
    }
    if (order.isInProgress())
        return {u"Préparation en cours"_s, u"La commande a été validée et est en cours de préparation."_s,
                kNavy, kNavyTint, u"timelapse"_s};
    if (order.isDelivered())
        return {u"Commande livrée"_s, u"Cette commande a été remise au client."_s, kGreen, kGreenTint,
                u"task_alt"_s};
    if (order.isCancelled())
        return {u"Commande annulée"_s, u"Aucune action de validation n’est disponible pour cette commande."_s,
                kRed, kRedTint, u"cancel"_s};
    return {u"État de la commande"_s, u"Consultez le statut actuel de cette commande."_s, kGrey,
            kQuietSurface, u"info"_s};
}

OrderStatusSummary::OrderStatusSummary(const SelvaneOrder &order, bool isAlert,
                                       RingtoneTrouble ringtoneTrouble, QWidget *parent)
    : QWidget(parent)
    , m_content(contentFor(order, isAlert, ringtoneTrouble))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(new IconLabel(m_content.icon, 24, m_content.colour, this), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *title = new QLabel(m_content.title, this);
    title->setObjectName(u"summaryTitle"_s);
    AppTheme::bodyMedium().withColor(m_content.colour).withWeight(AppTheme::kHeaviest).applyTo(title);
    column->addWidget(title);
    // Rich text serves to set the line height, so the content is escaped first: a < or & in it
    // would otherwise be read as markup.
    auto *text = new WrappedLabel(
        u"<div style=\"line-height:135%\">"_s + m_content.text.toHtmlEscaped() + u"</div>"_s, this);
    text->setObjectName(u"summaryText"_s);
    AppTheme::bodyMedium().withColor(kInk).withWeight(QFont::DemiBold).applyTo(text);
    text->setTextFormat(Qt::RichText);
    // The label's own text contains the div markup, so assistive tools are given the plain
    // sentence.
    text->setAccessibleName(m_content.text);
    column->addWidget(text);
    layout->addLayout(column, 1);

    layout->addWidget(new StatusBadge(order, this), 0, Qt::AlignTop);
    setAccessibleName(m_content.title);
    setAccessibleDescription(m_content.text);
}

void OrderStatusSummary::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(m_content.colour, 55), 1));
    painter.setBrush(m_content.background);
    // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the outline
    // inside the widget. For a width of 300 the path runs from 0.5 to 299.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
