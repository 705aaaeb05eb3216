#include "harness/widget_lookup.h"
#include "support/sandbox_portal.h"

#include "host_tray.h"
#include "host_program.h"
#include "host_window.h"
#include "pages/finances/finance_row.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/top_bar.h"
#include "data/audio_output_check.h"
#include "data/selvane_order_alert.h"
#include "portal/order_arrival_watch.h"
#include "portal/pending_order_count.h"
#include "widgets/async_page.h"
#include "widgets/overlay_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What a widget says: its text, tooltip, accessible name and description, placeholder, choices, actions.
QStringList textsOf(const QWidget *widget)
{
    QStringList texts{widget->toolTip(), widget->accessibleName(), widget->accessibleDescription(),
                      widget->windowTitle()};
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts << (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText
                      ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                      : label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        texts << field->placeholderText();
    if (const auto *choices = qobject_cast<const QComboBox *>(widget))
        for (int i = 0; i < choices->count(); ++i)
            texts << choices->itemText(i);
    for (const QAction *action : widget->actions())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

// What breaks French typography in `text`: a typewriter apostrophe between letters; ; ! ? » without
// the narrow no-break space before them, « without it after; : after a letter or a plain space.
QStringList faultsIn(const QString &text)
{
    static const QList<std::pair<QRegularExpression, QString>> rules = {
        {QRegularExpression(u"\\p{L}'\\p{L}"_s), u"typewriter apostrophe"_s},
        {QRegularExpression(u"[^\\x{202F}][;!?»]"_s), u"no narrow no-break space before ; ! ? »"_s},
        {QRegularExpression(u"«[^\\x{202F}]"_s), u"no narrow no-break space after «"_s},
        {QRegularExpression(u"[\\p{L} ]:(?!//)"_s), u"no no-break space before :"_s},
    };
    QStringList faults;
    for (const auto &[pattern, fault] : rules)
        if (pattern.match(text).hasMatch())
            faults << fault;
    return faults;
}

OverlayDialog *openOverlay()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<OverlayDialog *>(widget);
        if (dialog && !dialog->isClosed() && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Every text the program shows a merchant, on every page at the window's usual sizes, in the alert, the
// dialogs and menus, the bottom messages, and what the host shows (title, tray, notifications), follows
// French typography.
class TestFrenchTypography : public QObject, private SandboxPortal
{
    Q_OBJECT

private:
    // Each text once, with where it was seen first.
    QHash<QString, QString> m_seen;

    void collect(const QString &where, const QStringList &texts)
    {
        for (const QString &text : texts)
            if (!m_seen.contains(text))
                m_seen.insert(text, where);
    }

    // Every widget of the program that exists now.
    void collectWidgets(const QString &where)
    {
        for (const QWidget *widget : QApplication::allWidgets())
            collect(where, textsOf(widget));
    }

    bool loaded() const
    {
        return QTest::qWaitFor(
            [this] {
                auto *page = qobject_cast<AsyncPage *>(shell()->currentPage());
                const PendingResultState *result = shell()->state()->resultOfPage(shell()->state()->page());
                return (!result || result->status() != PendingResultState::Status::Loading) && (!page || page->currentView());
            },
            20000);
    }

private Q_SLOTS:
    void init() { host = std::make_unique<ScriptedDesktopHost>(); }

    void everyTextFollowsFrenchTypography()
    {
        host->setKeepAwakeRefusal(u"refusé par le système"_s);
        QVERIFY(startSignedIn(1));
        connect(SnackbarHost::of(shell()), &SnackbarHost::announced, this,
                [this](const QString &text) { collect(u"bottom message"_s, {text}); });

        // The alert of the waiting order, then validated.
        QTRY_VERIFY_WITH_TIMEOUT(shell()->orderDialog() && shell()->orderDialog()->isVisible(), 20000);
        collectWidgets(u"alert"_s);
        shell()->orderDialog()->validateOrder();
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->orderDialog(), 20000);

        for (const QSize size : {QSize(1280, 720), QSize(900, 700), QSize(800, 560)}) {
            app->resize(size);
            for (const PortalState::Page page :
                 {PortalState::Page::Dashboard, PortalState::Page::Orders, PortalState::Page::Finances,
                  PortalState::Page::Establishments, PortalState::Page::Profile}) {
                shell()->selectPage(page);
                QVERIFY(loaded());
                QTest::qWait(50);
                collectWidgets(u"%1 at %2x%3"_s.arg(QVariant::fromValue(page).toString())
                                   .arg(size.width())
                                   .arg(size.height()));
            }
        }

        // A movement's and a cash-out's details, the details of an order from the list, the profile menu.
        shell()->selectPage(PortalState::Page::Finances);
        QVERIFY(loaded());
        auto *movement = shell()->currentPage()->findChild<MovementRow *>();
        QVERIFY(movement);
        movement->click();
        QTRY_VERIFY(openOverlay());
        collectWidgets(u"movement details"_s);
        openOverlay()->done();
        auto *cashout = shell()->currentPage()->findChild<CashoutRow *>();
        QVERIFY(cashout);
        QTRY_VERIFY(!openOverlay());
        cashout->click();
        QTRY_VERIFY(openOverlay());
        collectWidgets(u"cash-out details"_s);
        openOverlay()->done();
        QTRY_VERIFY(!openOverlay());
        shell()->state()->refreshCurrentPage();
        shell()->topBar()->openProfileMenu();
        QTRY_VERIFY(shell()->topBar()->profileMenu());
        collectWidgets(u"profile menu"_s);
        shell()->topBar()->profileMenu()->close();

        // What the host is told to show, and what it says of its own.
        for (const ScriptedDesktopHost::Notification &notification : host->notifications())
            collect(u"notification"_s, {notification.title, notification.text});
        for (const int count : {1, 2})
            for (const std::chrono::seconds age : {0s, 30s, 360s, 4500s, 176400s})
                collect(u"window title"_s, {pendingOrdersText(count), oldestWaitingText(count, age)});
        collect(u"host"_s, {HostTray::kToolTip, HostTray::kOpenText, HostTray::kQuitText,
                            HostWindow::kStillRunningMessage, kUnguardedNotice});
        // What the alert and the watch of arriving orders say when things go wrong.
        collect(u"alert troubles"_s, {SelvaneOrderAlert::kRingtoneFailedText, SelvaneOrderAlert::kNoOutputText,
                                      OrderArrivalWatch::kCutOffText, OrderArrivalWatch::kCutOffNotice,
                                      AudioOutputCheck::kNoOutputWarning});

        // Signed out: the sign-in page.
        Q_EMIT shell()->topBar()->logoutRequested();
        QTRY_VERIFY(app->screen() == SelvaneApp::Screen::SignIn);
        collectWidgets(u"sign-in"_s);
        collect(u"orders stopped"_s, host->ordersStoppedTexts());

        QStringList faults;
        for (auto seen = m_seen.cbegin(); seen != m_seen.cend(); ++seen)
            for (const QString &fault : faultsIn(seen.key()))
                faults << u"%1 (%2): \"%3\""_s.arg(fault, seen.value(), seen.key());
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The walk saw the pages, not an empty window.
        QVERIFY2(m_seen.size() > 300, qPrintable(QString::number(m_seen.size())));
        for (const QString &expected : {u"Chaque minute"_s, u"Toutes les 3 minutes"_s, u"Toutes les 10 minutes"_s,
                                        u"Nouvelle commande à valider"_s, u"Pilotage financier"_s, u"Se connecter"_s})
            QVERIFY2(m_seen.contains(expected), qPrintable(expected));
        QVERIFY(stop());
    }

    // The rules themselves.
    void faults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("faults");
        QTest::newRow("curly apostrophe") << u"Garder l’ordinateur éveillé"_s << 0;
        QTest::newRow("typewriter apostrophe") << u"Garder l'ordinateur éveillé"_s << 1;
        QTest::newRow("apostrophe not between letters") << u"'=HYPERLINK"_s << 0;
        QTest::newRow("narrow space before ?") << u"Se déconnecter\u202F?"_s << 0;
        QTest::newRow("plain space before ?") << u"Se déconnecter ?"_s << 1;
        QTest::newRow("nothing before !") << u"Bienvenue!"_s << 1;
        QTest::newRow("guillemets") << u"« Tester l’alerte »"_s << 2;
        QTest::newRow("guillemets spaced") << u"«\u202FTester l’alerte\u202F»"_s << 0;
        QTest::newRow("no-break space before :") << u"Erreur\u00A0: absent"_s << 0;
        QTest::newRow("plain space before :") << u"Erreur : absent"_s << 1;
        QTest::newRow("time of day") << u"7 mars 2025, 09:05"_s << 0;
        QTest::newRow("address") << u"http://127.0.0.1:8787"_s << 0;
    }
    void faults()
    {
        QFETCH(QString, text);
        QFETCH(int, faults);
        QCOMPARE(faultsIn(text).size(), faults);
    }
};

QTEST_MAIN(TestFrenchTypography)
#include "tst_french_typography.moc"
