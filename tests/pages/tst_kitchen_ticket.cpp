// The kitchen ticket: written as a PDF (80 mm roll or A4) and through a printer, then read back with a PDF
// text extractor (pdftotext) to check that the order's texts are on paper; and how the order dialog
// offers it.

#include "support/test_paths.h"

#include "data/user_preferences.h"
#include "pages/formatting.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/ticket/kitchen_ticket.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "pages/ticket/ticket_printers.h"
#include "theme/app_theme.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <QCoroTask>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

SelvaneOrder kitchenOrder()
{
    SelvaneOrder order;
    order.id = 10482;
    order.foodSelvaneId = 12;
    order.selvaneName = u"Chez Tantie Awa · Plateau"_s;
    order.foodOrderStatus = u"pending_validation"_s;
    order.status = u"pending"_s;
    order.paymentStatus = u"PAID"_s;
    order.paymentMethod = u" Wave "_s;
    order.foodOrderAmount = 12500;
    order.netAmount = 11000;
    order.customerName = u"Aminata Diallo"_s;
    order.customerPhone = u"+225 07 48 21 93 10"_s;
    order.createdAt = QDateTime(QDate(2025, 3, 7), QTime(12, 41), Qt::UTC);
    return order;
}

SelvaneOrder withoutCustomer()
{
    SelvaneOrder order = kitchenOrder();
    order.id = 10476;
    order.customerName.clear();
    order.customerPhone.clear();
    order.foodOrderStatus = u"preparing"_s;
    order.status = u"in_progress"_s;
    order.paymentMethod = u"cash"_s;
    order.paymentStatus = u"cash_pending"_s;
    return order;
}

const QDateTime kPrintedAt(QDate(2025, 3, 7), QTime(12, 45), Qt::UTC);

// Output of a poppler tool, or none when it cannot run.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's text as laid out, with every run of white space (line breaks, no-break spaces) made one space.
QString pdfText(const QString &path)
{
    // In reading order line by line: a label and its value stay together.
    return run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s})
        .value_or(QString())
        .simplified();
}

// Width and height of the first page in points, and the page count.
struct PdfPages
{
    double width = 0;
    double height = 0;
    int count = 0;
};

PdfPages pdfPages(const QString &path)
{
    PdfPages pages;
    const QString info = run(u"pdfinfo"_s, {path}).value_or(QString());
    const QRegularExpressionMatch size =
        QRegularExpression(uR"(Page size:\s+([\d.]+) x ([\d.]+) pts)"_s).match(info);
    pages.width = size.captured(1).toDouble();
    pages.height = size.captured(2).toDouble();
    pages.count = QRegularExpression(uR"(Pages:\s+(\d+))"_s).match(info).captured(1).toInt();
    return pages;
}

} // namespace

Q_DECLARE_METATYPE(TicketPaper)
Q_DECLARE_METATYPE(std::optional<int>)

class TestKitchenTicket : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QVERIFY(m_folder.isValid());
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QFAIL("pdftotext and pdfinfo (poppler-utils) are needed to read the tickets back");
    }

    void thePdfHoldsTheOrdersTexts_data()
    {
        QTest::addColumn<SelvaneOrder>("order");
        QTest::addColumn<std::optional<int>>("minutes");
        QTest::addColumn<TicketPaper>("paper");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        const SelvaneOrder full = kitchenOrder();
        const QStringList fullTexts = {u"Commande #QN-10482"_s,
                                       u"Chez Tantie Awa · Plateau"_s,
                                       formatDate(full.createdAt),
                                       u"Client Aminata Diallo"_s,
                                       u"Téléphone +225 07 48 21 93 10"_s,
                                       u"Montant "_s + formatCfa(12500),
                                       u"Montant net "_s + formatCfa(11000),
                                       u"Paiement Wave · payé"_s,
                                       u"Imprimé le "_s + formatDate(kPrintedAt)};
        for (const auto &[paper, name] :
             {std::pair(TicketPaper::Receipt80mm, "80 mm"), std::pair(TicketPaper::A4, "A4")}) {
            QTest::addRow("waiting, %s", name)
                << full << std::optional<int>() << paper << fullTexts << QStringList{u"Préparation"_s};
            QTest::addRow("validated, %s", name)
                << full << std::optional<int>(45) << paper
                << (QStringList(fullTexts) << u"Préparation 45 minutes"_s) << QStringList{};
            // No name: the phone stands for the customer; no phone either: "Non renseigné" and no phone line.
            QTest::addRow("no customer, %s", name)
                << withoutCustomer() << std::optional<int>(20) << paper
                << QStringList{u"Commande #QN-10476"_s, u"Client Non renseigné"_s,
                               u"Paiement Espèces · en attente"_s, u"Préparation 20 minutes"_s}
                << QStringList{u"Téléphone"_s, u"Aminata"_s};
        }
    }

    void thePdfHoldsTheOrdersTexts()
    {
        QFETCH(SelvaneOrder, order);
        QFETCH(std::optional<int>, minutes);
        QFETCH(TicketPaper, paper);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);

        const KitchenTicket ticket(order, minutes, kPrintedAt);
        const QString path = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
        QVERIFY(ticket.writePdf(path, paper));

        const QString text = pdfText(path);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        for (const QString &expected : present)
            QVERIFY2(text.contains(expected.simplified()),
                     qPrintable(u"« "_s + expected + u" » missing in: "_s + text));
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected),
                     qPrintable(u"« "_s + unexpected + u" » found in: "_s + text));

        const PdfPages pages = pdfPages(path);
        QCOMPARE(pages.count, 1);
        if (paper == TicketPaper::Receipt80mm) {
            // 80 mm wide, as long as the ticket: shorter than a sheet, longer than it is wide.
            QVERIFY2(qAbs(pages.width - 80 / 25.4 * 72) < 1, qPrintable(QString::number(pages.width)));
            QVERIFY(pages.height > pages.width && pages.height < 600);
            QVERIFY(qAbs(pages.height - ticket.receiptHeightMm() / 25.4 * 72) < 1);
        } else {
            QVERIFY(qAbs(pages.width - 595.28) < 1 && qAbs(pages.height - 841.89) < 1);
        }
    }

    // What the print dialog hands over is a printer: the ticket lays itself out for its page, a roll or a
    // sheet. A PDF printer stands in for a real one.
    void aPrinterGetsTheLayoutOfItsPaper_data()
    {
        QTest::addColumn<QPageSize>("pageSize");
        QTest::addColumn<TicketPaper>("paper");
        QTest::newRow("80 mm roll") << QPageSize(QSizeF(80, 200), QPageSize::Millimeter)
                                    << TicketPaper::Receipt80mm;
        QTest::newRow("58 mm roll") << QPageSize(QSizeF(58, 200), QPageSize::Millimeter)
                                    << TicketPaper::Receipt80mm;
        QTest::newRow("A4") << QPageSize(QPageSize::A4) << TicketPaper::A4;
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << TicketPaper::A4;
    }

    void aPrinterGetsTheLayoutOfItsPaper()
    {
        QFETCH(QPageSize, pageSize);
        QFETCH(TicketPaper, paper);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path =
            m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-printer.pdf"_s);
        printer.setOutputFileName(path);
        printer.setPageSize(pageSize);
        QCOMPARE(KitchenTicket::paperFor(printer.pageLayout()), paper);
        QVERIFY(KitchenTicket(kitchenOrder(), 30, kPrintedAt).print(printer));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(u"Commande #QN-10482"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Préparation 30 minutes"_s), qPrintable(text));
    }

    // Texts from the backend have limits on paper: a huge customer name is cut to one line of text with
    // an ellipsis (the roll stays short), and a long unbroken word is broken inside the value's column
    // instead of running over its label.
    void longTextsStayInTheirColumn_data()
    {
        QTest::addColumn<TicketPaper>("paper");
        QTest::newRow("80 mm") << TicketPaper::Receipt80mm;
        QTest::newRow("A4") << TicketPaper::A4;
    }
    void longTextsStayInTheirColumn()
    {
        QFETCH(TicketPaper, paper);
        SelvaneOrder order = kitchenOrder();
        order.customerName = QString(200'000, u'W');
        order.customerPhone = u"+225\n07\u202e48"_s;
        const KitchenTicket ticket(order, 30, kPrintedAt);
        QVERIFY(ticket.receiptHeightMm() < 250);
        const QString path = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-long.pdf"_s);
        QVERIFY(ticket.writePdf(path, paper));
        QCOMPARE(pdfPages(path).count, 1);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(u"Téléphone +225 0748"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Imprimé le"_s), qPrintable(text));

        // Where each word stands on the page.
        const QString boxes =
            run(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s}).value_or(QString());
        static const QRegularExpression word(
            uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
        static const QRegularExpression onlyW(u"^W+…?$"_s);
        double labelRight = -1;
        double valueLeft = 1e9;
        double valueRight = 0;
        qsizetype shown = 0;
        for (auto match = word.globalMatch(boxes); match.hasNext();) {
            const QRegularExpressionMatch next = match.next();
            if (next.captured(3) == u"Client"_s)
                labelRight = next.captured(2).toDouble();
            if (onlyW.match(next.captured(3)).hasMatch()) {
                valueLeft = std::min(valueLeft, next.captured(1).toDouble());
                valueRight = std::max(valueRight, next.captured(2).toDouble());
                shown += next.captured(3).count(u'W');
            }
        }
        QVERIFY2(labelRight > 0 && valueLeft > labelRight, qPrintable(boxes));
        QVERIFY(valueRight <= pdfPages(path).width);
        QCOMPARE(shown, 119); // 120 characters with the ellipsis
    }

    // A ticket longer than its sheet goes on as many sheets as it needs: nothing after the first is lost.
    void sheetsArePaginated()
    {
        SelvaneOrder order = kitchenOrder();
        const QString words = u"Aminata Diallo Kouassi "_s.repeated(6);
        order.customerName = words;
        order.selvaneName = words;
        order.paymentMethod = words;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_folder.filePath(u"a6-sheets.pdf"_s);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A6));
        QCOMPARE(KitchenTicket::paperFor(printer.pageLayout()), TicketPaper::A4);
        QVERIFY(KitchenTicket(order, 30, kPrintedAt).print(printer));
        QVERIFY(pdfPages(path).count >= 2);
        const QString text = pdfText(path);
        for (const QString &expected :
             {u"Commande #QN-10482"_s, u"Préparation 30 minutes"_s, u"Imprimé le"_s})
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // "Imprimer le ticket" in the order dialog, for an order waiting for validation and for one already
    // validated, with its menu and its shortcut in the tooltip; a preparation time known from the validation
    // reaches the ticket.
    void theDialogOffersTheTicket_data()
    {
        QTest::addColumn<bool>("waiting");
        QTest::newRow("waiting for validation") << true;
        QTest::newRow("validated") << false;
    }

    void theDialogOffersTheTicket()
    {
        QFETCH(bool, waiting);
        SelvaneOrder order = kitchenOrder();
        if (!waiting) {
            order.foodOrderStatus = u"preparing"_s;
            order.status = u"in_progress"_s;
        }
        OrderValidator validator;
        if (waiting)
            validator = [](int) -> QCoro::Task<void> { co_return; };
        OrderDetailsDialog dialog(order, false, validator);
        dialog.resize(620, 760);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        KitchenTicketButton *button = dialog.ticketButton();
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), u"Imprimer le ticket"_s);
        QVERIFY(button->toolTip().contains(u"Ctrl+P"_s));
        QStringList entries;
        for (const QAction *action : button->ticketMenu()->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        QCOMPARE(entries, (QStringList{u"Imprimer…"_s, u"Enregistrer en PDF (ticket 80 mm)…"_s,
                                       u"Enregistrer en PDF (A4)…"_s}));

        // No preparation time until one is known; then the ticket prints it.
        QCOMPARE(button->preparationMinutes(), std::nullopt);
        const QString before =
            m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-before.pdf"_s);
        QVERIFY(button->ticket().writePdf(before, TicketPaper::Receipt80mm));
        QVERIFY(!pdfText(before).contains(u"Préparation"_s));
        dialog.setKnownPreparationMinutes(60);
        const QString after =
            m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-after.pdf"_s);
        QVERIFY(button->ticket().writePdf(after, TicketPaper::Receipt80mm));
        QVERIFY2(pdfText(after).contains(u"Préparation 60 minutes"_s), qPrintable(pdfText(after)));
    }

    // With no printer (a PC without one, or wine), Ctrl+P says so and offers the 80 mm PDF instead of doing
    // nothing.
    void withoutAPrinterPrintingOffersThePdf()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("This machine has a printer");
        QWidget window;
        window.resize(900, 760);
        auto *messages = new SnackbarHost(&window);
        auto *dialog = new OrderDetailsDialog(kitchenOrder(), false, {}, &window);
        dialog->resize(620, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy saved(dialog->ticketButton(), &KitchenTicketButton::saved);

        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(messages->message(), KitchenTicketButton::kNoPrinterMessage);
        QFileDialog *save = nullptr;
        QTRY_VERIFY((save = window.findChild<QFileDialog *>()) && save->isVisible());
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->windowTitle(), u"Enregistrer le ticket en PDF"_s);

        const QString path = m_folder.filePath(u"no-printer.pdf"_s);
        save->selectFile(path);
        static_cast<QDialog *>(save)->accept(); // QFileDialog hides it; it is what "Enregistrer" does
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), path);
        QVERIFY(pdfText(path).contains(kitchenOrder().code()));
        // The kitchen's roll.
        QVERIFY(qAbs(pdfPages(path).width - 80 / 25.4 * 72) < 1);
    }

    // At validation the ticket goes straight to the printer the merchant chose, a PDF printer standing in
    // for it here: printed without a dialog when the setting is on and the printer installed, nothing at
    // all when it is off, and a failure said (never hidden) when the printer has gone or refuses the job.
    void printedAtValidation_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("printerRefuses");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("failureSaid");

        const QStringList kitchen{u"Cuisine"_s, u"Bureau"_s};
        QTest::newRow("on") << true << kitchen << false << true << false;
        QTest::newRow("off") << false << kitchen << false << false << false;
        QTest::newRow("printer gone") << true << QStringList{u"Bureau"_s} << false << false << true;
        QTest::newRow("printer refuses") << true << kitchen << true << false << true;
    }

    void printedAtValidation()
    {
        QFETCH(bool, on);
        QFETCH(QStringList, installed);
        QFETCH(bool, printerRefuses);
        QFETCH(bool, printed);
        QFETCH(bool, failureSaid);

        UserPreferences preferences(m_folder.filePath(u"preferences.ini"_s), 41);
        preferences.setTicketPrinter(u"Cuisine"_s);
        preferences.setPrintsTicketAtValidation(on);
        const QString output = m_folder.filePath(printerRefuses ? u"absent/ticket.pdf"_s
                                                                : QString::fromLatin1(QTest::currentDataTag()) +
                                                                      u"-printed.pdf"_s);
        QStringList opened;
        QThread *printingThread = nullptr;
        const TicketPrinters printers{[installed] { return installed; },
                                      [&](const QString &name) {
                                          opened << name;
                                          printingThread = QThread::currentThread();
                                          auto printer = std::make_unique<QPrinter>();
                                          printer->setOutputFormat(QPrinter::PdfFormat);
                                          printer->setOutputFileName(output);
                                          return printer;
                                      }};

        const std::optional<QString> failure =
            QCoro::waitFor(printValidatedTicket(kitchenOrder(), 45, preferences, printers));
        QCOMPARE(failure.has_value(), failureSaid);
        if (!opened.isEmpty())
            QVERIFY(printingThread && printingThread != QThread::currentThread());
        if (failure)
            QCOMPARE(*failure, u"Le ticket de la commande QN-10482 n’a pas pu être imprimé\u00A0: la commande "
                               u"reste validée."_s);
        QCOMPARE(QFile::exists(output), printed);
        QCOMPARE(opened, printed || printerRefuses ? QStringList{u"Cuisine"_s} : QStringList{});
        if (printed) {
            const QString text = pdfText(output);
            QVERIFY2(text.contains(u"QN-10482"_s) && text.contains(u"Préparation 45 minutes"_s), qPrintable(text));
        }
    }

    // A printer that takes its time (a network printer asleep) holds the look-up on the worker: the window's
    // event loop goes on turning meanwhile, and here it is the loop that lets the printer answer.
    void aSlowPrinterHoldsNotTheEventLoop()
    {
        UserPreferences preferences(m_folder.filePath(u"preferences.ini"_s), 41);
        preferences.setTicketPrinter(u"Cuisine"_s);
        preferences.setPrintsTicketAtValidation(true);
        const QString output = m_folder.filePath(u"slow-printer.pdf"_s);
        auto printerAwake = std::make_shared<QSemaphore>();
        const TicketPrinters printers{[printerAwake] {
                                          // Released by the event loop; with the look-up on the UI thread
                                          // it would never be, and the ticket would fail after 10 s.
                                          return printerAwake->tryAcquire(1, 10000) ? QStringList{u"Cuisine"_s}
                                                                                   : QStringList{};
                                      },
                                      [output](const QString &) {
                                          auto printer = std::make_unique<QPrinter>();
                                          printer->setOutputFormat(QPrinter::PdfFormat);
                                          printer->setOutputFileName(output);
                                          return printer;
                                      }};
        QTimer::singleShot(0, this, [printerAwake] { printerAwake->release(); });
        const std::optional<QString> failure =
            QCoro::waitFor(printValidatedTicket(kitchenOrder(), 45, preferences, printers));
        QVERIFY(!failure);
        QVERIFY(QFile::exists(output));
    }

    // The tickets as PNG pages, for a person to look at.
    void screenshots()
    {
        if (QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
            QSKIP("pdftoppm (poppler-utils) renders the pages");
        for (const auto &[paper, name] : {std::pair(TicketPaper::Receipt80mm, u"kitchen_ticket_80mm"_s),
                                          std::pair(TicketPaper::A4, u"kitchen_ticket_a4"_s)}) {
            const QString pdf = testOutputPath(name + u".pdf"_s);
            SelvaneOrder validated = kitchenOrder();
            validated.foodOrderStatus = u"preparing"_s;
            validated.status = u"in_progress"_s;
            QVERIFY(KitchenTicket(validated, 30, kPrintedAt).writePdf(pdf, paper));
            QVERIFY(run(u"pdftoppm"_s,
                        {u"-png"_s, u"-r"_s, u"110"_s, u"-singlefile"_s, pdf, testOutputPath(name)}));
            qInfo("%s", qPrintable(testOutputPath(name + u".png"_s)));
        }
    }
};

QTEST_MAIN(TestKitchenTicket)
#include "tst_kitchen_ticket.moc"
