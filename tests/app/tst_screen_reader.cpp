// The portal as a screen reader meets it: the program runs with its real accessibility bridge under a
// private X server and D-Bus session, and a separate process asks the AT-SPI bus what a screen reader
// would ask (screen_reader_checks.py): the amounts of the finance rows, the references and amounts of
// the order rows, the profile menu's entries, and the launch-at-startup switch's Toggle action, which
// must write and remove the autostart entry while the status line follows.

#include "support/portal_window.h"
#include "support/x_session.h"

#include "theme/app_theme.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestScreenReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    SandboxBackend m_sandbox;
    PortalWindow m_portal;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        AppTheme::apply(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(m_sandbox.start(2), qPrintable(m_sandbox.errorString()));
    }

    void cleanupTestCase()
    {
        if (m_portal.window)
            QVERIFY(m_portal.quit());
        m_portal.end();
    }

    void aScreenReaderReachesEveryValue()
    {
        QVERIFY(m_portal.start(m_sandbox.url(), u"/opt/selvane/bin/selvane"_s));
        QVERIFY(m_portal.signIn());

        QProcess reader;
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(u"/usr/bin/python3"_s,
                     {QStringLiteral(SELVANE_SOURCE_DIR "/tests/app/screen_reader_checks.py"),
                      QCoreApplication::applicationName(),
                      m_config.filePath(u"autostart/com.quenordis.Selvane.desktop"_s)});
        QVERIFY(reader.waitForStarted());
        // The reader's questions are answered by this process's event loop: it must keep running.
        QVERIFY(QTest::qWaitFor([&reader] { return reader.state() == QProcess::NotRunning; }, 240000));
        const QString output = QString::fromUtf8(reader.readAll());
        qInfo().noquote() << output;
        QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, qPrintable(output));
        QVERIFY(output.contains(u"entry written, status on"_s));
        // "Se déconnecter" chosen in the tree signed the merchant out.
        QTRY_COMPARE(m_portal.app->screen(), SelvaneApp::Screen::SignIn);
    }
};

int main(int argc, char **argv)
{
    if (!XSession::inside())
        return XSession::runInside(argc, argv);
    // The bridge to the AT-SPI bus, as when a screen reader runs; the bus itself is started on demand by
    // the D-Bus session.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    TestScreenReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_reader.moc"
