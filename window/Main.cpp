#include "Application.h"
#include "Unit1.h"

#include <commctrl.h>
#include <objbase.h>

#include <optional>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    // Libraries that are not Windows' own must never come from the game's
    // folder, which others may write to. Looked up, as Windows 7 has it only
    // with an update.
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    if (const auto setDefaultDllDirectories =
            reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void*>(::GetProcAddress(
                ::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")))) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The banner is decoded by the Windows Imaging Component, a COM server.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<TForm1> form;
    // A launcher that could not start has said why; it ends with a failure.
    int exitCode = 1;
    if (window::RunEvent(nullptr, [&] {
            form.emplace(instance);
            form->Show(showCommand);
        })) {
        MSG message{};
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            window::RunEvent(nullptr, [&] {
                if (!form->HandleDialogKey(message)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessageW(&message);
                }
            });
        }
        exitCode = static_cast<int>(message.wParam);
    }
    form.reset();
    if (SUCCEEDED(com)) {
        ::CoUninitialize();
    }
    return exitCode;
}
