/*
 * Decides from the arguments and the single-instance guard whether this process asks a running
 * copy to quit, ends at once, or becomes the running program. In the last case it sets up the
 * window, ties the guard's requests to it, starts it and runs the event loop until the window
 * reports that quitting has finished.
 */
#include "host_program.h"

#include "host_logging.h"
#include "program_icon.h"
#include "window_in_front.h"
#include "window_place_memory.h"

#include <QApplication>

#include <optional>

int runHostProgram(const QStringList &arguments, const HostWindow::RootFactory &rootFactory,
                   SingleInstance *instance)
{
    // Filled only when the caller passes no instance; declared ahead of the window, so it is
    // destroyed after it.
    std::optional<SingleInstance> ownInstance;
    SingleInstance &guard = instance ? *instance : ownInstance.emplace();
    // Compares the whole list: with another argument beside it, kQuitArgument does not count as a
    // quit request.
    if (arguments == QStringList{kQuitArgument}) {
        switch (guard.quitRunningCopy()) {
        case SingleInstance::QuitOutcome::NoneRan:
            return kNoCopyRan;
        case SingleInstance::QuitOutcome::EndedShown:
            return kEndedShownCopy;
        case SingleInstance::QuitOutcome::EndedHidden:
            return kEndedHiddenCopy;
        case SingleInstance::QuitOutcome::StillRunning:
            break;
        }
        return 1;
    }
    const SingleInstance::Role role = guard.claim();
    switch (role) {
    case SingleInstance::Role::First:
    case SingleInstance::Role::Unguarded:
        break;
    case SingleInstance::Role::HandedOver:
        qCInfo(lcHost) << "Selvane is already running: its window was brought forward";
        return 0;
    case SingleInstance::Role::Unanswered:
        return 1;
    }

    // Closing the window only hides it; the program ends through the tray menu.
    QApplication::setQuitOnLastWindowClosed(false);
    allowWindowActivation();
    QStringList applicationArguments = arguments;
    // removeAll takes out repeats too and returns their number, so more than 0 means the argument
    // was given.
    const bool startHidden = applicationArguments.removeAll(kHiddenArgument) > 0;
    HostWindow window(applicationArguments, rootFactory);
    window.setStartHidden(startHidden);
    window.rememberPlaceIn(WindowPlaceMemory::defaultPath());
    if (role == SingleInstance::Role::Unguarded)
        window.setHostNotice(kUnguardedNotice);
    QObject::connect(&guard, &SingleInstance::showRequested, &window, &HostWindow::restoreAndActivate);
    QObject::connect(&guard, &SingleInstance::quitRequested, &window, [&window] { window.quit(); });
    guard.setWindowHiddenQuery([&window] { return !window.isVisible(); });
    QObject::connect(&window, &HostWindow::quitFinished, qApp, [] { QCoreApplication::exit(0); });
    if (!window.start())
        return 1;
    return QApplication::exec();
}
