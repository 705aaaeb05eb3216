/*
 * Tests how a remembered session is saved, read and deleted through a key-value store, with an
 * in-memory store in place of the real one. Tests put raw text in the memory store, run a task of
 * the session store to its end with awaitTask, then check both the result and what is left in
 * memory. Beside the entry there is a marker file: a deletion that fails leaves it behind, and a
 * later read then deletes instead of returning the session. Memory and session store are new for
 * each test, while the folder holding the marker is shared.
 */
#include "data/selvane_session_store.h"

#include "harness/await_task.h"
#include "support/memory_key_value_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Tests write and inspect the entry directly under this key, so it has to equal the one the
// session store uses; otherwise seeded text would read as nothing stored.
const QString kKey = u"selvane.remembered_session.v1"_s;
const QString kNothing = u"<nothing stored>"_s;

SelvaneSession sampleSession()
{
    // The quote in the token has to be escaped in JSON, and the accented letters have to survive
    // the conversion to UTF-8 and back.
    return {u"tok\"en"_s, SelvaneProfile{.id = 7,
                                         .name = u"Awa Ndèye"_s,
                                         .phone = u"+221770000000"_s,
                                         .email = u"awa@example.sn"_s,
                                         .zone = u"Thiès"_s,
                                         .avatarUrl = QString()}};
}

} // namespace

class TestSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A failed QVERIFY here returns from init, and Qt Test then skips the test function.
        QVERIFY(m_folder.isValid());
        m_memory = std::make_shared<MemoryKeyValueStore>();
        m_store = std::make_unique<SecureSelvaneSessionStore>(m_memory, markerPath());
    }

    // The folder outlives the single test, so a marker left by a failed deletion would make the
    // next test's read delete its entry.
    void cleanup() { QFile::remove(markerPath()); }

    void savedSessionReadsBackTheSame()
    {
        // An older value is in place first, so the save has to replace it.
        m_memory->setValue(kKey, u"earlier"_s);
        awaitTask(m_store->save(sampleSession()));

        // Compares the exact text, which pins the order of the fields and the escaping: tok"en is
        // stored as tok\"en, and accented letters stay as they are.
        QCOMPARE(storedText(),
                 QString::fromUtf8(
                     "{\"token\":\"tok\\\"en\",\"profile\":{\"id\":7,\"name\":\"Awa Ndèye\","
                     R"("phone":"+221770000000","email":"awa@example.sn","zone":"Thiès","avatar_url":""}})"));
        const std::optional<SelvaneSession> readBack = awaitTask(m_store->read());
        // Returns on an empty result, so the dereference below is reached only with a session.
        QVERIFY(readBack);
        QCOMPARE(*readBack, sampleSession());
    }

    void readRules_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("token"); // null: no session
        QTest::addColumn<QString>("zone");
        // Whether the text is still stored after the read. Valid JSON without a usable session
        // stays in place; text that cannot be parsed, or whose token is refused, is deleted.
        QTest::addColumn<bool>("kept");

        const QString none;
        QTest::newRow("empty text") << u""_s << none << none << true;
        QTest::newRow("not JSON") << u"{\"token\":"_s << none << none << false;
        QTest::newRow("JSON list") << u"[1,2]"_s << none << none << true;
        QTest::newRow("no token") << uR"({"profile":{"name":"Awa"}})"_s << none << none << true;
        QTest::newRow("empty token") << uR"({"token":"","profile":{}})"_s << none << none << true;
        QTest::newRow("null token") << uR"({"token":null,"profile":{}})"_s << none << none << true;
        QTest::newRow("profile a list") << uR"({"token":"t","profile":[]})"_s << none << none << true;
        QTest::newRow("no profile") << uR"({"token":"t"})"_s << none << none << true;
        QTest::newRow("numeric token as text")
            << uR"({"token":123,"profile":{"zone":"Dakar"}})"_s << u"123"_s << u"Dakar"_s << true;
        QTest::newRow("zone missing")
            << uR"({"token":"t=","profile":{"name":"Awa"}})"_s << u"t="_s << u""_s << true;
        // A token that cannot go out as a header is unreadable: deleted, never sent.
        QTest::newRow("token with CR LF and a header")
            << uR"({"token":"t\r\nX-Injected: yes","profile":{}})"_s << none << none << false;
        // In a raw string the backslash stays in the text, so it is the JSON parser that turns \n
        // into the line feed.
        QTest::newRow("token with LF") << uR"({"token":"t\n","profile":{}})"_s << none << none << false;
        QTest::newRow("token with CR") << uR"({"token":"t\r","profile":{}})"_s << none << none << false;
        QTest::newRow("token with NUL") << uR"({"token":"t\u0000","profile":{}})"_s << none << none << false;
        QTest::newRow("token with spaces") << uR"({"token":" t ","profile":{}})"_s << none << none << false;
        QTest::newRow("token with DEL") << uR"({"token":"t\u007f","profile":{}})"_s << none << none << false;
        // Here the NUL is in the stored text itself, after a complete object. A parser that
        // stopped at it would accept the session, so the row expects the whole text to be refused.
        QTest::newRow("raw NUL after the object")
            << QString(uR"({"token":"t","profile":{}})"_s + QChar(0) + u"x"_s) << none << none << false;
        // The outer object counts as one level: 1 + 256 lists is 257, one too many, while the next
        // row has 1 + 255 = 256 and is still read.
        QTest::newRow("nested 257 deep") << QString(u"{\"token\":\"t\",\"profile\":{},\"x\":"_s +
                                                    QString(256, u'[') + QString(256, u']') + u'}')
                                         << none << none << false;
        QTest::newRow("nested 256 deep") << QString(u"{\"token\":\"t\",\"profile\":{},\"x\":"_s +
                                                    QString(255, u'[') + QString(255, u']') + u'}')
                                         << u"t"_s << u""_s << true;
    }
    void readRules()
    {
        QFETCH(QString, stored);
        QFETCH(QString, token);
        QFETCH(QString, zone);
        QFETCH(bool, kept);

        m_memory->setValue(kKey, stored);
        const std::optional<SelvaneSession> session = awaitTask(m_store->read());

        // A null token in the row means that no session is expected, so the values below are
        // compared only when one is both expected and returned.
        QCOMPARE(session.has_value(), !token.isNull());
        if (session) {
            QCOMPARE(session->token, token);
            QCOMPARE(session->profile.zone, zone);
        }
        QCOMPARE(storedText(), kept ? stored : kNothing);
        // An unreadable entry is gone for good: the next read finds nothing and deletes nothing.
        if (!kept) {
            QVERIFY(!awaitTask(m_store->read()));
            QCOMPARE(m_memory->removeCount(), 1);
        }
    }

    void nothingStoredReadsAsNone()
    {
        QVERIFY(!awaitTask(m_store->read()));
        // A read that finds no entry must not ask the store for a deletion either.
        QCOMPARE(m_memory->removeCount(), 0);
    }

    void clearRemovesTheEntry()
    {
        awaitTask(m_store->save(sampleSession()));
        awaitTask(m_store->clear());
        QCOMPARE(storedText(), kNothing);
        QVERIFY(!awaitTask(m_store->read()));
        awaitTask(m_store->clear()); // nothing stored: no error
    }

    void storeFailuresReachTheCaller()
    {
        // This text is not JSON, so a read that got hold of it would delete it. Finding it
        // unchanged at the end shows that none of the three failed calls touched the entry.
        m_memory->setValue(kKey, u"kept"_s);
        m_memory->setFailing(true);
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(m_store->save(sampleSession())));
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(m_store->read()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(m_store->clear()));
        QCOMPARE(storedText(), u"kept"_s);
    }

    // A session the store refused to delete is not read back: the deletion is tried again at every read
    // until it succeeds, and a newly saved session is the one to read.
    void aSessionThatCouldNotBeDeletedIsNeverReadBack()
    {
        // A complete, readable session: without the marker, a read would return it.
        const QString stored = QString::fromStdString(sampleSession().toStoredJson().dump());
        m_memory->setValue(kKey, stored);
        m_memory->setRemoveFailing(true);
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(m_store->clear()));
        QVERIFY(m_store->isMarkedForgotten());
        QVERIFY(QFileInfo(markerPath()).size() == 0); // nothing of the session outside the store

        // Read by a later run: the deletion is tried again and still fails.
        auto laterRun = std::make_unique<SecureSelvaneSessionStore>(m_memory, markerPath());
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(laterRun->read()));
        // The deletion comes before any lookup, so a marked session is not even fetched. The two
        // removals are the failed clear and this read's new attempt.
        QCOMPARE(m_memory->readCount(), 0);
        QCOMPARE(m_memory->removeCount(), 2);
        QCOMPARE(storedText(), stored);

        m_memory->setRemoveFailing(false);
        QVERIFY(!awaitTask(laterRun->read()));
        QCOMPARE(storedText(), kNothing);
        QVERIFY(!laterRun->isMarkedForgotten());
        QVERIFY(!awaitTask(laterRun->read()));
        // The third removal is the one that succeeded; it lifted the mark, so the last read had
        // nothing to delete.
        QCOMPARE(m_memory->removeCount(), 3);

        // A new session saved after a failed deletion is the one remembered.
        m_memory->setValue(kKey, stored);
        // Removal keeps failing from here on, so the save has to lift the mark itself. If the mark
        // stayed, the read below would try to delete and throw.
        m_memory->setRemoveFailing(true);
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(m_store->clear()));
        awaitTask(m_store->save(sampleSession()));
        QVERIFY(!m_store->isMarkedForgotten());
        QCOMPARE(awaitTask(m_store->read()), std::optional(sampleSession()));
    }

    // A store that does not answer (a keyring prompt nobody answers) fails at the deadline: a deletion
    // that hangs still leaves the session marked to be forgotten, and a read gives up.
    void anUnansweredStoreFailsAtTheDeadline()
    {
        const QString stored = QString::fromStdString(sampleSession().toStoredJson().dump());
        m_memory->setValue(kKey, stored);
        m_memory->setSilent(true);
        SecureSelvaneSessionStore store(m_memory, markerPath(), 100ms);

        QElapsedTimer waited;
        waited.start();
        // The clock starts before the call, so the elapsed time covers the whole wait.
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(store.clear()));
        // At the deadline, which a coarse timer may reach up to 5 % early.
        QVERIFY(waited.elapsed() >= 90);
        QVERIFY(store.isMarkedForgotten());
        // A save that times out is reported as failed and must leave the mark in place, as the
        // read at the end relies on it.
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, awaitTask(store.save(sampleSession())));

        // The late answers change nothing of what the caller was told; the marker keeps the session out.
        m_memory->setSilent(false);
        // Answers are switched back on first, so that the read below gets its own reply.
        m_memory->answerSilenced();
        QVERIFY(!awaitTask(store.read()));
    }

    void outlivesItsOwnerWhilePending()
    {
        auto pending = m_store->save(sampleSession());
        // The store is destroyed while its save is still held by the caller, so the rest of the
        // task must not depend on the store object. The memory store lives on through the test's
        // own pointer.
        m_store.reset();
        awaitTask(std::move(pending));
        QVERIFY(m_memory->value(kKey));
    }

private:
    // Asks the memory store directly, past the session store, and still gets an answer while
    // failures are switched on.
    QString storedText() const { return m_memory->value(kKey).value_or(kNothing); }
    QString markerPath() const { return m_folder.filePath(u"data/session-forgotten"_s); }

    // Declared first and so destroyed last, after the store that keeps its marker in it.
    QTemporaryDir m_folder;
    std::shared_ptr<MemoryKeyValueStore> m_memory;
    std::unique_ptr<SecureSelvaneSessionStore> m_store;
};

// Runs the tests with a QCoreApplication and no GUI. As the Q_OBJECT class is declared in a .cpp,
// its moc file has to be included after it.
QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_session_store.moc"
