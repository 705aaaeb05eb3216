// The Linux single-instance guard: the private folder it chooses, how the running copy answers, and a
// copy that cannot guard itself saying so on screen.

#include "support/memory_key_value_store.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_http_server.h"

#include "host_program.h"
#include "main/selvane_app.h"
#include "single_instance.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"tst_single_instance"_s;

enum class Folder { unset, missing, privateOne, someoneElses, openToGroup, link, tooLong };

// Makes a candidate folder of the given kind under `root`; gives its path.
QString makeFolder(const QString &root, Folder kind, int index)
{
    const QString path = root + u"/candidate"_s + QString::number(index);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Folder::unset:
        return {};
    case Folder::missing:
        return path + u"/deeper/still"_s;
    case Folder::privateOne:
        ::mkdir(native.constData(), 0700);
        return path;
    case Folder::someoneElses:
        ::mkdir(native.constData(), 0700);
        // "nobody"; only root may give a folder away.
        if (::chown(native.constData(), 65534, 65534) != 0)
            return {};
        return path;
    case Folder::openToGroup:
        ::mkdir(native.constData(), 0700);
        ::chmod(native.constData(), 0750);
        return path;
    case Folder::link:
        ::mkdir(QFile::encodeName(path + u"-target"_s).constData(), 0700);
        QFile::link(path + u"-target"_s, path);
        return path;
    case Folder::tooLong:
        return path + u'/' + QString(120, u'x');
    }
    return {};
}

bool isPrivate(const QString &folder)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

// A connection to the running copy's socket.
struct Client
{
    QLocalSocket socket;
    QByteArray received;

    explicit Client(const QString &serverName)
    {
        QObject::connect(&socket, &QLocalSocket::readyRead, &socket,
                         [this] { received += socket.readAll(); });
        socket.connectToServer(serverName);
    }
};

} // namespace

Q_DECLARE_METATYPE(Folder)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first private candidate wins; an unset runtime folder, someone else's, one the group may enter,
    // a link or a path too long for a socket address are passed over.
    void privateFolderIsChosen_data()
    {
        QTest::addColumn<QList<Folder>>("candidates");
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::newRow("runtime folder") << QList{Folder::privateOne, Folder::missing} << 0;
        QTest::newRow("unset runtime folder: own folder made") << QList{Folder::unset, Folder::missing} << 1;
        QTest::newRow("someone else's") << QList{Folder::someoneElses, Folder::missing} << 1;
        QTest::newRow("open to the group") << QList{Folder::openToGroup, Folder::missing} << 1;
        QTest::newRow("a link") << QList{Folder::link, Folder::privateOne} << 1;
        QTest::newRow("too long for a socket") << QList{Folder::tooLong, Folder::missing} << 1;
        QTest::newRow("none usable") << QList{Folder::unset, Folder::openToGroup, Folder::tooLong} << -1;
    }
    void privateFolderIsChosen()
    {
        QFETCH(QList<Folder>, candidates);
        QFETCH(int, chosen);
        if (candidates.contains(Folder::someoneElses) && ::geteuid() != 0)
            QSKIP("Only root can make a folder that belongs to someone else");
        QTemporaryDir root;
        QStringList folders;
        for (int index = 0; index < candidates.size(); ++index)
            folders << makeFolder(root.path(), candidates.at(index), index);

        SingleInstance instance(kKey, folders);
        if (chosen < 0) {
            QCOMPARE(instance.folder(), QString());
            QCOMPARE(instance.claim(), SingleInstance::Role::Unguarded);
            return;
        }
        QCOMPARE(instance.folder(), folders.at(chosen));
        QVERIFY(isPrivate(instance.folder()));
        QCOMPARE(instance.claim(), SingleInstance::Role::First);
        QVERIFY(QFile::exists(instance.lockPath()));
        QVERIFY(QFile::exists(instance.serverName()));
    }

    // One request per connection, answered, then the connection ends; anything else ends it unanswered;
    // a silent connection is dropped.
    void runningCopyAnswersOnceThenHangsUp_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("quits");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("one request") << QByteArray("show\n") << 1 << 0 << QByteArray("ok\n");
        QTest::newRow("two requests on one connection")
            << QByteArray("show\nshow\n") << 1 << 0 << QByteArray("ok\n");
        QTest::newRow("quit") << QByteArray("quit\n") << 0 << 1 << QByteArray("ok\n");
        QTest::newRow("quit, then show on one connection")
            << QByteArray("quit\nshow\n") << 0 << 1 << QByteArray("ok\n");
        QTest::newRow("unknown request") << QByteArray("hello\n") << 0 << 0 << QByteArray();
        QTest::newRow("endless line") << QByteArray(1000, 'x') << 0 << 0 << QByteArray();
        QTest::newRow("silent") << QByteArray() << 0 << 0 << QByteArray();
    }
    void runningCopyAnswersOnceThenHangsUp()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, shown);
        QFETCH(int, quits);
        QFETCH(QByteArray, answer);
        QTemporaryDir root;
        SingleInstance instance(kKey, {root.path()});
        QCOMPARE(instance.claim(), SingleInstance::Role::First);
        QSignalSpy showRequests(&instance, &SingleInstance::showRequested);
        QSignalSpy quitRequests(&instance, &SingleInstance::quitRequested);

        Client client(instance.serverName());
        QVERIFY(client.socket.waitForConnected(5000));
        client.socket.write(sent);
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QLocalSocket::UnconnectedState, 15000);
        QCOMPARE(showRequests.size(), shown);
        QCOMPARE(quitRequests.size(), quits);
        QCOMPARE(client.received, answer);
    }

    // A running copy that answers late (still starting, or busy building its window, when an uninstaller
    // asks) is asked again until it takes the request; the asker returns once that copy has ended.
    void quitReachesACopyThatAnswersLate()
    {
        QTemporaryDir root;
        auto running = std::make_unique<SingleInstance>(kKey, QStringList{root.path()});
        QCOMPARE(running->claim(), SingleInstance::Role::First);
        connect(running.get(), &SingleInstance::quitRequested, this, [&running] { running.reset(); },
                Qt::QueuedConnection);

        std::atomic<int> quitAnswer = -1;
        std::thread asker([&] {
            SingleInstance later(kKey, {root.path()});
            quitAnswer = later.quitRunningCopy(std::chrono::seconds(20)) == SingleInstance::QuitOutcome::EndedShown;
        });
        // Longer than one exchange may take: the first request goes unanswered.
        QThread::msleep(2500);
        QTRY_VERIFY_WITH_TIMEOUT(quitAnswer != -1, 20000);
        asker.join();
        QCOMPARE(quitAnswer.load(), 1);
        QVERIFY(!running);
    }

    // A copy that cannot keep a second one out still starts, and the merchant reads why.
    void anUnguardedCopySaysSoOnScreen()
    {
        QTemporaryDir root;
        SingleInstance instance(kKey, {QString(), root.path() + u"/"_s + QString(200, u'x')});
        ScriptedHttpServer backend;
        QString shown;
        const auto factory = [&](const QStringList &, const SelvaneEntryServices &entry, QWidget *parent) {
            SelvaneAppServices services;
            services.apiBaseUrl = backend.baseUrl();
            services.realtimeUrl = ScriptedHttpServer::refusingBaseUrl();
            services.secureStore = std::make_shared<MemoryKeyValueStore>();
            services.audioPlayer = std::make_unique<ScriptedAudioPlayer>();
            services.desktopHost = entry.desktopHost;
            services.startupNotice = entry.hostNotice;
            auto *app = new SelvaneApp(std::move(services), parent);
            shown = app->bottomMessages()->message();
            // Ended as the tray menu's "Quitter" ends it.
            QTimer::singleShot(0, parent, [parent] { static_cast<HostWindow *>(parent)->quit(); });
            return app;
        };
        QCOMPARE(runHostProgram({}, factory, &instance), 0);
        QCOMPARE(shown, kUnguardedNotice);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
