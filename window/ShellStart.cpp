#include "ShellStart.h"

#include "Application.h"
#include "Paths.h"
#include "SystemLibrary.h"

#include <objbase.h>

namespace window {

namespace {

// COM, initialised on this thread as the shell wants it for ShellExecuteW,
// until the program ends.
class TComApartment {
  public:
    TComApartment()
        : initialised_(coInitializeEx_.get() != nullptr &&
                       SUCCEEDED(coInitializeEx_.get()(nullptr, COINIT_APARTMENTTHREADED |
                                                                    COINIT_DISABLE_OLE1DDE))) {}
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;
    ~TComApartment() {
        if (initialised_ && coUninitialize_.get() != nullptr) {
            coUninitialize_.get()();
        }
    }

  private:
    os::TSystemFunction<HRESULT(WINAPI*)(void*, DWORD)> coInitializeEx_{L"ole32.dll",
                                                                        "CoInitializeEx"};
    os::TSystemFunction<void(WINAPI*)()> coUninitialize_{L"ole32.dll", "CoUninitialize"};
    bool initialised_;
};

} // namespace

void ShellStart(HWND owner, std::wstring_view file, std::wstring_view parameters,
                std::wstring_view directory, int showMode) {
    // The shell and COM are loaded on the first request rather than at
    // start, which they would slow down.
    static const TComApartment com;
    static const os::TSystemFunction<HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*,
                                                        const wchar_t*, const wchar_t*, int)>
        shellExecute(L"shell32.dll", "ShellExecuteW");
    if (shellExecute.get() == nullptr) {
        return;
    }
    // Copies, because the shell wants NUL-terminated texts; empty ones are
    // passed as empty texts, never as null.
    const std::wstring fileText(file);
    const std::wstring parameterText(parameters);
    const std::wstring directoryText(directory);
    shellExecute.get()(owner, nullptr, fileText.c_str(), parameterText.c_str(),
                       directoryText.c_str(), showMode);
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
