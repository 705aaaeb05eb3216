#pragma once

// A D-Bus session bus of the test's own, so services it plays (a notification server, a tray host)
// reach no other program and no other test.
namespace PrivateSessionBus {

// True inside the bus started by runInside().
bool inside();

// Runs this test program again on a new session bus (dbus-run-session) and gives its exit code. Call
// first thing in main(), after XSession::runInside() when both are needed.
int runInside(int argc, char **argv);

} // namespace PrivateSessionBus
