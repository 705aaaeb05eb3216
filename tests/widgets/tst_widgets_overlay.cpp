/*
 * Tests the modal overlay dialog and the message bar that sit on top of a window. The dialog tests
 * cover its size and position, what may close it, how focus moves within it and returns
 * afterwards, and when its awaited exec() ends. Window supplies a real parent with a focused
 * field, which the dialogs are opened from and which should get the focus back. The message tests
 * follow one host through replacing, waiting, expiring and shortening texts, with short durations
 * so that expiry can be awaited.
 */
#include "harness/await_task.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Dialog content: two fields, about 200 high.
QWidget *formContent(QLineEdit **first = nullptr, QLineEdit **second = nullptr)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    // The expected box height of 200 in the size test comes from this minimum.
    content->setMinimumHeight(200);
    // Both output pointers are optional. The fields belong to the content widget, so the caller
    // must not use them after it is gone.
    if (first)
        *first = a;
    if (second)
        *second = b;
    return content;
}

// A window with one field behind the dialogs.
struct Window
{
    // Must stay above the field, whose initializer takes this widget as its parent; members are
    // set up in the order they are declared. The widget also deletes the field.
    QWidget widget;
    QLineEdit *field = new QLineEdit(&widget);

    explicit Window(QSize size = {1280, 720})
    {
        widget.resize(size);
        field->setGeometry(10, 10, 200, 40);
        widget.show();
        // A widget gets the keyboard focus only in the active window, so without this the focus
        // checks would have nothing to compare with.
        QApplication::setActiveWindow(&widget);
        field->setFocus();
    }
};

} // namespace

class TestOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void dialogBoxKeepsItsLimits_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("box");
        QTest::newRow("roomy window: the maximum width, the content's height")
            << QSize(1280, 720) << QSize(620, 200);
        // 500 − 2 × 20 = 460 and 220 − 2 × 20 = 180. The window's limit wins even over the
        // content's minimum height of 200.
        QTest::newRow("small window: 20 from each edge") << QSize(500, 220) << QSize(460, 180);
    }

    void dialogBoxKeepsItsLimits()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, box);
        Window host(window);
        OverlayDialogOptions options;
        options.maximumSize = {620, 760};
        // The dialog is given a small field, not the window, yet it has to cover the whole window,
        // as the geometry check below shows.
        auto *dialog = new OverlayDialog(host.field, formContent(), options);
        dialog->open();
        QCOMPARE(dialog->geometry(), host.widget.rect());
        QCOMPARE(dialog->frame()->size(), box);
        QCOMPARE(dialog->frame()->geometry().center(), host.widget.rect().center());

        host.widget.resize(window + QSize(100, 100)); // follows the window
        // Checked with no wait after the resize, so the dialog has to follow at once and not on a
        // later pass of the event loop.
        QCOMPARE(dialog->geometry(), host.widget.rect());
        QCOMPARE(dialog->frame()->geometry().center(), host.widget.rect().center());
    }

    void closingRules_data()
    {
        QTest::addColumn<bool>("barrierCloses");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<bool>("closedByBarrier");
        QTest::addColumn<bool>("closedByEscape");
        QTest::newRow("ordinary dialog") << true << true << true << true;
        // Here the barrier click leaves the dialog open, and Escape then still closes it.
        QTest::newRow("barrier does not close") << false << true << false << true;
        QTest::newRow("busy: nothing closes it") << false << false << false << false;
    }

    void closingRules()
    {
        QFETCH(bool, barrierCloses);
        QFETCH(bool, closable);
        QFETCH(bool, closedByBarrier);
        QFETCH(bool, closedByEscape);
        Window host;
        OverlayDialogOptions options;
        options.closeOnBarrierClick = barrierCloses;
        // Watches the dialog, which deletes itself after closing; a plain pointer would dangle by
        // the time it is checked.
        QPointer<OverlayDialog> dialog(new OverlayDialog(host.field, formContent(), options));
        dialog->setClosable(closable);
        dialog->open();

        // The click goes to the dialog itself at a point inside its box, so the dialog has to tell
        // the box from the barrier by position.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->frame()->geometry().center());
        QVERIFY(!dialog->isClosed()); // a click inside never closes
        // This point is closer to the corner than the 20 pixels the box keeps from each edge, so
        // it hits the barrier.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(dialog->isClosed(), closedByBarrier);
        // Escape can be tried only while the dialog is still open, so the ordinary dialog is
        // closed by the click and never gets the key.
        if (!closedByBarrier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(dialog->isClosed(), closedByEscape);
        }
        // A closed dialog goes away on a later pass of the event loop. One that is still open is
        // ended with done(), which is expected to work even when setClosable(false) blocks the
        // user's ways out.
        if (dialog->isClosed())
            QTRY_VERIFY(!dialog); // deleted after closing
        else
            dialog->done();
        // Holds for each row: however the dialog ended, the focus is back where it was before
        // opening.
        QCOMPARE(QApplication::focusWidget(), host.field);
    }

    void focusStaysInsideTheDialog()
    {
        Window host;
        QLineEdit *first = nullptr;
        QLineEdit *second = nullptr;
        auto *dialog = new OverlayDialog(host.field, formContent(&first, &second));
        dialog->open();
        // Asks only that the focus is somewhere inside, not on which widget; the first Tab then
        // has to reach the first field.
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first); // round again, never out to the window's field
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), second);

        dialog->done();
        QCOMPARE(QApplication::focusWidget(), host.field);
    }

    void execCompletesAfterClosing()
    {
        Window host;
        OverlayDialogOptions options;
        options.accessibleName = u"Détail de la commande QN-12"_s;
        auto *dialog = new OverlayDialog(host.field, formContent(), options);
        // Filled in by the timer while the dialog is open, because the dialog may be gone once
        // exec() has completed.
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        // Must be set before awaitTask(), which does not return until the dialog is finished. The
        // timer fires during that wait and is what ends it.
        QTimer::singleShot(50, dialog, [&] {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dialog->frame());
            role = accessible->role();
            name = accessible->text(QAccessible::Name);
            dialog->done();
        });
        awaitTask(dialog->exec(), 5s);
        QCOMPARE(role, QAccessible::Dialog);
        QCOMPARE(name, u"Détail de la commande QN-12"_s);
    }

    void execCompletesWhenTheWindowGoes()
    {
        auto host = std::make_unique<Window>();
        auto *dialog = new OverlayDialog(host->field, formContent());
        // Destroys the window while exec() is still awaited, and nobody calls done(). The timer's
        // context is qApp, so it does not depend on the objects being destroyed, and the dialog
        // pointer must not be used afterwards.
        QTimer::singleShot(50, qApp, [&] { host.reset(); });
        // If exec() did not complete on its own, this wait would run into its five-second limit.
        awaitTask(dialog->exec(), 5s);
        QVERIFY(!host);
    }

    void snackbarShowsOneMessageAtATime()
    {
        QWidget frame;
        frame.resize(1000, 600);
        auto *child = new QWidget(&frame);
        auto *host = new SnackbarHost(&frame);
        frame.show();
        // The host is found from a sibling widget, so a page needs no pointer to it in order to
        // show a message.
        QCOMPARE(SnackbarHost::of(child), host);
        QSignalSpy announcements(host, &SnackbarHost::announced);

        host->showMessage(u"Nouvelle commande #QNT-12 reçue"_s, 5s);
        QVERIFY(host->isVisible());
        QCOMPARE(host->geometry().center().x(), frame.rect().center().x());
        // QRect::bottom() is top + height − 1, hence the extra 1: in a frame 600 high the last row
        // of the bar is 575, which leaves 24 pixels free below it.
        QCOMPARE(host->geometry().bottom(), frame.height() - 1 - 24);

        host->showMessage(u"Commande validée et mise en préparation."_s, 200ms);
        QCOMPARE(host->message(), u"Commande validée et mise en préparation."_s);
        // One announcement for each message, including the one that replaced a text still on
        // screen.
        QCOMPARE(announcements.size(), 2);
        QCOMPARE(announcements.at(1).at(0).toString(), u"Commande validée et mise en préparation."_s);
        QCOMPARE(host->accessibleName(), u"Commande validée et mise en préparation."_s);

        // The replaced message's 5 seconds do not matter: the new one ends after its own 200 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!host->hasMessage(), 3000);
        QVERIFY(!host->isVisible());
    }

    // A message that holds the screen (the frame's) is replaced only by another such message; a page's
    // message waits until it has gone, then shows for its own time.
    void aPageMessageWaitsBehindAFrameMessage()
    {
        QWidget frame;
        frame.resize(1000, 600);
        auto *host = new SnackbarHost(&frame);
        frame.show();

        // The last argument makes this message hold the screen. Its 300 ms are short so that the
        // waiting one gets its turn within the test.
        host->showMessage(u"Nouvelle commande #QNT-12 reçue"_s, 300ms, AppColors::kInk, true);
        host->showMessage(u"Profil enregistré."_s, 5s);
        QCOMPARE(host->message(), u"Nouvelle commande #QNT-12 reçue"_s);
        // The second message was refused the screen above but not lost: it appears when the first
        // one runs out.
        QTRY_COMPARE(host->message(), u"Profil enregistré."_s);

        // Not holding: the next message replaces it at once, and a frame message replaces anything.
        host->showMessage(u"Saisissez une adresse e-mail valide."_s, 5s);
        QCOMPARE(host->message(), u"Saisissez une adresse e-mail valide."_s);
        host->showMessage(u"Nouvelle commande #QNT-13 reçue"_s, 5s, AppColors::kInk, true);
        // Two holding messages in a row: the later one replaces the earlier at once, although that
        // one had five seconds to run.
        host->showMessage(u"Commande validée et mise en préparation."_s, 200ms, AppColors::kInk, true);
        QCOMPARE(host->message(), u"Commande validée et mise en préparation."_s);
        QTRY_VERIFY_WITH_TIMEOUT(!host->hasMessage(), 3000);
    }

    void snackbarStaysWithinNarrowFrames()
    {
        QWidget frame;
        frame.resize(320, 400);
        auto *host = new SnackbarHost(&frame);
        frame.show();
        host->showMessage(
            u"Le démarrage automatique est désactivé. Une phrase plus longue pour aller à la ligne."_s);
        QVERIFY(frame.rect().contains(host->geometry()));
        // More than two font heights means that the text was wrapped and not cut to a single line.
        QVERIFY(host->height() > 2 * QFontMetrics(host->font()).height());
        host->hideMessage();
        QVERIFY(!host->isVisible());
    }

    // A backend message of any size keeps the box small: one paragraph, capped, at most four lines.
    void snackbarCapsLongMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("four million characters") << QString(4'000'000, u'x') << QString(20, u'x');
        // 7 characters × 500,000 gives 3.5 million characters with spaces, so the text can be
        // broken between words, unlike the row above.
        QTest::newRow("many short words") << u"Erreur "_s.repeated(500'000) << u"Erreur Erreur"_s;
        // The expected start has a space where the source has a line break, so breaks must be
        // turned into spaces.
        QTest::newRow("many lines") << u"ligne\n"_s.repeated(1000) << u"ligne ligne"_s;
    }
    void snackbarCapsLongMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, shownStart);
        QWidget frame;
        frame.resize(360, 500);
        auto *host = new SnackbarHost(&frame);
        frame.show();
        host->showMessage(text);
        // The limit of 300 includes the ellipsis, which is part of message().
        QVERIFY(host->message().size() <= 300);
        QVERIFY(host->message().endsWith(u"…"_s));
        QVERIFY(host->message().startsWith(shownStart));
        QVERIFY(frame.rect().contains(host->geometry()));
        const int lineSpacing = QFontMetrics(host->font()).lineSpacing();
        // Together with the lower bound below this pins the box to four lines of text and at most
        // 28 pixels around them.
        QVERIFY2(host->height() <= 4 * lineSpacing + 28, qPrintable(QString::number(host->height())));
        QVERIFY(host->height() >= 4 * lineSpacing);
        // Grabbing makes the widget paint itself, so drawing such a text is exercised too.
        QVERIFY(host->grab().width() > 0);
    }
};

QTEST_MAIN(TestOverlay)
#include "tst_widgets_overlay.moc"
