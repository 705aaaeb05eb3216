#pragma once

// The console of a Windows GUI program, which has none of its own.

// At program start: attach to the console of the process that started us (a command prompt), so its
// user sees our output; when there is none and a debugger is attached, open a console of our own.
// Without either the program has no console. The console then reads the program's output as UTF-8.
void SetUpConsole();

// Attaches to the parent process's console; false when it has none. Standard output and error that the
// parent did not redirect are pointed at that console.
bool AttachParentConsole();

// Creates a console and points standard output and error at it; does nothing when none can be created.
void OpenDebugConsole();
