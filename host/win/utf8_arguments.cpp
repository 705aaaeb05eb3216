#include "utf8_arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace {

// Windows command lines are at most this many UTF-16 units long.
constexpr size_t kMaxTextLength = 32767;

} // namespace

std::string ToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int inputLength = static_cast<int>(wcsnlen(text, kMaxTextLength));
    const int outputLength =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, inputLength, nullptr, 0, nullptr, nullptr);
    // 0 for an empty text and for invalid UTF-16 alike.
    if (outputLength == 0)
        return {};
    std::string output(static_cast<size_t>(outputLength), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, inputLength, output.data(), outputLength,
                            nullptr, nullptr) == 0)
        return {};
    return output;
}

std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    // The first element is the program path.
    for (int index = 1; index < count; ++index)
        result.push_back(ToUtf8(arguments[index]));
    LocalFree(arguments);
    return result;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return CommandLineArgumentsUtf8(GetCommandLineW());
}
