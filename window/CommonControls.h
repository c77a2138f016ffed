#pragma once

#include <windows.h>

#include <commctrl.h>

namespace window {

// comctl32.dll is not among the DLLs that Windows always takes from its own
// folder, so the launcher does not import it: it is loaded by hand once DLLs
// may come only from the system folder. The manifest still makes it
// version 6 from the side-by-side store. Each of these throws when the DLL
// or the function cannot be found.
void InitCommonControls(DWORD classes);
void InstallSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
void RemoveSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefaultSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace window
