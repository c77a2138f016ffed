#include "Application.h"
#include "Unit1.h"

#include <commctrl.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The banner is decoded by the Windows Imaging Component, a COM server.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    window::RunEvent(nullptr, [&] {
        TForm1 form(instance);
        form.Show(showCommand);
        MSG message{};
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!form.HandleDialogKey(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    });
    if (SUCCEEDED(com)) {
        ::CoUninitialize();
    }
    return 0;
}
