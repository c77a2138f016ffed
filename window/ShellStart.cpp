#include "ShellStart.h"

#include "Application.h"
#include "Paths.h"
#include "SystemLibrary.h"

#include <objbase.h>

namespace window {

namespace {

// The shell and COM are loaded on the first request rather than at start,
// which they would slow down; COM is initialised then, on this thread, as
// the shell wants it for ShellExecuteW.
class TShell {
  public:
    TShell()
        : comInitialised_(coInitializeEx_ != nullptr &&
                          SUCCEEDED(coInitializeEx_(nullptr, COINIT_APARTMENTTHREADED |
                                                                 COINIT_DISABLE_OLE1DDE))) {}
    TShell(const TShell&) = delete;
    TShell& operator=(const TShell&) = delete;
    ~TShell() {
        if (comInitialised_) {
            coUninitialize_();
        }
    }

    void Execute(HWND owner, const wchar_t* file, const wchar_t* parameters,
                 const wchar_t* directory, int showMode) const {
        if (shellExecute_ != nullptr) {
            shellExecute_(owner, nullptr, file, parameters, directory, showMode);
        }
    }

  private:
    using TCoInitializeEx = HRESULT(WINAPI*)(void*, DWORD);
    using TCoUninitialize = void(WINAPI*)();
    using TShellExecute = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*,
                                             const wchar_t*, int);

    os::TSystemLibrary ole32_{L"ole32.dll"};
    os::TSystemLibrary shell32_{L"shell32.dll"};
    TCoInitializeEx coInitializeEx_ = ole32_.Find<TCoInitializeEx>("CoInitializeEx");
    TCoUninitialize coUninitialize_ = ole32_.Find<TCoUninitialize>("CoUninitialize");
    TShellExecute shellExecute_ = shell32_.Find<TShellExecute>("ShellExecuteW");
    bool comInitialised_;
};

} // namespace

void ShellStart(HWND owner, std::wstring_view file, std::wstring_view parameters,
                std::wstring_view directory, int showMode) {
    static const TShell shell;
    // Copies, because the shell wants NUL-terminated texts; empty ones are
    // passed as empty texts, never as null.
    const std::wstring fileText(file);
    const std::wstring parameterText(parameters);
    const std::wstring directoryText(directory);
    shell.Execute(owner, fileText.c_str(), parameterText.c_str(), directoryText.c_str(), showMode);
}

std::wstring FolderOf(std::wstring_view path) {
    const std::wstring_view folder = path.substr(0, path.size() - os::LastNameOf(path).size());
    const bool driveRoot = folder.size() == 3 && folder[1] == L':';
    return std::wstring(folder.empty() || driveRoot ? folder : folder.substr(0, folder.size() - 1));
}

std::wstring ExecutableFolder() {
    return FolderOf(ExecutablePath());
}

} // namespace window
