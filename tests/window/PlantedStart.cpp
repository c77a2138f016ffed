// What the tests' own build of Launcher.exe records of its run, in the order
// it happens: where it restricts the DLLs it loads, its request for the
// screens' density, its first window and its shell requests. The record
// goes to start-calls.txt in the current folder when the launcher ends,
// one call a line. Before each shell request the launcher loads planted.dll
// by name, as Windows' own DLLs load others by name when the shell opens
// the game or the page.

#include "ImportHook.h"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::TImportHook;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The system's functions that the replacements pass calls on to.
decltype(&::GetProcAddress) findExport = nullptr;
decltype(&::CreateWindowExW) createWindow = nullptr;
using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
using TSetContext = BOOL(WINAPI*)(HANDLE);
using TSetAwareness = HRESULT(WINAPI*)(int);
using TShellExecute = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*,
                                         const wchar_t*, int);
TSetDefaultDllDirectories setDefaultDllDirectories = nullptr;
TSetContext setContext = nullptr;
TSetAwareness setAwareness = nullptr;
TShellExecute shellExecute = nullptr;

BOOL WINAPI RestrictDlls(DWORD flags) {
    Calls().push_back("dll directories " + std::to_string(flags));
    return setDefaultDllDirectories(flags);
}

BOOL WINAPI SetContext(HANDLE context) {
    Calls().emplace_back("density request");
    return setContext(context);
}

HRESULT WINAPI SetAwareness(int awareness) {
    Calls().emplace_back("density request");
    return setAwareness(awareness);
}

HINSTANCE WINAPI Execute(HWND owner, const wchar_t* verb, const wchar_t* file,
                         const wchar_t* parameters, const wchar_t* directory, int show) {
    Calls().emplace_back("shell request");
    if (HMODULE planted = ::LoadLibraryW(L"planted.dll")) {
        Calls().emplace_back("planted.dll loaded");
        ::FreeLibrary(planted);
    }
    return shellExecute(owner, verb, file, parameters, directory, show);
}

HWND WINAPI MakeWindow(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                       LPVOID parameter) {
    if (parent == nullptr) {
        Calls().emplace_back("top-level window");
    }
    return createWindow(exStyle, className, name, style, x, y, width, height, parent, menu,
                        instance, parameter);
}

// Hands out a recording replacement in place of each function above.
template <typename TFunction>
FARPROC Replace(FARPROC found, TFunction& original, TFunction replacement) {
    if (found == nullptr) {
        return nullptr;
    }
    original = reinterpret_cast<TFunction>(reinterpret_cast<void*>(found));
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(replacement));
}

FARPROC WINAPI FindExport(HMODULE module, LPCSTR name) {
    FARPROC found = findExport(module, name);
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) == 0) {
        return found;
    }
    if (std::strcmp(name, "SetDefaultDllDirectories") == 0) {
        return Replace(found, setDefaultDllDirectories, &RestrictDlls);
    }
    if (std::strcmp(name, "SetProcessDpiAwarenessContext") == 0) {
        return Replace(found, setContext, &SetContext);
    }
    if (std::strcmp(name, "SetProcessDpiAwareness") == 0) {
        return Replace(found, setAwareness, &SetAwareness);
    }
    if (std::strcmp(name, "ShellExecuteW") == 0) {
        return Replace(found, shellExecute, &Execute);
    }
    return found;
}

// Set up before the launcher's own code runs, written out after it ends.
class TRecorder {
  public:
    TRecorder() {
        // Made first, so that the record outlives the recorder.
        Calls().reserve(16);
        findExport = find_.Original<decltype(&::GetProcAddress)>();
        createWindow = create_.Original<decltype(&::CreateWindowExW)>();
    }
    TRecorder(const TRecorder&) = delete;
    TRecorder& operator=(const TRecorder&) = delete;
    ~TRecorder() {
        std::ofstream file("start-calls.txt", std::ios::binary);
        for (const std::string& call : Calls()) {
            file << call << '\n';
        }
    }

  private:
    TImportHook find_{"kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&FindExport)};
    TImportHook create_{"user32.dll", "CreateWindowExW", reinterpret_cast<void*>(&MakeWindow)};
};

const TRecorder recorder;

} // namespace
