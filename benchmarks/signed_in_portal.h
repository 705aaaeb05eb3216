#pragma once

// What the benchmarks that drive the whole program share: the sandbox backend run beside it at the lowest
// priority, and the real root signed in as the sandbox's owner through the sign-in page.

#include "data/secure_key_value_store.h"
#include "harness/widget_lookup.h"
#include "main/selvane_app.h"
#include "pages/shell/selvane_shell.h"
#include "widgets/action_button.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace bench {

using namespace Qt::StringLiterals;

// Nothing is remembered between runs.
class ForgetfulStore : public SecureKeyValueStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// Starts tools/sandbox on a free port with no order waiting and the extra `options`; gives its URL, or an
// empty text when it did not start listening within 10 s. The backend is another machine for a merchant:
// here it runs beside the program, at the lowest priority, so it takes as little as it can of the cores
// the program's frames need.
inline QString startSandbox(QProcess &sandbox, const QStringList &options = {})
{
    sandbox.setWorkingDirectory(QStringLiteral(SELVANE_SOURCE_DIR));
    sandbox.start(u"nice"_s, QStringList{u"-n"_s, u"19"_s, u"node"_s, u"tools/sandbox/server.mjs"_s,
                                         u"--port"_s, u"0"_s, u"--pending"_s, u"0"_s} +
                                 options);
    QString url;
    const bool listening = QTest::qWaitFor(
        [&] {
            const QString out = QString::fromUtf8(sandbox.peek(4096));
            const qsizetype at = out.indexOf(u"listening on "_s);
            if (at < 0)
                return false;
            url = out.mid(at + 13).section(u'\n', 0, 0).trimmed();
            return true;
        },
        10000);
    return listening ? url : QString();
}

// Signs in as the sandbox's owner through the sign-in page and waits for the shell's first dashboard.
inline bool signInAsOwner(SelvaneApp &app)
{
    if (!QTest::qWaitForWindowExposed(&app) ||
        !QTest::qWaitFor([&] { return app.screen() == SelvaneApp::Screen::SignIn; }, 10000))
        return false;
    QWidget *page = app.currentScreen();
    QTest::keyClicks(fieldNamed(page, u"Numéro de téléphone"_s), u"+221 77 100 00 01"_s);
    QTest::keyClicks(fieldNamed(page, u"Mot de passe"_s), u"thieboudienne"_s);
    QTest::mouseClick(findByText<ActionButton>(page, u"Se connecter"_s), Qt::LeftButton);
    const auto shell = [&] { return qobject_cast<SelvaneShell *>(app.currentScreen()); };
    return QTest::qWaitFor([&] { return shell() != nullptr; }, 20000) &&
           QTest::qWaitFor([&] { return !shell()->state()->dashboardResult().isLoading(); }, 20000);
}

// The resident memory of this process, in KiB, or -1.
inline qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace bench
