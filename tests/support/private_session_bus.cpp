/*
 * Replaces the test process with dbus-run-session running the same command line, after setting an
 * environment variable that tells the second run it is inside.
 */
#include "private_session_bus.h"

#include <QtGlobal>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace PrivateSessionBus {

namespace {

constexpr const char *kInsideVariable = "SELVANE_PRIVATE_SESSION_BUS";

} // namespace

bool inside()
{
    return qEnvironmentVariableIsSet(kInsideVariable);
}

int runInside(int argc, char **argv)
{
    setenv(kInsideVariable, "1", 1);
    std::vector<char *> command{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
    for (int i = 0; i < argc; ++i)
        command.push_back(argv[i]);
    command.push_back(nullptr);
    // Returns only on failure, so the lines below are the error path.
    execvp(command[0], command.data());
    qWarning("dbus-run-session could not be started: install dbus");
    return 1;
}

} // namespace PrivateSessionBus
