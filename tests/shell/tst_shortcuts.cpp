// Keyboard-first work: the shell's shortcuts and those of a pending order's dialog, and the tooltips that
// tell them.

#include "support/backend_requests.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"

#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/shell/top_bar.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/overlay_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The four data sets, and the orders waiting for validation looked up beside the announcing dashboard.
constexpr int kStartRequests = 5;
const QString kValidate = u"client_validate_food_order"_s;

SelvaneOrder pendingOrder(qint64 id)
{
    SelvaneOrder result;
    result.id = id;
    result.foodSelvaneId = 41;
    result.selvaneName = u"Chez Fatou"_s;
    result.foodOrderStatus = u"pending_validation"_s;
    result.status = u"pending"_s;
    result.customerName = u"Mariama Ba"_s;
    result.foodOrderAmount = 7500;
    return result;
}

} // namespace

class TestShortcuts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<SelvaneApi> m_api;
    ScriptedDesktopHost m_host;
    SelvaneWindowController m_windowController{&m_host};
    std::unique_ptr<SelvaneOrderAlert> m_alert;
    std::unique_ptr<SelvaneShell> m_shell;

    void startShell(int width = 1280)
    {
        m_shell = std::make_unique<SelvaneShell>(*m_api, SelvaneSession{u"token-fatou"_s, {}}, nullptr,
                                                 m_alert.get(), m_windowController);
        m_shell->resize(width, 720);
        m_shell->show();
        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
        QTRY_COMPARE(m_server->requests().size(), kStartRequests);
    }

    // Presses the keys where the focus is, as a person at the keyboard would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : m_shell.get(), key, modifiers);
    }

    qsizetype validations() const { return backendOperations(*m_server, 0).count(kValidate); }

    OrderDetailsDialog *openPendingDialog()
    {
        m_shell->announcePendingOrder({pendingOrder(60)});
        if (!QTest::qWaitFor([this] { return m_shell->orderDialog() && m_shell->orderDialog()->isVisible(); },
                             5000))
            return nullptr;
        return m_shell->orderDialog();
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_api = std::make_unique<SelvaneApi>(m_server->baseUrl());
        m_alert = std::make_unique<SelvaneOrderAlert>(scriptedAlertAudio());
    }

    void cleanup()
    {
        m_shell.reset();
        QTest::qWait(50);
        m_alert.reset();
        m_api.reset();
        m_server.reset();
    }

    void ctrlDigitsSwitchPages_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<PortalState::Page>("page");
        QTest::newRow("Ctrl+1") << 1 << PortalState::Page::Dashboard;
        QTest::newRow("Ctrl+2") << 2 << PortalState::Page::Orders;
        QTest::newRow("Ctrl+3") << 3 << PortalState::Page::Finances;
        QTest::newRow("Ctrl+4") << 4 << PortalState::Page::Establishments;
    }

    void ctrlDigitsSwitchPages()
    {
        QFETCH(int, digit);
        QFETCH(PortalState::Page, page);
        startShell();
        m_shell->selectPage(PortalState::Page::Profile);
        press(Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        QCOMPARE(m_shell->state()->page(), page);
        QCOMPARE(m_shell->sidebar()->selectedIndex(), int(page));
        // A page switch reloads nothing.
        QTest::qWait(100);
        QCOMPARE(m_server->requests().size(), kStartRequests);
        // Its tooltip tells the shortcut.
        const SidebarItem *item = m_shell->sidebar()->items().at(int(page));
        QCOMPARE(item->toolTip(), item->item().label + u" (Ctrl+"_s + QString::number(digit) + u")"_s);
    }

    // F5 reloads the data of the page on screen, and only that.
    void f5RefreshesTheCurrentPage_data()
    {
        QTest::addColumn<PortalState::Page>("page");
        QTest::addColumn<QStringList>("operations");
        QTest::newRow("dashboard") << PortalState::Page::Dashboard
                                   << QStringList{u"selvane_portal_dashboard"_s, u"selvane_portal_orders"_s};
        QTest::newRow("orders") << PortalState::Page::Orders << QStringList{u"selvane_portal_orders"_s};
        QTest::newRow("finances") << PortalState::Page::Finances << QStringList{u"selvane_portal_finances"_s};
        QTest::newRow("establishments")
            << PortalState::Page::Establishments << QStringList{u"selvane_portal_establishments"_s};
    }

    void f5RefreshesTheCurrentPage()
    {
        QFETCH(PortalState::Page, page);
        QFETCH(QStringList, operations);
        startShell();
        m_shell->selectPage(page);
        press(Qt::Key_F5);
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + operations.size());
        QStringList sent = backendOperations(*m_server, kStartRequests);
        sent.sort();
        QCOMPARE(sent, operations);
        QCOMPARE(m_shell->topBar()->refreshButton()->toolTip(), u"Actualiser les données (F5)"_s);
    }

    // Ctrl+F reaches the search from anywhere; Escape empties it, which lists all orders again.
    void ctrlFFocusesTheSearchAndEscapeClearsIt()
    {
        startShell();
        m_shell->sidebar()->items().at(2)->setFocus();
        press(Qt::Key_F, Qt::ControlModifier);
        QLineEdit *search = m_shell->topBar()->searchField();
        QTRY_VERIFY(search->hasFocus());
        QVERIFY(search->toolTip().contains(u"Ctrl+F"_s));
        QVERIFY(search->toolTip().contains(u"Échap"_s));

        QTest::keyClicks(search, u"18240"_s);
        QTRY_COMPARE(m_shell->state()->page(), PortalState::Page::Orders);
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + 1);
        QCOMPARE(m_shell->state()->orderQuery(), u"18240"_s);

        // Ctrl+F again selects what is there, so typing replaces it.
        m_shell->sidebar()->items().at(0)->setFocus();
        press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search->hasFocus());
        QCOMPARE(search->selectedText(), u"18240"_s);

        press(Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QCOMPARE(m_shell->state()->orderQuery(), QString());
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + 2);
        QCOMPARE(
            QString::fromStdString(backendBodies(*m_server, u"selvane_portal_orders"_s, kStartRequests + 1)
                                       .last()["query"]
                                       .get<std::string>()),
            QString());
    }

    // The compact bar has no search field: Ctrl+F does nothing there.
    void ctrlFWithoutASearchField()
    {
        startShell(800);
        QVERIFY(!m_shell->topBar()->searchField());
        press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Dashboard);
    }

    // While a dialog covers the window, the shell's shortcuts rest: nothing changes or reloads behind it.
    void shortcutsRestBehindADialog()
    {
        startShell();
        QVERIFY(openPendingDialog());
        const qsizetype before = m_server->requests().size();
        press(Qt::Key_2, Qt::ControlModifier);
        press(Qt::Key_F5);
        press(Qt::Key_F, Qt::ControlModifier);
        QTest::qWait(200);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Dashboard);
        QCOMPARE(m_server->requests().size(), before);
        QVERIFY(OverlayDialog::of(QApplication::focusWidget()));
    }

    // In a pending order's dialog the arrows choose the preparation time from anywhere in it, Ctrl+Enter
    // validates with it, and Enter alone never validates, wherever the focus is.
    void arrowsChooseTheTimeAndOnlyCtrlEnterValidates()
    {
        startShell();
        OrderDetailsDialog *dialog = openPendingDialog();
        QVERIFY(dialog);
        auto *selector = dialog->findChild<QComboBox *>(u"preparationSelector"_s);
        auto *validate = dialog->findChild<ActionButton *>(u"validateButton"_s);
        QVERIFY(selector && validate);
        QCOMPARE(validate->toolTip(), u"Valider la commande (Ctrl+Entrée)"_s);
        QVERIFY(selector->toolTip().contains(u"flèches"_s));

        // Right as it opens, wherever the overlay put the focus, the arrows work.
        press(Qt::Key_Down);
        QCOMPARE(dialog->preparationMinutes(), 45);
        press(Qt::Key_Up);
        QCOMPARE(dialog->preparationMinutes(), 30);

        // Enter and Return on every control of the dialog: nothing is sent.
        const QList<QWidget *> focusable = {selector, validate, dialog->findChild<QWidget *>(u"closeIcon"_s),
                                            dialog->ticketButton()};
        for (QWidget *widget : focusable) {
            QVERIFY(widget);
            widget->setFocus(Qt::TabFocusReason);
            QVERIFY(widget->hasFocus());
            press(Qt::Key_Return);
            press(Qt::Key_Enter, Qt::KeypadModifier);
            // A menu opened by a button would take the keys from here on.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
        QTest::qWait(300);
        QCOMPARE(validations(), 0);
        QVERIFY(m_shell->isDialogOpen());

        // The arrows, with the focus on the validate button: 30 → 45 → 60, then back down to 10 and no
        // further.
        validate->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        QCOMPARE(dialog->preparationMinutes(), 45);
        press(Qt::Key_Down);
        QCOMPARE(dialog->preparationMinutes(), 60);
        QCOMPARE(selector->currentText(), u"60 minutes"_s);
        for (int i = 0; i < 8; ++i)
            press(Qt::Key_Up);
        QCOMPARE(dialog->preparationMinutes(), 10);
        press(Qt::Key_Down);
        QCOMPARE(dialog->preparationMinutes(), 15);
        QCOMPARE(validations(), 0);

        // Ctrl+Enter validates once with the time chosen; pressing it again while it runs sends nothing more.
        selector->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return, Qt::ControlModifier);
        press(Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(validations(), 1);
        const auto body = backendBodies(*m_server, kValidate, 0).first();
        QCOMPARE(body["preparation_minutes"].get<int>(), 15);
        QCOMPARE(body["delivery_id"].get<qint64>(), 60);
        QTest::qWait(200);
        QCOMPARE(validations(), 1);
    }

    // An order that needs no validation has no keys to validate with.
    void noValidationKeysWithoutAValidation()
    {
        startShell();
        SelvaneOrder delivered = pendingOrder(61);
        delivered.foodOrderStatus = u"delivered"_s;
        delivered.status = u"delivered"_s;
        m_shell->showOrderDetails(delivered);
        QTRY_VERIFY(m_shell->orderDialog() && m_shell->orderDialog()->isVisible());
        m_shell->orderDialog()->findChild<QWidget *>(u"closeButton"_s)->setFocus();
        press(Qt::Key_Return, Qt::ControlModifier);
        press(Qt::Key_Down);
        QTest::qWait(200);
        QCOMPARE(validations(), 0);
        QVERIFY(m_shell->isDialogOpen());
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
