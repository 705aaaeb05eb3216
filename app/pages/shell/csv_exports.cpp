/*
 * Asks where to save, then builds a CSV file and reports the outcome. Both exports go through
 * askPath(), which keeps the work as a callback until a file is chosen. Finances are written at
 * once from a copy; orders are first fetched page by page in a coroutine that may outlive this
 * object. After a choice, the message comes first and finished() second, while a cancelled dialog
 * leads to neither.
 */
#include "pages/shell/csv_exports.h"

#include "data/selvane_api_exception.h"
#include "pages/csv.h"
#include "pages/finances/finances_csv.h"
#include "pages/orders/orders_csv.h"
#include "theme/app_colors.h"
#include "widgets/snackbar_host.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QSet>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString datedName(const QString &subject)
{
    return subject + u"-selvane-"_s + QDate::currentDate().toString(Qt::ISODate) + u".csv"_s;
}

} // namespace

CsvExports::CsvExports(QWidget *frame)
    : QObject(frame)
    , m_frame(frame)
{
}

CsvExports::~CsvExports()
{
    // Nothing would answer it any more (the portal was signed out).
    if (m_dialog)
        m_dialog->close();
}

QFileDialog *CsvExports::dialog() const
{
    return m_dialog;
}

void CsvExports::saveFinances(const SelvaneFinances &finances)
{
    // Captures the finances by value, because the page that passed them may be gone when the
    // dialog is answered.
    askPath(u"Exporter les finances"_s, datedName(u"finances"_s), [this, finances](const QString &path) {
        const QString shown = QDir::toNativeSeparators(path);
        const bool written = writeCsvFile(financesCsv(finances), path);
        tell(written ? QString(u"Finances exportées dans "_s + shown)
                     : QString(u"Impossible d’enregistrer "_s + shown + u'.'),
             !written);
        Q_EMIT finished(path, written);
    });
}

void CsvExports::saveOrders(OrderPageFetcher fetchPage)
{
    askPath(u"Exporter les commandes"_s, datedName(u"commandes"_s),
            [this, fetchPage = std::move(fetchPage)](const QString &path) { writeOrders(path, fetchPage); });
}

// Takes the fetcher by value so that it lives in the coroutine across each wait.
QCoro::Task<QList<SelvaneOrder>> CsvExports::allOrders(OrderPageFetcher fetchPage)
{
    QList<SelvaneOrder> orders;
    QSet<qint64> seen;
    for (qint64 page = 1; page <= kMostOrderRequests; ++page) {
        const SelvaneOrderPage received = co_await fetchPage(page, kOrdersPerRequest);
        for (const SelvaneOrder &order : received.orders) {
            // New orders arriving between two requests push older ones to the next page, where
            // they come back a second time; the id tells.
            if (!seen.contains(order.id)) {
                seen.insert(order.id);
                orders.append(order);
            }
        }
        // Tests the size received, not the number of new orders, so repeats do not end the loop
        // early. With 250 orders the pages hold 100, 100 and 50, and the short third one stops it;
        // with exactly 200, the page total does.
        if (received.orders.size() < kOrdersPerRequest || page >= received.totalPages)
            break;
    }
    co_return orders;
}

// Takes its arguments by value: the dialog's signal passes the path by reference, which would not
// last beyond the first wait. The caller drops the task, so a failed fetch has to be turned into a
// message here.
QCoro::Task<> CsvExports::writeOrders(QString path, OrderPageFetcher fetchPage)
{
    const QPointer<CsvExports> self(this);
    const QString shown = QDir::toNativeSeparators(path);
    tell(u"Export des commandes en cours…"_s, false);
    QList<SelvaneOrder> orders;
    std::optional<QString> failure;
    try {
        orders = co_await allOrders(std::move(fetchPage));
    } catch (...) {
        failure = failureText(std::current_exception(), u"Impossible de charger les commandes."_s);
    }
    // The portal may have been closed during the fetch. Neither tell() nor the signal may be
    // reached before this test, on success or failure, which is why the failure is only stored in
    // the catch block.
    if (!self)
        co_return;
    if (failure) {
        tell(u"Export impossible\u00A0: "_s + *failure, true);
        Q_EMIT finished(path, false);
        co_return;
    }
    const bool written = writeCsvFile(ordersCsv(orders), path);
    const QString exported = orders.size() == 1 ? u"1 commande exportée dans "_s
                                                : QString::number(orders.size()) + u" commandes exportées dans "_s;
    tell(written ? exported + shown : QString(u"Impossible d’enregistrer "_s + shown + u'.'), !written);
    Q_EMIT finished(path, written);
}

void CsvExports::askPath(const QString &title, const QString &suggestedName,
                         std::function<void(const QString &path)> chosen)
{
    // The frame is held by a QPointer, so this is null once the widget is destroyed.
    if (!m_frame)
        return;
    // One at a time: a second click shows the dialog already open.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        // The new callback is dropped; the open dialog keeps the one it was opened with.
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto *dialog = new QFileDialog(m_frame->window(), title, QDir(folder).filePath(suggestedName), u"CSV (*.csv)"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(u"csv"_s);
    // Connected with this object as context, so the callback cannot run after its destruction.
    connect(dialog, &QFileDialog::fileSelected, this, std::move(chosen));
    m_dialog = dialog;
    // Returns at once. Closing deletes the dialog, which clears m_dialog and allows the next
    // export.
    dialog->open();
}

void CsvExports::tell(const QString &text, bool failed)
{
    if (SnackbarHost *messages = m_frame ? SnackbarHost::of(m_frame) : nullptr)
        messages->showMessage(text, SnackbarHost::kDefaultDuration, failed ? AppColors::kRed : AppColors::kInk);
}
