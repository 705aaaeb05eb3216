#pragma once

// The program's command line as UTF-8, for code that works in UTF-8 whatever the Windows code page.

#include <string>
#include <vector>

// UTF-16 to UTF-8. Empty for a null text, and for a text that is not valid UTF-16 (a lone surrogate):
// nothing is replaced, so a damaged text never passes for a real one.
std::string ToUtf8(const wchar_t *text);

// The arguments after the program path, split as the shell splits them, each converted with ToUtf8; an
// argument that cannot be converted stays in its place as an empty string. Empty when the command line
// cannot be split.
std::vector<std::string> CommandLineArgumentsUtf8();

// The same for a given command line (the first element is the program path).
std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine);
