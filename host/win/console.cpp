#include "console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

// Points `stream` at the console. When that fails, its descriptor becomes a copy of standard output's, so
// whatever reached the console through standard output still does.
void ReopenOnConsole(FILE *stream, int descriptor)
{
    if (!freopen("CONOUT$", "w", stream))
        _dup2(_fileno(stdout), descriptor);
}

// The C++ stream objects follow the C streams again, and forget failures from before they had a console.
// The console shows what the program writes as UTF-8 (the manifest makes it the program's narrow code
// page), not in the console's own code page, which would garble accents.
void ResyncStandardStreams()
{
    SetConsoleOutputCP(CP_UTF8);
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

// A GUI program's standard stream has no descriptor unless the parent redirected it to a file or pipe.
bool IsConnected(FILE *stream)
{
    return _fileno(stream) >= 0 && _get_osfhandle(_fileno(stream)) >= 0;
}

} // namespace

void SetUpConsole()
{
    if (!AttachParentConsole() && IsDebuggerPresent())
        OpenDebugConsole();
}

bool AttachParentConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // Redirections the parent made (to a file, a pipe) are kept.
    if (!IsConnected(stdout))
        ReopenOnConsole(stdout, 1);
    if (!IsConnected(stderr))
        ReopenOnConsole(stderr, 2);
    ResyncStandardStreams();
    return true;
}

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    ReopenOnConsole(stdout, 1);
    ReopenOnConsole(stderr, 2);
    ResyncStandardStreams();
}
