/*
 * Turns an order into a list of rows and lays them out as a kitchen ticket, on a receipt roll or
 * on A4. Measuring and drawing share one path: with a null painter, drawRow and layout only add up
 * heights. writePdf sets the page up, for a receipt with the measured height, and hands the writer
 * to print, which also serves other paged devices. print scales the painter to points, picks the
 * margins from the paper's width and calls layout, which starts new pages only for A4.
 */
#include "pages/ticket/kitchen_ticket.h"

#include "data/outside_text.h"
#include "pages/formatting.h"
#include "pages/statuses.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// About 2.835 points to a millimetre; layout works in points, paper sizes are in millimetres.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kReceiptMarginMm = 4.0;
constexpr double kReceiptBaseSize = 9.0;
constexpr double kA4MarginMm = 20.0;
constexpr double kA4ColumnMm = 110.0;
constexpr double kA4BaseSize = 12.0;
constexpr double kLabelShare = 0.38;

// Fonts in points: the painter is scaled so that one unit is one point.
QFont ticketFont(double size, bool bold)
{
    QFont font(u"DejaVu Sans"_s);
    // Without DejaVu Sans on the system, Qt picks another sans serif font.
    font.setStyleHint(QFont::SansSerif);
    // A pixel size, because the painter is already scaled; a point size would be scaled by the
    // device's resolution again. Sizes are rounded to whole points, 9 × 1.55 = 13.95 to 14, and
    // kept at 1 or more, as Qt refuses 0.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    return font;
}

// Each value from the order is one line of text of at most this many characters before it is wrapped.
constexpr qsizetype kValueLimit = 120;

QString ticketValue(const QString &text)
{
    return oneLineText(text, kValueLimit);
}

// Draws `text` (when there is a painter) wrapped in `box`, a word too long for the box broken where it
// must; gives its height.
double drawWrapped(QPainter *painter, const QFont &font, const QRectF &box, Qt::Alignment alignment,
                   const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // Positions are relative to the box's top left corner. The box's height is not read, so
        // callers pass 0.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter) {
        painter->setFont(font);
        layout.draw(painter, box.topLeft());
    }
    return height;
}

} // namespace

KitchenTicket::KitchenTicket(SelvaneOrder order, std::optional<int> preparationMinutes, QDateTime printedAt)
    : m_order(std::move(order))
    , m_preparationMinutes(preparationMinutes)
    , m_printedAt(std::move(printedAt))
{}

// Built anew at each call, in printing order. Measuring and drawing both start from this list.
QList<KitchenTicket::Row> KitchenTicket::rows() const
{
    using Kind = Row::Kind;
    QList<Row> rows;
    rows.append({Kind::Heading, {}, u"QUENORDIS · TICKET CUISINE"_s});
    rows.append({Kind::Centred, {}, ticketValue(m_order.selvaneName)});
    rows.append({Kind::Title, {}, u"Commande "_s + orderReference(m_order)});
    rows.append({Kind::Centred, {}, formatDate(m_order.createdAt)});
    rows.append({Kind::Divider, {}, {}});
    rows.append({Kind::Field, u"Client"_s, ticketValue(orderClientText(m_order))});
    // Without a phone number the row is left out, whereas a field with an empty value prints "Non
    // renseigné".
    if (!m_order.customerPhone.isEmpty())
        rows.append({Kind::Field, u"Téléphone"_s, ticketValue(m_order.customerPhone)});
    rows.append({Kind::Divider, {}, {}});
    rows.append({Kind::Field, u"Montant"_s, formatCfa(m_order.foodOrderAmount)});
    rows.append({Kind::Field, u"Montant net"_s, formatCfa(m_order.netAmount)});
    rows.append({Kind::Field, u"Paiement"_s, ticketValue(paymentLabel(m_order))});
    rows.append({Kind::Field, u"Statut"_s, ticketValue(orderStatusTone(m_order).label)});
    // Tests whether a time was given, not its value: 0 would still print.
    if (m_preparationMinutes)
        rows.append({Kind::Field, u"Préparation"_s, QString::number(*m_preparationMinutes) + u" minutes"_s});
    rows.append({Kind::Divider, {}, {}});
    rows.append({Kind::Footnote, {}, u"Imprimé le "_s + formatDate(m_printedAt)});
    return rows;
}

// Gives the height the row takes, including the gap after it. That height must not depend on
// whether there is a painter, or page breaks and the receipt's length would no longer fit what is
// drawn.
double KitchenTicket::drawRow(QPainter *painter, const Row &row, double left, double y, double width,
                              double baseSize) const
{
    // 4.05 points on a receipt (base 9), 5.4 on A4 (base 12).
    const double gap = baseSize * 0.45;
    switch (row.kind) {
    case Row::Kind::Heading:
        return drawWrapped(painter, ticketFont(baseSize * 0.8, true), {left, y, width, 0}, Qt::AlignHCenter,
                           row.value) +
               gap;
    case Row::Kind::Title:
        return drawWrapped(painter, ticketFont(baseSize * 1.55, true), {left, y, width, 0}, Qt::AlignHCenter,
                           row.value) +
               gap;
    case Row::Kind::Centred:
        // An order without a name here takes no space, not even the gap.
        if (row.value.isEmpty())
            return 0;
        return drawWrapped(painter, ticketFont(baseSize * 1.1, true), {left, y, width, 0}, Qt::AlignHCenter,
                           row.value) +
               gap;
    case Row::Kind::Divider:
        if (painter) {
            painter->setPen(QPen(Qt::black, std::max(0.5, baseSize / 14), Qt::DashLine));
            painter->drawLine(QPointF(left, y + gap), QPointF(left + width, y + gap));
            // Back to a solid pen for the text and rows that follow.
            painter->setPen(Qt::black);
        }
        // The line lies one gap down, which leaves two gaps below it.
        return gap * 3;
    case Row::Kind::Field: {
        // Label and value wrap separately, side by side. In the full A4 column of about 312 points
        // the label gets 118 and the value 193.
        const double labelWidth = width * kLabelShare;
        const QString value = row.value.isEmpty() ? u"Non renseigné"_s : row.value;
        const double labelHeight = drawWrapped(painter, ticketFont(baseSize, false), {left, y, labelWidth, 0},
                                               Qt::AlignLeft, row.label);
        const double valueHeight =
            drawWrapped(painter, ticketFont(baseSize, true), {left + labelWidth, y, width - labelWidth, 0},
                        Qt::AlignRight, value);
        // The taller of the two columns decides where the next row starts.
        return std::max(labelHeight, valueHeight) + gap;
    }
    case Row::Kind::Footnote:
        return drawWrapped(painter, ticketFont(baseSize * 0.8, false), {left, y, width, 0}, Qt::AlignHCenter,
                           row.value) +
               gap;
    }
    return 0;
}

double KitchenTicket::layout(QPainter *painter, double left, double top, double width, double baseSize,
                             const std::function<bool()> &nextPage, double bottom) const
{
    // Breaking only when y > top draws a row taller than the sheet where it is, instead of leaving
    // an empty page before it.
    double y = top;
    for (const Row &row : rows()) {
        // A row that would cross the bottom of a sheet starts the next one.
        if (nextPage && y > top && y + drawRow(nullptr, row, left, y, width, baseSize) > bottom) {
            // Without another page the remaining rows are not drawn.
            if (!nextPage())
                break;
            y = top;
        }
        y += drawRow(painter, row, left, y, width, baseSize);
    }
    return y;
}

double KitchenTicket::receiptHeightMm() const
{
    // The same margins and base size as print uses for a receipt, so that the measured lines wrap
    // like the printed ones.
    const double width = (kReceiptWidthMm - 2 * kReceiptMarginMm) * kPointsPerMm;
    const double bottom = layout(nullptr, 0, 0, width, kReceiptBaseSize);
    // Room for the printer to cut below the last line.
    return std::ceil(bottom / kPointsPerMm + 2 * kReceiptMarginMm + 6);
}

TicketPaper KitchenTicket::paperFor(const QPageLayout &layout)
{
    // Judged by the full width, margins included: a roll of 80 mm is a receipt, A4 with its 210 mm
    // is not.
    return layout.fullRect(QPageLayout::Millimeter).width() <= 100.0 ? TicketPaper::Receipt80mm
                                                                     : TicketPaper::A4;
}

QString KitchenTicket::suggestedFileName() const
{
    return u"ticket-"_s + m_order.code() + u".pdf"_s;
}

bool KitchenTicket::writePdf(const QString &path, TicketPaper paper) const
{
    QPdfWriter writer(path);
    writer.setCreator(u"Selvane"_s);
    writer.setTitle(u"Ticket "_s + orderReference(m_order));
    // Gives print a scale of 300 / 72, about 4.17 dots to a point.
    writer.setResolution(300);
    // ExactMatch keeps Qt from replacing the receipt's size by a standard one that is merely
    // close.
    const QPageSize size = paper == TicketPaper::Receipt80mm
                               ? QPageSize(QSizeF(kReceiptWidthMm, receiptHeightMm()), QPageSize::Millimeter,
                                           u"Ticket 80 mm"_s, QPageSize::ExactMatch)
                               : QPageSize(QPageSize::A4);
    // No page margins here, since print applies its own; with both, the content would have less
    // room.
    if (!writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
        return false;
    return print(writer);
}

bool KitchenTicket::print(QPagedPaintDevice &device) const
{
    QPainter painter;
    // Fails, for example, when the output file cannot be opened.
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // One unit is one point from here on.
    const double scale = device.logicalDpiX() / 72.0;
    const QPageLayout page = device.pageLayout();
    const QRectF paper = page.fullRect(QPageLayout::Point);
    // Where the page's own margins leave room (a printer's unprintable edges), relative to the painter.
    const QRectF printable = page.paintRect(QPageLayout::Point);
    // Moves the origin from the printable area's corner to the paper's. It comes before scale(),
    // so the shift is in dots: an edge of 12 points at 300 dpi is 50.
    painter.translate(-printable.left() * scale, -printable.top() * scale);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);

    if (paperFor(page) == TicketPaper::Receipt80mm) {
        const double margin = kReceiptMarginMm * kPointsPerMm;
        // The ticket's own margin, 4 mm or about 11.3 points, unless the printer's unprintable
        // edge is wider.
        const double left = std::max(margin, printable.left());
        const double right = std::min(paper.width() - margin, printable.right());
        // No page callback, so a receipt stays on one sheet however long it is.
        layout(&painter, left, std::max(margin, printable.top()), right - left, kReceiptBaseSize);
    } else {
        const double margin = kA4MarginMm * kPointsPerMm;
        const double left = std::max(margin, printable.left());
        // The column is 110 mm wide at most, and narrower when the space between the margins is
        // smaller.
        const double width =
            std::min(kA4ColumnMm * kPointsPerMm, std::min(paper.width() - margin, printable.right()) - left);
        // Rows that would pass this line go to the next page.
        const double bottom = std::min(paper.height() - margin, printable.bottom());
        layout(
            &painter, left, std::max(margin, printable.top()), width, kA4BaseSize,
            [&device] { return device.newPage(); }, bottom);
    }
    return painter.end();
}
