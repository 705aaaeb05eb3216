#include "main/selvane_entry.h"

#include "main/selvane_app.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

QWidget *createSelvaneRoot(const QStringList &arguments, const SelvaneEntryServices &services, QWidget *parent)
{
    // The arguments are handed over by the host; the application has no use for them.
    Q_UNUSED(arguments)
    // Every text and format of the application is fixed French; the one declared locale is en_US.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppTheme::apply(*application);
    SelvaneAppServices appServices;
    appServices.desktopHost = services.desktopHost;
    appServices.startupNotice = services.hostNotice;
    return new SelvaneApp(std::move(appServices), parent);
}

void showSelvaneMessage(QWidget *root, const QString &text)
{
    if (auto *app = qobject_cast<SelvaneApp *>(root))
        app->showBottomMessage(text);
}

QCoro::Task<> releaseSelvaneRoot(QWidget *root)
{
    const QPointer<QWidget> guarded(root);
    if (auto *app = qobject_cast<SelvaneApp *>(root))
        co_await app->release();
    delete guarded.data();
}
