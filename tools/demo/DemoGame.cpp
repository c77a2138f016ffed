// Stands in for WORMS 4 MAYHEM.exe in the demo game folder of tools/run:
// shows, in a window of its own, the folder it started in and the options it
// found in launcher.cfg there.

#include <windows.h>

#include <string>

namespace {

std::wstring ReadOptions() {
    HANDLE file = ::CreateFileW(L"launcher.cfg", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return L"(no launcher.cfg here)";
    }
    std::string bytes(4096, '\0');
    DWORD got = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(file);
    bytes.resize(got);
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                              static_cast<int>(text.size()))));
    return text;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    std::wstring folder(32768, L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    const std::wstring text = L"The game would start now.\n\nFolder: " + folder +
                              L"\nArguments: \"" + commandLine + L"\"\n\nlauncher.cfg:\n" +
                              ReadOptions();
    ::MessageBoxW(nullptr, text.c_str(), L"WORMS 4 MAYHEM (demo)", MB_OK | MB_ICONINFORMATION);
    return 0;
}
