/*
 * Drives the profile page and its form from a click or key press through to the request body, the
 * bottom message and the state of the fields, with a scripted local HTTP server and a scripted
 * desktop host in place of the real ones. The form tests share a fixture that wires page, session
 * and server together; a reply has to be queued before the action that consumes it. The keep-awake
 * tests build the page directly on the scripted host, since no save takes part. The last test
 * passes a draft between two forms without showing a window.
 */
#include "support/account_fixtures.h"
#include "support/backend_requests.h"
#include "support/portal_requests.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"

#include "data/selvane_api.h"
#include "data/user_preferences.h"
#include "pages/profile/keep_awake_card.h"
#include "pages/profile/profile_form.h"
#include "pages/profile/profile_page.h"
#include "pages/profile/startup_setting_card.h"
#include "platform/keep_awake_setting.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/profile_avatar.h"
#include "widgets/snackbar_host.h"
#include "widgets/text_field.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Given to backendBodies to pick the profile saves out of what the server received.
const QString kUpdate = u"user_update_profile"_s;
// The same user comes back whatever a test has typed, so tests look at the request, not at this
// reply, to learn what was saved.
const QByteArray kSaved = R"({"success":true,"data":{"user":{"id":3109,"name":"Awa Koné"}}})";
// Used with several status codes, so that where rows differ by status alone, the status must
// decide the outcome.
const QByteArray kRefused =
    R"({"success":false,"message":"Saisissez une adresse e-mail valide.","reason":"invalid_email"})";

// The profile page inside a frame with its bottom messages, against a real local HTTP server.
struct Fixture
{
    // The order of the members matters. Each is built from those above it: the requests need the
    // server's address, the controller needs the host, the preferences need the folder.
    // Destruction runs the other way, so the frame takes the page and the message area down while
    // the objects they use still exist.
    ScriptedHttpServer server;
    PortalRequests requests;
    ScriptedDesktopHost host;
    SelvaneWindowController controller{&host};
    QTemporaryDir preferencesFolder;
    UserPreferences preferences{preferencesFolder.filePath(u"preferences.ini"_s), 3109};
    std::unique_ptr<QWidget> frame = std::make_unique<QWidget>();
    // Owned by the frame through its parent; this pointer is only for reading the messages.
    SnackbarHost *messages = new SnackbarHost(frame.get());
    // Turns null by itself when the page is deleted, which one test does in the middle of a save.
    QPointer<ProfilePage> page;

    // An empty `baseUrl` means the scripted server above. A test passes another address to reach a
    // peer that fails in its own way. The token is what the Authorization header must carry later.
    explicit Fixture(const SelvaneProfile &profile = fixtures::profile(), const QString &baseUrl = {})
        : requests(baseUrl.isEmpty() ? server.baseUrl() : baseUrl, u"tok-awa"_s)
    {
        // Made without a parent; adding it to the layout below gives it to the frame, which then
        // owns it.
        page = new ProfilePage(
            profile,
            [this](QString name, QString email, QString zone) {
                // The function reaches the session through `this`, so the fixture has to stay at
                // the address where it was built.
                return requests.state.saveProfile(name, email, zone);
            },
            controller, preferences, {});
        auto *layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        frame->resize(1000, 900);
    }

    // Waits for an active window and not just an exposed one, because hasFocus() is true only
    // inside the active window. The result is returned so that the test's own QVERIFY can stop the
    // test.
    bool show()
    {
        frame->show();
        QApplication::setActiveWindow(frame.get());
        return QTest::qWaitForWindowActive(frame.get());
    }

    // Null once the page is gone. The three field accessors below do not check for that, so they
    // may be used only while the page lives.
    ProfileForm *form() const { return page ? page->form() : nullptr; }
    QLineEdit *name() const { return form()->nameField()->lineEdit(); }
    QLineEdit *email() const { return form()->emailField()->lineEdit(); }
    QLineEdit *zone() const { return form()->zoneField()->lineEdit(); }

    // Replaces each text whole, without key events, so strings with line breaks or control
    // characters reach the fields as they are.
    void type(const QString &newName, const QString &newEmail, const QString &newZone) const
    {
        name()->setText(newName);
        email()->setText(newEmail);
        zone()->setText(newZone);
    }

    QList<nlohmann::ordered_json> sent() const { return backendBodies(server, kUpdate); }
};

QStringList visibleLabelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        // Hidden labels are left out, so a text found in the list is one shown on screen and not
        // one merely present in the tree.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

// The profile page: its form's checks, the save with its outcomes, and the launch-at-startup card.
class TestProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void page()
    {
        Fixture f;
        QVERIFY(f.show());
        QCOMPARE(f.name()->text(), u"Awa Koné"_s);
        QCOMPARE(f.email()->text(), u"awa.kone@tantie-awa.ci"_s);
        QCOMPARE(f.zone()->text(), u"Abidjan · Plateau"_s);
        const QStringList texts = visibleLabelTexts(f.page);
        for (const QString &text :
             {u"PARAMÈTRES"_s, u"Mon profil"_s,
              u"Les modifications sont enregistrées directement dans votre compte Quenordis."_s,
              u"Nom complet"_s, u"Adresse e-mail"_s, u"Zone principale"_s, u"Lancer Selvane au démarrage"_s})
            QVERIFY2(texts.contains(text), qPrintable(text));
        QCOMPARE(f.form()->saveButton()->text(), u"Enregistrer"_s);
        // The button may grow with its text or font but must keep a minimum size of 140 by 48.
        QVERIFY(f.form()->saveButton()->width() >= 140 && f.form()->saveButton()->height() >= 48);
        // The card has read the host's state.
        QCOMPARE(f.page->startupCard()->statusText(),
                 u"Désactivé — Selvane devra être ouvert manuellement."_s);
        // Opening the page must not save anything by itself.
        QVERIFY(f.sent().isEmpty());
    }

    void header_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initials");
        // Initials come from the first letters of the words: "Awa Koné" gives "AK". Without a name
        // the title falls back to the phone number, and the avatar shows "P" instead of a digit or
        // a plus sign. The markup name has no space, so it counts as one word and gives its first
        // character, "<".
        QTest::newRow("a name") << u"Awa Koné"_s << u"Awa Koné"_s << u"AK"_s;
        QTest::newRow("no name: the phone") << QString() << u"+225 07 00 11 22 33"_s << u"P"_s;
        QTest::newRow("markup stays text") << u"<b>Awa</b>"_s << u"<b>Awa</b>"_s << u"<"_s;
    }

    void header()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, initials);
        SelvaneProfile profile = fixtures::profile();
        profile.name = name;
        Fixture f(profile);
        QVERIFY(f.show());
        QCOMPARE(f.form()->findChild<ProfileAvatar *>()->initialsText(), initials);
        const QList<QLabel *> labels = f.form()->findChildren<QLabel *>();
        // Searched by exact text, so a title that had lost its brackets or gained other words
        // would not be found. The iterator is dereferenced only after the check against the end.
        auto titleLabel = std::find_if(labels.cbegin(), labels.cend(),
                                       [&](const QLabel *label) { return label->text() == title; });
        QVERIFY(titleLabel != labels.cend());
        QCOMPARE((*titleLabel)->textFormat(), Qt::PlainText);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing is sent

        const QString noName = u"Saisissez votre nom."_s;
        const QString noEmail = u"Saisissez une adresse e-mail valide."_s;
        // The length is judged after trimming: "  A  " comes down to one letter and is refused,
        // while "  Bo " in the next row comes down to two and passes. Two letters is therefore the
        // shortest name accepted.
        QTest::newRow("one letter, spaces around")
            << u"  A  "_s << u"a@b.ci"_s << u"Plateau"_s << noName << QString() << QByteArray();
        QTest::newRow("two letters, spaces around: sent without them")
            << u"  Bo \t"_s << u" bo@ci.ci "_s << u"  Cocody "_s << QString() << QString()
            << QByteArray(R"({"name":"Bo","email":"bo@ci.ci","zone":"Cocody"})");
        // The e-mail is optional. Empty or blank input is no error and is sent as an empty string,
        // with the key still present.
        QTest::newRow("empty e-mail: sent empty")
            << u"Awa Koné"_s << QString() << QString() << QString() << QString()
            << QByteArray(R"({"name":"Awa Koné","email":"","zone":""})");
        QTest::newRow("blank e-mail: sent empty")
            << u"Awa Koné"_s << u"   "_s << u"Plateau"_s << QString() << QString()
            << QByteArray(R"({"name":"Awa Koné","email":"","zone":"Plateau"})");
        // The form asks only for an @ and leaves any finer judgement to the backend, so "a@" goes
        // out.
        QTest::newRow("a@: has an @, accepted")
            << u"Awa Koné"_s << u"a@"_s << u"Plateau"_s << QString() << QString()
            << QByteArray(R"({"name":"Awa Koné","email":"a@","zone":"Plateau"})");
        QTest::newRow("no @") << u"Awa Koné"_s << u"awa.kone.ci"_s << u"Plateau"_s << QString() << noEmail
                              << QByteArray();
        // Both errors must appear after one click, so the check may not stop at the first field
        // that fails.
        QTest::newRow("both wrong") << u" "_s << u"awa"_s << u"Plateau"_s << noName << noEmail
                                    << QByteArray();
    }

    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, zone);
        QFETCH(QString, nameError);
        QFETCH(QString, emailError);
        QFETCH(QByteArray, sent);

        Fixture f;
        QVERIFY(f.show());
        QSignalSpy saved(f.form(), &ProfileForm::saved);
        // Queued for the refused rows as well, where it must stay unused.
        f.server.enqueue(ScriptedHttpReply::json(200, kSaved));
        f.type(name, email, zone);
        // Nothing is checked while typing.
        QVERIFY(f.form()->nameField()->errorText().isEmpty());
        QVERIFY(f.form()->emailField()->errorText().isEmpty());

        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        QCOMPARE(f.form()->nameField()->errorText(), nameError);
        QCOMPARE(f.form()->emailField()->errorText(), emailError);
        // A refused form never enters the saving state. That no request follows cannot be waited
        // for as an event, so the test leaves a stray one 100 ms to arrive before it counts.
        if (sent.isEmpty()) {
            QVERIFY(!f.form()->isSaving());
            QTest::qWait(100);
            QCOMPARE(f.server.requests().size(), 0);
            QVERIFY(!f.messages->hasMessage());
            return;
        }
        // The signal marks the end of the whole exchange, so the request and the message can be
        // read right after it.
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(f.server.requests().size(), 1);
        // Compared byte for byte: the order of the keys, name then email then zone, and the
        // absence of spaces count as much as the trimmed values.
        QCOMPARE(f.server.requests().first().body, sent);
        QCOMPARE(f.server.requests().first().header("authorization"), QByteArray("Bearer tok-awa"));
        QCOMPARE(f.messages->message(), u"Profil enregistré."_s);
    }

    // Line breaks, control, bidi and zero-width characters inside a field, and texts longer than the
    // account holds, are refused under their field; nothing is sent.
    void inputRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("field"); // 0 name, 1 e-mail, 2 zone
        QTest::addColumn<QString>("error");

        const QString invisible = u"Retirez les retours à la ligne et les caractères invisibles."_s;
        QTest::newRow("line break in the name") << u"Awa\nKoné"_s << u""_s << u"Plateau"_s << 0 << invisible;
        // The hex escape ends at the bracket, so the name holds one escape character followed by
        // the visible text "[2J". That single character is enough for a refusal.
        QTest::newRow("terminal escape in the name") << u"Awa\x1b[2J"_s << u""_s << u""_s << 0 << invisible;
        QTest::newRow("bidi override in the e-mail")
            << u"Awa Koné"_s << u"awa@ic.\u202emoc"_s << u""_s << 1 << invisible;
        QTest::newRow("zero-width space in the zone")
            << u"Awa Koné"_s << u""_s << u"Pla\u200bteau"_s << 2 << invisible;
        // One character over the limit of 100; the message must give both the limit and the length
        // typed.
        QTest::newRow("name too long")
            << QString(101, u'a') << u""_s << u""_s << 0 << u"Au plus 100 caractères (101 saisis)."_s;
        // 250 letters and the 5 characters of "@c.ci" make 255, one more than the 254 allowed. The
        // address has its @, so the length is the one thing wrong.
        QTest::newRow("e-mail too long") << u"Awa Koné"_s << QString(250, u'a') + u"@c.ci"_s << u""_s << 1
                                         << u"Au plus 254 caractères (255 saisis)."_s;
        // This emoji takes two UTF-16 units, so the QString is 162 units long, yet the message
        // must say 81. Counting with QString::size() would refuse zones of more than 40 such
        // emoji.
        QTest::newRow("zone too long, emoji counted as one")
            << u"Awa Koné"_s << u""_s << u"🍲"_s.repeated(81) << 2 << u"Au plus 80 caractères (81 saisis)."_s;
    }

    void inputRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, zone);
        QFETCH(int, field);
        QFETCH(QString, error);

        Fixture f;
        QVERIFY(f.show());
        f.type(name, email, zone);
        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        const QList<TextField *> fields = {f.form()->nameField(), f.form()->emailField(),
                                           f.form()->zoneField()};
        // The position in the list matches the `field` column. The two other fields must stay
        // without an error, so a message under the wrong field fails as well.
        for (int index = 0; index < fields.size(); ++index)
            QCOMPARE(fields.at(index)->errorText(), index == field ? error : QString());
        QVERIFY(!f.form()->isSaving());
        // Leaves time for a request that should not have been sent to reach the server.
        QTest::qWait(100);
        QCOMPARE(f.server.requests().size(), 0);
    }

    // A profile the backend holds with a longer zone than the form allows is shown whole, and saves
    // once shortened.
    void overlongStoredValueSavesOnceShortened()
    {
        SelvaneProfile profile = fixtures::profile();
        profile.zone = QString(120, u'z');
        Fixture f(profile);
        QVERIFY(f.show());
        // The field must not cut the text to the form's limit: a silent cut would let the next
        // save shorten the stored zone without the merchant knowing.
        QCOMPARE(f.zone()->text(), profile.zone);
        QSignalSpy saved(f.form(), &ProfileForm::saved);
        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        QCOMPARE(f.form()->zoneField()->errorText(), u"Au plus 80 caractères (120 saisis)."_s);
        QCOMPARE(f.server.requests().size(), 0);

        f.server.enqueue(ScriptedHttpReply::json(200, kSaved));
        // Exactly 80 characters, to show that the limit itself is allowed.
        f.zone()->setText(QString(80, u'z'));
        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(f.form()->zoneField()->errorText(), QString());
        // The value sent must be the shortened text, complete and unchanged.
        QCOMPARE(f.sent().constFirst().value("zone", ""), std::string(80, 'z'));
    }

    // Enter moves from field to field; in the zone field it saves, with the same checks as the button.
    void enterMovesOnThenSaves()
    {
        Fixture f;
        QVERIFY(f.show());
        // One reply is enough: the first attempt is stopped by the form and does not use it up.
        f.server.enqueue(ScriptedHttpReply::json(200, kSaved));
        f.name()->setFocus();
        // Too short on purpose. It stays in place while Enter moves on, to show that leaving a
        // field does not check it.
        f.name()->setText(u"A"_s);
        QTest::keyClick(f.name(), Qt::Key_Return);
        QVERIFY(f.email()->hasFocus());
        // Key_Enter is the key of the numeric keypad and Key_Return the main one; both have to
        // work.
        QTest::keyClick(f.email(), Qt::Key_Enter);
        QVERIFY(f.zone()->hasFocus());
        QVERIFY(f.form()->nameField()->errorText().isEmpty());
        QTest::keyClick(f.zone(), Qt::Key_Return);
        QCOMPARE(f.form()->nameField()->errorText(), u"Saisissez votre nom."_s);
        QVERIFY(!f.form()->isSaving());

        // The keys are added after the "A" already there, which makes "Awa Kone". The events go
        // straight to the given widget, so the focus need not move back first.
        QTest::keyClicks(f.name(), u"wa Kone"_s);
        QTest::keyClick(f.zone(), Qt::Key_Return);
        QVERIFY(f.form()->nameField()->errorText().isEmpty());
        QTRY_COMPARE(f.messages->message(), u"Profil enregistré."_s);
        QCOMPARE(f.sent().size(), 1);
        QCOMPARE(QString::fromStdString(f.sent().first()["name"]), u"Awa Kone"_s);
    }

    // While a save runs the button is busy and every other save is ignored.
    void oneSaveAtATime()
    {
        Fixture f;
        QVERIFY(f.show());
        ScriptedHttpReply slow = ScriptedHttpReply::json(200, kSaved);
        // Holds the save open long enough for the checks and the further attempts below to happen
        // while it runs.
        slow.delay = 300ms;
        f.server.enqueue(slow);
        QSignalSpy saved(f.form(), &ProfileForm::saved);

        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        // Read right after the click without waiting: the form has to enter the saving state at
        // once, or a quick second click could start another save.
        QVERIFY(f.form()->isSaving());
        QVERIFY(f.form()->saveButton()->isBusy());
        QVERIFY(!f.form()->saveButton()->isEnabled());
        // The fields stay editable meanwhile.
        QVERIFY(f.zone()->isEnabled());
        // The disabled button stops clicks only. Enter in the zone field and a direct call to
        // save() go round it, so the form itself has to turn them away.
        QTest::keyClick(f.zone(), Qt::Key_Return);
        f.form()->save();
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!f.form()->isSaving());
        QVERIFY(f.form()->saveButton()->isEnabled());
        // Counted after the first save is over, so an attempt that had been put off instead of
        // ignored could show up here too.
        QCOMPARE(f.server.requests().size(), 1);
    }

    void refusedSaveKeepsTheInput_data()
    {
        QTest::addColumn<bool>("tlsFailure");
        QTest::addColumn<QString>("message");
        // A refusal by the backend shows the backend's own words. Any other failure gets one
        // general sentence, with no technical detail from the network layer.
        QTest::newRow("the backend refuses") << false << u"Saisissez une adresse e-mail valide."_s;
        QTest::newRow("any other failure") << true << u"Enregistrement impossible."_s;
    }

    void refusedSaveKeepsTheInput()
    {
        QFETCH(bool, tlsFailure);
        QFETCH(QString, message);

        // A plain HTTP peer that answers the TLS greeting: a failure that is not the backend's.
        QTcpServer plainPeer;
        // Port 0 lets the system choose a free port, which is read back for the address below.
        QVERIFY(plainPeer.listen(QHostAddress::LocalHost, 0));
        // Writes as soon as a client connects. The client expects a TLS handshake and gets plain
        // text, so the connection fails before any request is sent. The socket is a child of the
        // server object and goes with it.
        connect(&plainPeer, &QTcpServer::newConnection, &plainPeer, [&plainPeer] {
            plainPeer.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        });
        Fixture f(fixtures::profile(),
                  tlsFailure ? u"https://127.0.0.1:"_s + QString::number(plainPeer.serverPort()) : QString());
        QVERIFY(f.show());
        // Used by the first row only; in the TLS row the requests go to the other peer.
        f.server.enqueue(ScriptedHttpReply::json(422, kRefused));
        QSignalSpy saved(f.form(), &ProfileForm::saved);
        f.type(u"Awa Koné Traoré"_s, u"awa@ci"_s, u"Marcory"_s);

        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        // `saved` is not emitted after a failure, so the end of the saving state is what the test
        // can wait for.
        QTRY_VERIFY(!f.form()->isSaving());
        QCOMPARE(f.messages->message(), message);
        QCOMPARE(saved.size(), 0);
        // The typed values must still be there, not the stored profile, so that the merchant can
        // correct them and try again.
        QCOMPARE(f.name()->text(), u"Awa Koné Traoré"_s);
        QCOMPARE(f.email()->text(), u"awa@ci"_s);
        QCOMPARE(f.zone()->text(), u"Marcory"_s);
        QVERIFY(f.form()->saveButton()->isEnabled());
        // Even a refusal about the e-mail is shown as a bottom message; the text under the field
        // is for the form's own checks.
        QVERIFY(f.form()->emailField()->errorText().isEmpty());
    }

    // The save goes through the portal's check like every other request: a refused session signs out,
    // a refused value, or a refusal of this save alone (a 403 that does not name the session), does not.
    void refusedSessionOnSaveSignsOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signsOut");
        // Only 401 ends the session here. The replies have the same body in the three rows, so the
        // difference comes from the status.
        QTest::newRow("401") << 401 << true;
        QTest::newRow("403") << 403 << false;
        QTest::newRow("422") << 422 << false;
    }

    void refusedSessionOnSaveSignsOut()
    {
        QFETCH(int, status);
        QFETCH(bool, signsOut);
        Fixture f;
        QVERIFY(f.show());
        f.server.enqueue(ScriptedHttpReply::json(status, kRefused));
        QSignalSpy refused(&f.requests.state, &PortalState::sessionRefused);

        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        // First the save ends, then a short wait gives the session signal its turn. Counting at
        // once could miss it in the 401 row and would prove nothing in the two others.
        QTRY_VERIFY(!f.form()->isSaving());
        // Told on a later turn.
        QTest::qWait(50);
        QCOMPARE(refused.size(), signsOut ? 1 : 0);
        QCOMPARE(f.server.requests().first().header("authorization"), QByteArray("Bearer tok-awa"));
    }

    // The page goes while the save is under way: the answer is dropped without a word.
    void goneWhileSaving()
    {
        Fixture f;
        QVERIFY(f.show());
        ScriptedHttpReply slow = ScriptedHttpReply::json(200, kSaved);
        // Leaves a gap between the request's arrival and its answer, in which the page is deleted.
        slow.delay = 200ms;
        f.server.enqueue(slow);
        QTest::mouseClick(f.form()->saveButton(), Qt::LeftButton);
        // Waits until the server holds the request. Deleting earlier could test a save that was
        // never sent.
        QTRY_COMPARE(f.server.requests().size(), 1);
        // Deleting the page takes it out of the frame and clears the QPointer, so the frame will
        // not delete it a second time.
        delete f.page.data();

        // The client closes its connection once it has read the answer.
        QTRY_COMPARE(f.server.connectionsClosedByClient(), 1);
        // Lets whatever the answer has queued run before the test concludes that no message
        // appeared.
        QCoreApplication::processEvents();
        QVERIFY(!f.messages->hasMessage());
    }

    // The keep-awake card shows what the system holds, not the wish: on while held, off with the system's
    // reason when refused (a flip asks again). Turned off, the computer is let go and the wish outlives the
    // run; without a way to ask, the switch is inactive.
    void keepAwakeCardShowsWhatTheSystemHolds_data()
    {
        // The `refusal` text is what the scripted host answers with; empty means that it agrees.
        // `withHost` false stands for a system that offers no way to ask.
        QTest::addColumn<bool>("withHost");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("status");
        QTest::newRow("held")
            << true << QString() << true
            << u"Activé — l’ordinateur ne se mettra pas en veille tant que vous êtes connecté."_s;
        // The system's reason is put after the card's own sentence, with a no-break space before
        // the colon as French typography wants. The reason brings its own full stop.
        QTest::newRow("refused") << true << u"Interdit par l'administrateur."_s << false
                                 << u"Le système a refusé de garder l’ordinateur éveillé\u00A0: Interdit par "
                                    u"l'administrateur."_s;
        QTest::newRow("unsupported")
            << false << QString() << false
            << u"Ce système ne permet pas à Selvane de garder l’ordinateur éveillé."_s;
    }

    void keepAwakeCardShowsWhatTheSystemHolds()
    {
        QFETCH(bool, withHost);
        QFETCH(QString, refusal);
        QFETCH(bool, on);
        QFETCH(QString, status);
        ScriptedDesktopHost host;
        host.setKeepAwakeRefusal(refusal);
        // A controller without a host is how the unsupported case is made.
        const SelvaneWindowController controller(withHost ? &host : nullptr);
        QTemporaryDir folder;
        const QString settings = folder.filePath(u"settings.ini"_s);
        KeepAwakeSetting setting(controller, settings);
        // Signing in makes the first request to the host, before the page exists, so the card must
        // read the present state when built and not wait for a change.
        setting.setSignedIn(true);
        UserPreferences preferences(folder.filePath(u"preferences.ini"_s), 3109);
        // The saver is left empty because no test step saves the profile.
        ProfilePage page(fixtures::profile(), {}, controller, preferences, {}, &setting);
        KeepAwakeCard *card = page.keepAwakeCard();
        QVERIFY(card);
        QCOMPARE(card->toggle()->isChecked(), on);
        QCOMPARE(card->toggle()->isEnabled(), withHost);
        QCOMPARE(card->statusLabel()->text(), status);
        QCOMPARE(card->toggle()->accessibleName(), u"Garder l’ordinateur éveillé"_s);
        // With the switch inactive there is nothing to flip, so this row ends here.
        if (!withHost)
            return;

        // One click, two meanings: where the system holds the computer it turns the wish off, and
        // where it refused it asks again, since the switch was showing off.
        card->toggle()->click();
        if (!on) {
            // Asked again, refused again: still off, still saying why.
            QCOMPARE(host.keepAwakeRequests(), (QList<bool>{true, true}));
            QVERIFY(!card->toggle()->isChecked());
            QCOMPARE(card->statusLabel()->text(), status);
            return;
        }
        // The first entry comes from signing in, the second from the click that lets the computer
        // go.
        QCOMPARE(host.keepAwakeRequests(), (QList<bool>{true, false}));
        QVERIFY(!card->toggle()->isChecked());
        QCOMPARE(card->statusLabel()->text(),
                 u"Désactivé — l’ordinateur peut se mettre en veille et Selvane manquer des commandes."_s);
        // A second object on the same settings file stands for the next start of the program. It
        // must find the wish turned off, and signing in must then ask nothing of the host: the
        // count stays at the two requests made before.
        KeepAwakeSetting nextRun(controller, settings);
        QVERIFY(!nextRun.isWanted());
        nextRun.setSignedIn(true);
        QCOMPARE(host.keepAwakeRequests().size(), 2);
    }

    // On battery with the default "Sur secteur uniquement", the computer is let sleep and the card says so
    // with the switch still on; "Toujours" holds it again, and plugging in holds it under either choice.
    void keepAwakeCardOnBattery()
    {
        ScriptedDesktopHost host;
        // Set before the setting is created, so it has to find the machine on battery at its start
        // and not learn it from a change.
        host.machineEvents().setOnBattery(true);
        const SelvaneWindowController controller(&host);
        QTemporaryDir folder;
        KeepAwakeSetting setting(controller, folder.filePath(u"settings.ini"_s));
        setting.setSignedIn(true);
        UserPreferences preferences(folder.filePath(u"preferences.ini"_s), 3109);
        ProfilePage page(fixtures::profile(), {}, controller, preferences, {}, &setting);
        KeepAwakeCard *card = page.keepAwakeCard();
        QVERIFY(card);
        QCOMPARE(card->modeChoice()->currentText(), u"Sur secteur uniquement"_s);
        // Here the switch shows the wish, still on, while the status line and the host's state
        // tell that the computer is not being held.
        QVERIFY(card->toggle()->isChecked());
        QCOMPARE(card->statusLabel()->text(), KeepAwakeCard::kOnBatteryStatus);
        QCOMPARE(host.keepAwakeState().status, SelvaneKeepAwakeState::Status::Released);

        card->modeChoice()->setCurrentIndex(card->modeChoice()->findText(u"Toujours"_s));
        // Setting the index from code does not send `activated`, which QComboBox keeps for a
        // user's choice, so the test emits it itself. The host's state is read right after, so the
        // new mode has to take effect without waiting.
        Q_EMIT card->modeChoice()->activated(card->modeChoice()->currentIndex());
        QCOMPARE(host.keepAwakeState().status, SelvaneKeepAwakeState::Status::Held);
        QCOMPARE(card->statusLabel()->text(), KeepAwakeCard::statusText(host.keepAwakeState()));

        // Back to mains only while still on battery: the hold just gained has to be given up
        // again.
        card->modeChoice()->setCurrentIndex(card->modeChoice()->findText(u"Sur secteur uniquement"_s));
        Q_EMIT card->modeChoice()->activated(card->modeChoice()->currentIndex());
        QCOMPARE(host.keepAwakeState().status, SelvaneKeepAwakeState::Status::Released);
        // Nothing is clicked this time: the change of power source alone must bring the hold back
        // and refresh the card's text.
        host.machineEvents().setOnBattery(false);
        QCOMPARE(host.keepAwakeState().status, SelvaneKeepAwakeState::Status::Held);
        QCOMPARE(card->statusLabel()->text(), KeepAwakeCard::statusText(host.keepAwakeState()));
    }

    // A page rebuilt from a reload (a new order arriving, say) keeps what the merchant typed; a changed
    // profile starts afresh.
    void typedTextSurvivesARebuildOfTheSameProfile_data()
    {
        QTest::addColumn<QString>("changedZone");
        QTest::addColumn<QString>("expectedName");

        // The typed " Traore" is added to the stored "Awa Koné". In the second row the zone has
        // changed, and the name is expected to be the stored one again.
        QTest::newRow("same profile") << fixtures::profile().zone << u"Awa Koné Traore"_s;
        QTest::newRow("changed profile") << u"Bouaké"_s << fixtures::profile().name;
    }

    void typedTextSurvivesARebuildOfTheSameProfile()
    {
        QFETCH(QString, changedZone);
        QFETCH(QString, expectedName);
        // Held by the test, so it outlives the first form and is the one thing that links it to
        // the second.
        auto draft = std::make_shared<ProfileDraft>();

        auto first = std::make_unique<ProfileForm>(fixtures::profile(), ProfileSaver(), draft);
        // Real key events go to the end of the stored name. The form need not be shown, as they
        // are sent directly to the line edit.
        QTest::keyClicks(first->nameField()->lineEdit(), u" Traore"_s);
        // The first form is gone before the second is built, as in a rebuild of the page, so the
        // text cannot be taken from the old widgets.
        first.reset();

        SelvaneProfile reloaded = fixtures::profile();
        // In the first row this puts back the value already there, which leaves the profile equal
        // to the one the draft was typed on.
        reloaded.zone = changedZone;
        ProfileForm second(reloaded, ProfileSaver(), draft);
        // One changed value drops the draft as a whole: a new zone must bring back the stored name
        // too, and must not be mixed with text typed on the old profile.
        QCOMPARE(second.nameField()->lineEdit()->text(), expectedName);
        QCOMPARE(second.zoneField()->lineEdit()->text(), changedZone);
    }
};

QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
