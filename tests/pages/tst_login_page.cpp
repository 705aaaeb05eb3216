/*
 * Drives the sign-in page through widget lookups, clicks and key presses, then checks what the
 * user would see, what reached the server and what the page handed over. A test queues its
 * scripted replies, fills the form, submits, and waits on the event loop until the page reports a
 * session or an error. Successful sign-ins collect in a record that outlives the page, so a test
 * can still read it once the page is gone. Replies must be queued before the submit that uses
 * them, and delayed replies hold open the window in which the busy state can be observed.
 */
#include "data/selvane_api.h"
#include "pages/login_brand_panel.h"
#include "pages/login_page.h"
#include "pages/selvane_logo.h"
#include "support/scripted_http_server.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/check_tile.h"
#include "widgets/message_banner.h"
#include "widgets/spinner.h"
#include "widgets/text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The token and the profile name are compared literally in signsInAndHandsOverTheRememberChoice,
// so change them together.
const QByteArray kSignedIn = R"({"success":true,"data":{"token":"tok-1","role":"client",
    "profile":{"id":5,"name":"Awa Diop","phone":"+221770000000"}}})";
// Queued with status 401. The message must reach the page's error, its banner and the accessible
// name unchanged.
const QByteArray kRefused = R"({"success":false,"message":"Numéro ou mot de passe incorrect."})";

// What the page handed to the root.
struct Authentications
{
    // One entry per authenticated signal, in order of arrival: the session and the remember flag.
    // Its size is how the tests count completed sign-ins.
    QList<std::pair<SelvaneSession, bool>> calls;
};

// The sign-in page against a real local HTTP server.
struct Fixture
{
    // The order of these members matters: api reads server.baseUrl() while it is being
    // constructed, so server has to come first. Destruction runs the other way, so the page goes
    // before the client and the server.
    ScriptedHttpServer server;
    SelvaneApi api{server.baseUrl()};
    // Shared because the lambda in showPage keeps its own reference to the record. Pages shown one
    // after another by the same fixture append to the same record.
    std::shared_ptr<Authentications> authentications = std::make_shared<Authentications>();
    std::unique_ptr<LoginPage> page;

    explicit Fixture(QSize size = {1280, 720}) { showPage(api, size); }

    // Can be called again to replace the page, for instance with one that uses another client.
    // Widget pointers taken from the previous page dangle afterwards, so look them up again.
    void showPage(const SelvaneApi &from, QSize size = {1280, 720})
    {
        page = std::make_unique<LoginPage>(from);
        // The page is also the context object, so the connection ends with it.
        QObject::connect(page.get(), &LoginPage::authenticated, page.get(),
                         [record = authentications](const SelvaneSession &session, bool remember) {
                             record->calls.append({session, remember});
                         });
        page->resize(size);
        page->show();
        // Keyboard focus needs an active window; enterMovesOnThenSubmitsOnce reads
        // QApplication::focusWidget().
        QApplication::setActiveWindow(page.get());
    }

    // Finds a line edit by its exact accessible name, so the tests don't depend on the order of
    // the fields. Gives null when no name matches, which is why the texts in phone() and
    // password() must equal the page's own.
    QLineEdit *field(const QString &name) const
    {
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            if (edit->accessibleName() == name)
                return edit;
        }
        return nullptr;
    }
    QLineEdit *phone() const { return field(u"Numéro de téléphone"_s); }
    QLineEdit *password() const { return field(u"Mot de passe"_s); }
    // Climbs two parents from the line edit to the TextField that holds the error text. The cast
    // yields null if the nesting inside TextField changes.
    TextField *phoneField() const
    {
        return qobject_cast<TextField *>(phone()->parentWidget()->parentWidget());
    }
    TextField *passwordField() const
    {
        return qobject_cast<TextField *>(password()->parentWidget()->parentWidget());
    }
    // This lookup and the ones below go by type alone and return the first match. A second widget
    // of the same type on the page could make them pick the wrong one.
    ActionButton *signIn() const { return page->findChild<ActionButton *>(); }
    CheckTile *remember() const { return page->findChild<CheckTile *>(); }
    QToolButton *visibility() const { return page->findChild<QToolButton *>(); }
    MessageBanner *errorBox() const { return page->findChild<MessageBanner *>(); }

    // Sets the text directly, without focus or key events. Tests about the keyboard type with
    // keyClicks instead.
    void fill(const QString &phoneText, const QString &passwordText) const
    {
        phone()->setText(phoneText);
        password()->setText(passwordText);
    }

    // Parses the body of the request at this index, counted from 0. Wait until the request has
    // arrived before calling it; a body that is not JSON throws.
    nlohmann::json body(int request) const
    {
        return nlohmann::json::parse(server.requests().at(request).body.toStdString());
    }
};

// Asks the accessibility interface, as a screen reader would, rather than the widget's property.
// Empty when the object has no interface.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Each test builds its own Fixture, so no page, server or record carries over.
class TestLoginPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    // An empty message column means that field must show no error. An empty sentPhone means
    // nothing may be sent at all.
    void validatesOnSubmit_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("phoneMessage");
        QTest::addColumn<QString>("passwordMessage");
        QTest::addColumn<QString>("sentPhone");

        const QString badPhone = u"Saisissez un numéro de téléphone valide."_s;
        const QString noPassword = u"Saisissez votre mot de passe."_s;
        // Spaces don't count towards the length: this is eight digits, one fewer than the accepted
        // 770000000.
        QTest::newRow("8 digits with spaces")
            << u"77 00 00 00"_s << u"secret"_s << badPhone << QString() << QString();
        QTest::newRow("the hint's form, sent as typed")
            << u"+221 77 000 00 00"_s << u"secret"_s << QString() << QString() << u"+221 77 000 00 00"_s;
        QTest::newRow("nine digits together")
            << u"770000000"_s << u"secret"_s << QString() << QString() << u"770000000"_s;
        QTest::newRow("outer spaces trimmed")
            << u"  770000000 "_s << u"secret"_s << QString() << QString() << u"770000000"_s;
        // Nine Arabic-Indic digits, as many as in the accepted rows, so the refusal can come from
        // the script alone.
        QTest::newRow("digits of another script do not count")
            << u"\u0667\u0667\u0660\u0660\u0660\u0660\u0660\u0660\u0660"_s << u"secret"_s << badPhone
            << QString() << QString();
        QTest::newRow("empty password")
            << u"770000000"_s << QString() << QString() << noPassword << QString();
        // Unlike the phone number, the password is not trimmed: the body must carry the single
        // space.
        QTest::newRow("one space is a password")
            << u"770000000"_s << u" "_s << QString() << QString() << u"770000000"_s;
        // Both fields are checked in one submit; the first failure must not hide the second.
        QTest::newRow("both wrong") << u"12"_s << QString() << badPhone << noPassword << QString();
    }

    void validatesOnSubmit()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, phoneMessage);
        QFETCH(QString, passwordMessage);
        QFETCH(QString, sentPhone);
        Fixture f;
        // Queued even for rows that expect no request, so one sent by mistake would still get an
        // ordinary answer.
        f.server.enqueue(ScriptedHttpReply::json(200, kSignedIn));
        f.fill(phone, password);
        QVERIFY(f.phoneField()->errorText().isEmpty()); // not checked while typing

        f.page->submit();
        QCOMPARE(f.phoneField()->errorText(), phoneMessage);
        QCOMPARE(f.passwordField()->errorText(), passwordMessage);
        if (sentPhone.isEmpty()) {
            QVERIFY(!f.page->isBusy());
            // Gives a request sent by mistake time to reach the server before the count is read.
            QTest::qWait(50);
            QCOMPARE(f.server.requests().size(), 0);
            return;
        }
        // Once the session has been handed over the request has been received, so body(0) can be
        // read.
        QTRY_COMPARE(f.authentications->calls.size(), 1);
        QCOMPARE(QString::fromStdString(f.body(0)["phone"].get<std::string>()), sentPhone);
        QCOMPARE(QString::fromStdString(f.body(0)["password"].get<std::string>()), password);
    }

    void signsInAndHandsOverTheRememberChoice_data()
    {
        QTest::addColumn<QString>("tick"); // how "Se souvenir de moi" is ticked; empty: it is not
        QTest::newRow("remembered") << u"click"_s;
        QTest::newRow("remembered, ticked by a screen reader") << u"accessible toggle"_s;
        QTest::newRow("not remembered") << QString();
    }

    void signsInAndHandsOverTheRememberChoice()
    {
        QFETCH(QString, tick);
        const bool remember = !tick.isEmpty();
        Fixture f;
        f.server.enqueue(ScriptedHttpReply::json(200, kSignedIn));
        f.fill(u"+221 77 000 00 00"_s, u"secret"_s);
        // The click lands 5 px from the right edge: on a tile 300 px wide, at x = 295. It proves
        // that the label toggles the tile as well as the box.
        if (tick == u"click")
            QTest::mouseClick(f.remember(), Qt::LeftButton, {},
                              QPoint(f.remember()->width() - 5, 5)); // on its text
        else if (remember)
            QAccessible::queryAccessibleInterface(f.remember())
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::toggleAction());
        // Checked before signing in, so a failed toggle is told apart from a flag lost on the way
        // to the signal.
        QCOMPARE(f.page->rememberMe(), remember);

        QTest::mouseClick(f.signIn(), Qt::LeftButton);
        QTRY_COMPARE(f.authentications->calls.size(), 1);
        QCOMPARE(f.authentications->calls[0].first.token, u"tok-1"_s);
        QCOMPARE(f.authentications->calls[0].first.profile.name, u"Awa Diop"_s);
        QCOMPARE(f.authentications->calls[0].second, remember);
        // The root replaces the page: nothing can be sent twice meanwhile.
        QVERIFY(f.page->isBusy());
        QVERIFY(!f.page->error());
    }

    // Busy while the request runs; a refusal gives the form back.
    void busyWhileTheRequestRuns()
    {
        Fixture f;
        auto slow = ScriptedHttpReply::json(401, kRefused);
        // Long enough for the checks after submit() to run before the refusal arrives.
        slow.delay = 400ms;
        f.server.enqueue(slow);
        f.fill(u"770000000"_s, u"secret"_s);
        f.page->submit();

        QVERIFY(f.page->isBusy());
        QVERIFY(!f.phone()->isEnabled());
        QVERIFY(!f.password()->isEnabled());
        QVERIFY(!f.remember()->isEnabled());
        QVERIFY(!f.signIn()->isEnabled());
        QVERIFY(f.signIn()->findChild<Spinner *>()->isVisible());
        QCOMPARE(accessibleName(f.signIn()), u"Se connecter"_s);
        QVERIFY(f.visibility()->isEnabled()); // always active
        QTest::mouseClick(f.visibility(), Qt::LeftButton);
        QVERIFY(!f.page->isPasswordObscured());

        // Polls while running the event loop, which is what lets the delayed reply come in.
        QTRY_VERIFY(!f.page->isBusy());
        QVERIFY(f.phone()->isEnabled());
        QVERIFY(f.signIn()->isEnabled());
        QVERIFY(!f.signIn()->findChild<Spinner *>()->isVisible());
    }

    void enterMovesOnThenSubmitsOnce()
    {
        Fixture f;
        auto slow = ScriptedHttpReply::json(200, kSignedIn);
        slow.delay = 200ms;
        f.server.enqueue(slow);
        // Focus arrives through the event loop, hence the polling form.
        QTRY_COMPARE(QApplication::focusWidget(), f.phone()); // focused when the page opens
        QTest::keyClicks(f.phone(), u"770000000"_s);
        QTest::keyClick(f.phone(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.password());
        QTest::keyClicks(f.password(), u"secret"_s);
        QTest::keyClick(f.password(), Qt::Key_Return);
        // The second Return falls within the 200 ms delay, while the first request is still open,
        // and must not start another.
        QTest::keyClick(f.password(), Qt::Key_Return);
        QTRY_COMPARE(f.authentications->calls.size(), 1);
        // A duplicate request could arrive after the first sign-in completes, so wait a little
        // before counting.
        QTest::qWait(100);
        QCOMPARE(f.server.requests().size(), 1);
    }

    void refusalShowsTheBackendMessageUntilTheNextAttempt()
    {
        Fixture f;
        f.server.enqueue(ScriptedHttpReply::json(401, kRefused));
        auto slow = ScriptedHttpReply::json(200, kSignedIn);
        // Keeps the second attempt running long enough to see that the banner is hidden.
        slow.delay = 300ms;
        f.server.enqueue(slow);
        f.fill(u"770000000"_s, u"wrong"_s);

        // The spy has to exist before submit(), or it would miss the announcement.
        QSignalSpy announcements(f.errorBox(), &MessageBanner::announced);
        f.page->submit();
        QTRY_VERIFY(f.page->error().has_value());
        QCOMPARE(*f.page->error(), u"Numéro ou mot de passe incorrect."_s);
        QVERIFY(f.errorBox()->isVisible());
        QCOMPARE(f.errorBox()->text(), u"Numéro ou mot de passe incorrect."_s);
        QCOMPARE(announcements.size(), 1);
        QCOMPARE(announcements.at(0).at(0).toString(), u"Numéro ou mot de passe incorrect."_s);
        QCOMPARE(accessibleName(f.errorBox()), u"Numéro ou mot de passe incorrect."_s);
        QVERIFY(!f.page->isBusy());
        QVERIFY(f.authentications->calls.isEmpty());

        f.password()->setText(u"secret"_s);
        f.page->submit();
        QVERIFY(!f.errorBox()->isVisible()); // hidden while the new attempt runs
        QTRY_COMPARE(f.authentications->calls.size(), 1);
        QVERIFY(!f.errorBox()->isVisible());
    }

    void otherFailuresShowTheirText_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("message");
        QTest::newRow("no connection: the client's message")
            << true << u"Connexion impossible. Vérifiez votre accès Internet."_s;
        QTest::newRow("an unreadable answer: the client's message")
            << false << u"Réponse serveur illisible."_s;
    }

    // With serverDown the fixture's first page is replaced by one whose client gets its
    // connections refused. fill() must come after that, since it writes to the current page. The
    // other row answers 200 with a body that is not JSON.
    void otherFailuresShowTheirText()
    {
        QFETCH(bool, serverDown);
        QFETCH(QString, message);
        Fixture f;
        const SelvaneApi refusing(ScriptedHttpServer::refusingBaseUrl());
        if (serverDown)
            f.showPage(refusing);
        else
            f.server.enqueue(ScriptedHttpReply::json(200, "<html>Bad gateway</html>"));
        f.fill(u"770000000"_s, u"secret"_s);
        f.page->submit();
        // Allows 15 seconds instead of the macro's default five.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->error().has_value(), 15000);
        QCOMPARE(*f.page->error(), message);
        QVERIFY(!f.page->isBusy());
        QVERIFY(f.authentications->calls.isEmpty());
    }

    void pageGoneBeforeTheReply()
    {
        Fixture f;
        auto slow = ScriptedHttpReply::json(200, kSignedIn);
        slow.delay = 200ms;
        f.server.enqueue(slow);
        f.fill(u"770000000"_s, u"secret"_s);
        f.page->submit();
        // The page is destroyed only once the request is at the server, so a reply is really
        // pending.
        QTRY_COMPARE(f.server.requests().size(), 1);
        f.page.reset();
        // Outlasts the 200 ms delay, so the reply falls due with the event loop running and no
        // page left.
        QTest::qWait(400);
        QVERIFY(f.authentications->calls.isEmpty());
    }

    void passwordVisibilityToggles()
    {
        Fixture f;
        QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
        // The tooltip and the accessible name tell what the next click will do, not the current
        // state.
        QCOMPARE(f.visibility()->toolTip(), u"Afficher le mot de passe"_s);
        QCOMPARE(accessibleName(f.visibility()), u"Afficher le mot de passe"_s);
        QTest::mouseClick(f.visibility(), Qt::LeftButton);
        QCOMPARE(f.password()->echoMode(), QLineEdit::Normal);
        QCOMPARE(f.visibility()->toolTip(), u"Masquer le mot de passe"_s);
        QCOMPARE(accessibleName(f.visibility()), u"Masquer le mot de passe"_s);
        QTest::mouseClick(f.visibility(), Qt::LeftButton);
        QVERIFY(f.page->isPasswordObscured());
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("939: form alone, light logo on top") << 939 << false;
        QTest::newRow("940: brand panel beside the form") << 940 << true;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Fixture f(QSize(width, 720));
        // findChild also returns hidden widgets, so the pointer is valid in the narrow layout too.
        auto *brand = f.page->findChild<LoginBrandPanel *>();
        QCOMPARE(brand->isVisible(), wide);
        QList<SelvaneLogo *> visibleLogos;
        for (SelvaneLogo *logo : f.page->findChildren<SelvaneLogo *>()) {
            if (logo->isVisible())
                visibleLogos << logo;
        }
        // Exactly one logo shows in either layout, and it is the variant for dark backgrounds only
        // beside the form.
        QCOMPARE(visibleLogos.size(), 1);
        QCOMPARE(visibleLogos[0]->isOnDark(), wide);
        QCOMPARE(accessibleName(visibleLogos[0]), u"Selvane par Quenordis"_s);
        // The tolerance of 9 allows for rounding to whole pixels. At 940 the expression becomes |9
        // × brand − 4700|: 522 gives 2 and 523 gives 7, while 521 gives 11 and fails.
        if (wide) {
            // Brand panel and form share the width 5 to 4.
            QTRY_VERIFY(qAbs(brand->width() * 4 - (width - brand->width()) * 5) <= 9);
        }

        // Crosses the threshold the other way on the same page, so the layout must also switch
        // after it was first shown.
        f.page->resize(wide ? 939 : 940, 720);
        QCOMPARE(brand->isVisible(), !wide);
    }

    void controlsAreNamedForAccessibility()
    {
        Fixture f;
        QAccessibleInterface *remember = QAccessible::queryAccessibleInterface(f.remember());
        QCOMPARE(remember->role(), QAccessible::CheckBox);
        QCOMPARE(remember->text(QAccessible::Name), u"Se souvenir de moi"_s);
        QCOMPARE(remember->text(QAccessible::Description), u"Rester connecté sur cet ordinateur sécurisé."_s);
        QCOMPARE(accessibleName(f.phone()), u"Numéro de téléphone"_s);
        QCOMPARE(accessibleName(f.password()), u"Mot de passe"_s);
        QCOMPARE(accessibleName(f.signIn()), u"Se connecter"_s);
        QCOMPARE(f.phone()->placeholderText(), u"+221 77 000 00 00"_s);
        QCOMPARE(f.password()->placeholderText(), u"Votre mot de passe"_s);

        // Both fields are still empty here, so the phone check fails and its message becomes the
        // accessible description.
        f.page->submit(); // the field messages describe their fields
        QCOMPARE(QAccessible::queryAccessibleInterface(f.phone())->text(QAccessible::Description),
                 u"Saisissez un numéro de téléphone valide."_s);
    }
};

QTEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
