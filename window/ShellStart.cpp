#include "ShellStart.h"

#include "Application.h"

#include <shellapi.h>

void ShellStart(HWND owner, std::wstring_view file, std::wstring_view parameters,
                std::wstring_view directory, int showMode) {
    // Copies, because the shell wants NUL-terminated texts; empty ones are
    // passed as empty texts, never as null.
    const std::wstring fileText(file);
    const std::wstring parameterText(parameters);
    const std::wstring directoryText(directory);
    ::ShellExecuteW(owner, nullptr, fileText.c_str(), parameterText.c_str(), directoryText.c_str(),
                    showMode);
}

std::wstring FolderOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos) {
        return {};
    }
    const bool driveRoot = slash == 2 && path[1] == L':';
    return std::wstring(path.substr(0, driveRoot ? slash + 1 : slash));
}

std::wstring ExecutableFolder() {
    return FolderOf(window::ExecutablePath());
}
