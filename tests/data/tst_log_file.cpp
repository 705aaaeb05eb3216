// The program's log file: the lines Qt lets through, with their time, level and category, still passed on
// to where they went before; rotated at its size limit with a fixed number of older files kept; in the
// desktop's state folder ($XDG_STATE_HOME, or ~/.local/state).

#include "data/log_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// QtInfoMsg is the lowest level enabled by default, so the qCDebug line below is dropped before it
// reaches a handler.
Q_LOGGING_CATEGORY(lcLogTest, "selvane.logtest", QtInfoMsg)

QStringList passedOn;

// Keeps the bare message, without time or level. Qt takes a plain function pointer here, hence the
// list at file level.
void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedOn.append(message);
}

// A file that cannot be opened gives no lines. Skipping empty parts drops the piece after the
// final line break, so the last element is a real line.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { passedOn.clear(); }

    void linesGoToTheFileAndWhereTheyWentBefore()
    {
        QTemporaryDir folder;
        // Installed before LogFile::install(), so it is the handler the log file finds in place
        // and passes lines on to.
        const QtMessageHandler before = qInstallMessageHandler(recordingHandler);
        {
            // The logs folder does not exist yet: the log file has to make it.
            LogFile log(folder.filePath(u"logs/selvane.log"_s));
            LogFile::install(&log);
            qCWarning(lcLogTest) << "La sonnerie s’est arrêtée";
            qCDebug(lcLogTest) << "filtered out by the rules";
            // Taken out while the log object still lives. The next warning then reaches the
            // recorder but not the file, which is why one line is written and two are passed on.
            LogFile::uninstall();
            qCWarning(lcLogTest) << "after the log file went";
        }
        qInstallMessageHandler(before);

        const QStringList written = lines(folder.filePath(u"logs/selvane.log"_s));
        QCOMPARE(written.size(), 1);
        QVERIFY2(written[0].contains(u" warning selvane.logtest: La sonnerie s’est arrêtée"_s),
                 qPrintable(written[0]));
        // The text before the first space is the time, and it has to parse as an ISO date.
        QVERIFY(QDateTime::fromString(written[0].section(u' ', 0, 0), Qt::ISODateWithMs).isValid());
        QCOMPARE(passedOn, (QStringList{u"La sonnerie s’est arrêtée"_s, u"after the log file went"_s}));
    }

    // Every file stays under the limit, the newest lines are in the current file, and only the kept number
    // of older files remain, the oldest lines gone.
    void rotatesAtItsSizeKeepingTheNewestFiles()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"selvane.log"_s);
        // Four files of 400 bytes hold 1600 at most. Sixty lines, with an ISO time of at least 19
        // characters and nine of text, need 1800 or more, so the first must be gone.
        constexpr qint64 limit = 400;
        LogFile log(path, limit, 3);
        const QMessageLogContext context;
        // Padded to three digits, as in "ligne 007", so that the last three characters of a line
        // can be read back as its number.
        for (int number = 1; number <= 60; ++number)
            log.write(QtInfoMsg, context, u"ligne %1"_s.arg(number, 3, 10, QChar(u'0')));

        for (const QString &name : QStringList{path, path + u".1"_s, path + u".2"_s, path + u".3"_s}) {
            QVERIFY2(QFile::exists(name), qPrintable(name));
            QVERIFY(QFileInfo(name).size() <= limit);
        }
        QVERIFY(!QFile::exists(path + u".4"_s));
        QVERIFY(lines(path).constLast().endsWith(u"ligne 060"_s));
        const QStringList oldest = lines(path + u".3"_s);
        QVERIFY(!oldest.isEmpty());
        QVERIFY(!oldest.constFirst().endsWith(u"ligne 001"_s));
        // No line lost between the files that remain.
        const QStringList all = lines(path + u".3"_s) + lines(path + u".2"_s) + lines(path + u".1"_s) + lines(path);
        // The files are joined from oldest to newest, so a line lost or doubled at a rotation
        // breaks the step of one.
        for (qsizetype index = 1; index < all.size(); ++index)
            QCOMPARE(all[index].right(3).toInt(), all[index - 1].right(3).toInt() + 1);
    }

    void aFolderThatCannotBeMadeLosesOnlyTheLines()
    {
        QTemporaryDir folder;
        // A plain file stands where the folder should go, so creating the folder fails. Writing
        // must then return quietly and leave no file.
        QFile blocker(folder.filePath(u"not-a-folder"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogFile log(folder.filePath(u"not-a-folder/selvane.log"_s));
        log.write(QtWarningMsg, QMessageLogContext(), u"lost"_s);
        QVERIFY(!QFile::exists(log.path()));
    }

    void theFolderFollowsTheStateHome_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << QByteArray("/srv/state") << u"/srv/state/selvane"_s;
        QTest::newRow("relative, ignored") << QByteArray("state") << QDir::homePath() + u"/.local/state/selvane"_s;
        // A null array stands for an unset variable; the test tells it apart with isNull().
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + u"/.local/state/selvane"_s;
    }
    void theFolderFollowsTheStateHome()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(LogFile::defaultFolder(), folder);
        QCOMPARE(LogFile::defaultPath(), folder + u"/selvane.log"_s);
        qputenv("XDG_STATE_HOME", before);
    }
};

QTEST_GUILESS_MAIN(TestLogFile)

#include "tst_log_file.moc"
