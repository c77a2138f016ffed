#include "Application.h"
#include "CommonControls.h"
#include "DensityAwareness.h"
#include "StartupTrace.h"
#include "SystemLibrary.h"
#include "Unit1.h"

#include <optional>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    window::TraceStartup(L"wWinMain");
    // Libraries that are not Windows' own must never come from the game's
    // folder, which others may write to. Looked up, as Windows 7 has it only
    // with an update.
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    if (const auto setDefaultDllDirectories = os::ExportedBy<TSetDefaultDllDirectories>(
            ::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    program::AskForPerMonitorDensity();
    std::optional<window::TForm1> form;
    // A launcher that could not start has said why; it ends with a failure.
    int exitCode = 1;
    if (window::RunEvent(nullptr, [&] {
            window::InitCommonControls(ICC_STANDARD_CLASSES | ICC_TAB_CLASSES);
            window::TraceStartup(L"common controls");
            form.emplace(instance);
            form->Show(showCommand);
        })) {
        MSG message{};
        for (;;) {
            window::TraceIdle();
            if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
                break;
            }
            window::RunEvent(nullptr, [&] {
                if (!form->HandleDialogKey(message)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessageW(&message);
                }
            });
        }
        exitCode = static_cast<int>(message.wParam);
    }
    return exitCode;
}
