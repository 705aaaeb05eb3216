/*
 * Tests a page that shows a spinner while a coroutine result is pending, then a built view or an
 * error. Gate holds a coroutine suspended until the test opens it, so the spinner can be checked
 * before there is an outcome. PageHost keeps the current result together with the page over it and
 * swaps both on a retry. The gated tests build the host first and open the gate afterwards, then
 * run the event loop until the expected view appears.
 */
#include "data/pending_result.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/async_page.h"
#include "widgets/loading_state.h"
#include "widgets/state_message_panel.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Lets a test decide when a pretend request ends.
class Gate : public QObject
{
    Q_OBJECT

public:
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

enum class Outcome { Value, ApiFailure, OtherFailure };

// QCoro tasks start eagerly, so the body runs up to the co_await during the call itself and is
// already listening when the caller gets the task. A gate opened before the call would be missed
// and the task would stay suspended. The arguments are taken by value because they are read again
// after the suspension.
QCoro::Task<int> request(QPointer<Gate> gate, Outcome outcome, int value)
{
    co_await qCoro(gate.data(), &Gate::opened);
    // An exception thrown here comes after the suspension, so it is kept in the task and does not
    // surface from the call to request().
    switch (outcome) {
    case Outcome::ApiFailure:
        throw SelvaneApiException(u"Réponse serveur invalide."_s, 200);
    case Outcome::OtherFailure:
        throw std::runtime_error("socket exploded");
    case Outcome::Value:
        break;
    }
    co_return value;
}

// Plays the shell's part: keeps one AsyncPage over the current request and replaces both on reload.
class PageHost : public QWidget
{
public:
    explicit PageHost(std::function<PendingResult<int>()> start)
        : m_start(std::move(start))
    {
        // The layout must be installed before reload(), which adds the page through layout().
        new QVBoxLayout(this);
        resize(800, 600);
        reload();
    }

    void reload()
    {
        m_result = m_start();
        auto *page = new AsyncPage(m_result, [this](const int &value, QWidget *parent) {
            // Counts how often the value view is built, so a test can prove that a failure or a
            // replaced result built none.
            ++builds;
            return new QLabel(u"Commandes: %1"_s.arg(value), parent);
        });
        connect(page, &AsyncPage::retryRequested, this, &PageHost::reload);
        delete m_page; // rebuild = replace: the old page goes at once
        // On the first call the deleted pointer is null, which makes the delete a no-op. Adding
        // the new page to the layout makes the host its parent and so its owner.
        m_page = page;
        layout()->addWidget(page);
    }

    AsyncPage *page() const { return m_page; }
    int builds = 0;

private:
    std::function<PendingResult<int>()> m_start;
    PendingResult<int> m_result;
    QPointer<AsyncPage> m_page;
};

// Gives null when the current view has another type, so it serves both as a check and as a cast.
template <typename W> W *shown(AsyncPage *page)
{
    return qobject_cast<W *>(page->currentView());
}

QString errorMessageOf(AsyncPage *page)
{
    auto *state = shown<ErrorState>(page);
    if (!state)
        return {};
    // The panel holds its heading in a label too, so the first label whose text differs from that
    // heading is taken as the message.
    for (QLabel *label : state->findChildren<QLabel *>()) {
        if (label->text() != u"Données indisponibles"_s)
            return label->text();
    }
    return {};
}

} // namespace

class TestAsyncPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void showsEachOutcome_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("value") << Outcome::Value << QString();
        QTest::newRow("backend failure: its message, unchanged")
            << Outcome::ApiFailure << u"Réponse serveur invalide."_s;
        // The thrown text "socket exploded" must not reach the user; the page shows its own
        // sentence instead.
        QTest::newRow("any other failure: the fixed text")
            << Outcome::OtherFailure << u"Impossible de charger les données."_s;
    }

    void showsEachOutcome()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        Gate gate;
        // The lambda refers to the gate, so the gate is declared first and is destroyed after the
        // host.
        PageHost host([&] { return PendingResult<int>(request(&gate, outcome, 7)); });
        host.show();
        QVERIFY(shown<LoadingState>(host.page()));
        QCOMPARE(host.page()->currentView()->accessibleName(), u"Chargement des données"_s);

        gate.open();
        if (outcome == Outcome::Value) {
            // Runs the event loop until the view changes, so the test does not depend on whether
            // that happens inside open() or later.
            QTRY_VERIFY(qobject_cast<QLabel *>(host.page()->currentView()));
            QCOMPARE(qobject_cast<QLabel *>(host.page()->currentView())->text(), u"Commandes: 7"_s);
            QCOMPARE(host.builds, 1);
        } else {
            QTRY_VERIFY(shown<ErrorState>(host.page()));
            QCOMPARE(errorMessageOf(host.page()), message);
            QCOMPARE(host.builds, 0);
        }
    }

    void retryShowsTheSpinnerThenTheNewOutcome()
    {
        Gate gate;
        int attempts = 0;
        PageHost host([&] {
            ++attempts;
            // One gate serves both attempts, since each request waits for the next emission:
            // attempt 1 fails, attempt 2 returns 42.
            return PendingResult<int>(
                request(&gate, attempts == 1 ? Outcome::ApiFailure : Outcome::Value, 42));
        });
        host.show();
        gate.open();
        QTRY_VERIFY(shown<ErrorState>(host.page()));

        ActionButton *retry = shown<ErrorState>(host.page())->retryButton();
        QVERIFY(retry->isEnabled());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(attempts, 2);
        QVERIFY(shown<LoadingState>(host.page()));

        gate.open();
        QTRY_VERIFY(qobject_cast<QLabel *>(host.page()->currentView()));
        QCOMPARE(host.builds, 1);
    }

    void replacedResultNeverReachesTheScreen()
    {
        Gate first;
        Gate second;
        Gate *next = &first;
        // next is read each time the host starts a request, so the first page waits for 1 behind
        // the first gate and the reloaded one for 2 behind the second.
        PageHost host(
            [&] { return PendingResult<int>(request(next, Outcome::Value, next == &first ? 1 : 2)); });
        host.show();
        QPointer<AsyncPage> oldPage = host.page();
        next = &second;
        host.reload();
        QVERIFY(shown<LoadingState>(host.page()));

        QVERIFY(!oldPage);
        first.open(); // the late answer of the replaced request
        // Gives a late answer time to arrive; without this wait the checks below could pass too
        // early.
        QTest::qWait(50);
        QVERIFY(shown<LoadingState>(host.page()));
        QCOMPARE(host.builds, 0);

        second.open();
        QTRY_VERIFY(qobject_cast<QLabel *>(host.page()->currentView()));
        QCOMPARE(qobject_cast<QLabel *>(host.page()->currentView())->text(), u"Commandes: 2"_s);
    }

    void resultOutlivesEveryHandleUntilItEnds()
    {
        Gate gate;
        // A QPointer watches the state without keeping it alive, so it turns null once the state
        // is deleted.
        QPointer<PendingResultState> state;
        {
            PendingResult<int> dropped(request(&gate, Outcome::Value, 3));
            state = dropped.state();
        }
        QVERIFY(state); // the request still runs: its state stays until it ends
        gate.open();
        QTRY_VERIFY(!state);
    }

    void alreadyFinishedTaskIsReadyAtOnce()
    {
        // There is no co_await here, so the task has finished by the time the call returns. The
        // checks below therefore need no event loop, and the page shows its label straight from
        // the constructor.
        auto immediate = []() -> QCoro::Task<QString> { co_return u"prêt"_s; };
        const PendingResult<QString> result(immediate());
        QVERIFY(result.isReady());
        QCOMPARE(result.value(), u"prêt"_s);
        AsyncPage page(result, [](const QString &text, QWidget *parent) { return new QLabel(text, parent); });
        QCOMPARE(qobject_cast<QLabel *>(page.currentView())->text(), u"prêt"_s);
    }
};

QTEST_MAIN(TestAsyncPage)
#include "tst_widgets_async_page.moc"
