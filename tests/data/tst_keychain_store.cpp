/*
 * Saves, reads back and clears a session through the session's real Secret Service, and checks
 * that its token is not left readable in the user's folders. The set-up first writes, reads and
 * removes a probe entry, and skips the whole class when that does not work. The tests share one
 * client under a service name that carries the process id, and remove the entries they write.
 * Steps run one after another, since awaitTask hands back the result, or throws the failure,
 * before the next begins.
 */
#include "data/keychain_key_value_store.h"
#include "data/selvane_session_store.h"

#include "harness/await_task.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Files under the user's data and configuration folders that hold `needle` in clear.
QStringList filesHolding(const QByteArray &needle)
{
    QStringList found;
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        // A folder is searched when its variable is set; the fallbacks under the home folder are
        // not looked at.
        if (!qEnvironmentVariableIsSet(variable))
            continue;
        QDirIterator files(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // The size is tested before opening, so a file of 4 MiB or more is not loaded into
            // memory. One that cannot be opened is passed over.
            if (file.size() < 4 * 1024 * 1024 && file.open(QIODevice::ReadOnly) &&
                file.readAll().contains(needle))
                found.append(file.fileName());
        }
    }
    return found;
}

} // namespace

// Runs against the real Secret Service of the session (scripts/lib/headless-session.sh provides one).
// Entries go under a service name of their own, so a person's remembered session is never touched.
class TestKeychainStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No D-Bus session bus, so no Secret Service to test against.");
        // A write and a read back: a store that cannot prompt may fail the write and still answer reads.
        const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
        try {
            awaitTask(m_keychain->write(u"probe"_s, probe));
            if (awaitTask(m_keychain->read(u"probe"_s)) != probe)
                QSKIP("The Secret Service did not give back what was written to it.");
            awaitTask(m_keychain->remove(u"probe"_s));
        } catch (const SecureStoreException &failure) {
            QSKIP(qPrintable(u"No working Secret Service: "_s + QString::fromUtf8(failure.what())));
        }
    }

    void sessionRoundTripsThroughTheSecretService()
    {
        // Random for each run, so a match in the files can come only from the entry written here.
        const QString token = u"tok-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const SelvaneSession session{token, SelvaneProfile{.id = 42,
                                                           .name = u"Awa Ndèye"_s,
                                                           .phone = u"+221770000000"_s,
                                                           .email = u"awa@example.sn"_s,
                                                           .zone = u"Thiès"_s,
                                                           .avatarUrl = u"https://cdn.example.sn/a.png"_s}};
        awaitTask(SecureSelvaneSessionStore(m_keychain).save(session));

        // A new store over a new client: the value comes from the Secret Service, not from memory.
        auto otherClient = std::make_shared<KeychainKeyValueStore>(m_service);
        const std::optional<SelvaneSession> readBack =
            awaitTask(SecureSelvaneSessionStore(otherClient).read());
        QVERIFY(readBack);
        QCOMPARE(*readBack, session);
        // The raw entry is compared too, which ties down the key and the compact JSON text as well
        // as the round trip.
        QCOMPARE(awaitTask(otherClient->read(QString::fromLatin1(SecureSelvaneSessionStore::kKey))),
                 QString::fromStdString(session.toStoredJson().dump()));

        // Searched before clear(), while the entry still exists: a copy removed along with it
        // would go unseen.
        const QStringList clearCopies = filesHolding(token.toUtf8());
        QVERIFY2(clearCopies.isEmpty(), qPrintable(u"token stored in clear in "_s + clearCopies.join(u", ")));

        // Cleared through one client and read through the other, so the removal has to show in the
        // service itself.
        awaitTask(SecureSelvaneSessionStore(otherClient).clear());
        QVERIFY(!awaitTask(SecureSelvaneSessionStore(m_keychain).read()));
    }

    void missingEntryIsNoneAndDeletingItIsNoError()
    {
        const QString key = u"absent-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A missing key reads as an empty optional, not as an exception. The remove() below has no
        // check of its own: a throw would fail the test.
        QCOMPARE(awaitTask(m_keychain->read(key)), std::optional<QString>());
        awaitTask(m_keychain->remove(key));
    }

    void writeReplacesTheEarlierValue()
    {
        awaitTask(m_keychain->write(u"replaced"_s, u"first"_s));
        awaitTask(m_keychain->write(u"replaced"_s, u"second, ünïcode"_s));
        QCOMPARE(awaitTask(m_keychain->read(u"replaced"_s)), std::optional(u"second, ünïcode"_s));
        awaitTask(m_keychain->remove(u"replaced"_s));
    }

private:
    // Declared before m_keychain, whose initialiser uses it; members are initialised in the order
    // of declaration.
    const QString m_service = u"Selvane tests "_s + QString::number(QCoreApplication::applicationPid());
    const std::shared_ptr<KeychainKeyValueStore> m_keychain =
        std::make_shared<KeychainKeyValueStore>(m_service);
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
