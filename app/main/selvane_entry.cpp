#include "main/selvane_entry.h"

#include "main/selvane_app.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QLocale>

QWidget *createSelvaneRoot(const QStringList &arguments, QWidget *parent)
{
    // The arguments are handed over by the host; the application has no use for them.
    Q_UNUSED(arguments)
    // Every text and format of the application is fixed French; the one declared locale is en_US.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppTheme::apply(*application);
    return new SelvaneApp({}, parent);
}
