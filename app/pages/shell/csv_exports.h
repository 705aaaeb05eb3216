#pragma once

#include "data/selvane_finances.h"
#include "data/selvane_orders.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>

class QFileDialog;
class QWidget;

// The portal's exports to spreadsheet files ("Exporter (CSV)" of the finances and orders pages). A page
// asks with what it shows; the save dialog's answer comes back here, to the portal, so that a reload that
// replaces the page while the dialog is open loses nothing. The dialog opens over the frame's window and
// the bottom message says where the file went, or what failed. An open dialog goes with the exports.
class CsvExports : public QObject
{
    Q_OBJECT

public:
    // One page of the orders of a filter and search, `pageSize` to a page, from page 1.
    using OrderPageFetcher = std::function<QCoro::Task<SelvaneOrderPage>(qint64 page, int pageSize)>;
    static constexpr int kOrdersPerRequest = 100;
    // Beyond that a backend that never says it has finished is not followed any further.
    static constexpr int kMostOrderRequests = 1000;

    explicit CsvExports(QWidget *frame);
    ~CsvExports() override;

    // The record as the page showed it when asked.
    void saveFinances(const SelvaneFinances &finances);
    // Every order of the filter and search `fetchPage` is bound to, fetched once a file is chosen.
    void saveOrders(OrderPageFetcher fetchPage);

    // Every order, page after page, each once (an order pushed to the next page by a new one is not
    // repeated), until the last page or one that comes back short.
    static QCoro::Task<QList<SelvaneOrder>> allOrders(OrderPageFetcher fetchPage);

    // The save dialog on screen, if any.
    QFileDialog *dialog() const;

Q_SIGNALS:
    // A file was written (or not); after the bottom message.
    void finished(const QString &path, bool written);

private:
    void askPath(const QString &title, const QString &suggestedName,
                 std::function<void(const QString &path)> chosen);
    QCoro::Task<> writeOrders(QString path, OrderPageFetcher fetchPage);
    void tell(const QString &text, bool failed);

    QPointer<QWidget> m_frame;
    QPointer<QFileDialog> m_dialog;
};
