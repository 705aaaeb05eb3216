#pragma once

#include "data/selvane_orders.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

// The paper a ticket is laid out for: the 80 mm roll of receipt printers, or an A4 sheet.
enum class TicketPaper { Receipt80mm, A4 };

// One order on paper for the kitchen: reference, date, establishment, customer and phone, amounts,
// payment, the status and the preparation time when it is known, all black on white in a narrow
// column. Each text from the order is one line of at most 120 characters, its long words broken. It is drawn
// as text (not an image), so a PDF of it can be searched and copied.
class KitchenTicket
{
public:
    static constexpr double kReceiptWidthMm = 80.0;

    KitchenTicket(SelvaneOrder order, std::optional<int> preparationMinutes,
                  QDateTime printedAt = QDateTime::currentDateTime());

    // 80 mm rolls (and anything up to 100 mm wide) get the receipt layout, wider pages the A4 one.
    static TicketPaper paperFor(const QPageLayout &layout);

    // Writes a PDF: one page 80 mm wide and as long as the ticket, or A4 sheets. False when the file
    // cannot be written.
    bool writePdf(const QString &path, TicketPaper paper) const;
    // Draws the ticket on `device` (a printer, a PDF writer), laid out for its page: a roll takes it on
    // one page, sheets on as many as it needs. False when the device cannot be painted on.
    bool print(QPagedPaintDevice &device) const;

    // The height the ticket needs on the receipt roll, in millimetres.
    double receiptHeightMm() const;

    // "ticket-QN-10482.pdf"
    QString suggestedFileName() const;

private:
    struct Row
    {
        enum class Kind { Heading, Title, Centred, Field, Divider, Footnote } kind;
        QString label;
        QString value;
    };

    QList<Row> rows() const;
    // Lays out (and with a painter, draws) the rows in a column `width` points wide, from `top`;
    // gives the bottom. Sizes are in points. With `nextPage`, a row that would cross `bottom` goes to
    // the top of a new page.
    double layout(QPainter *painter, double left, double top, double width, double baseSize,
                  const std::function<bool()> &nextPage = {}, double bottom = 0) const;
    // Draws one row (or only measures it, without a painter); gives the height it takes.
    double drawRow(QPainter *painter, const Row &row, double left, double y, double width,
                   double baseSize) const;

    SelvaneOrder m_order;
    std::optional<int> m_preparationMinutes;
    QDateTime m_printedAt;
};
