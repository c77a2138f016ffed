// The launcher's request to draw itself at each screen's density, as Windows
// of each age answers it. Wine answers only one way, so the system's
// functions are replaced by ones that answer as the case says and record
// what was asked of them.

#include "DensityAwareness.h"

#include "CaseName.h"
#include "ImportHook.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::TImportHook;

struct TDensityCase {
    const char* Name;
    // Whether user32 has SetProcessDpiAwarenessContext (Windows 10, 1607 on).
    bool HasContext;
    // Its answers for per-monitor v2 and per-monitor: 0 when it succeeds,
    // else the error it sets.
    DWORD V2Error;
    DWORD V1Error;
    // Whether shcore.dll is there (Windows 8.1 on), and what its
    // SetProcessDpiAwareness answers.
    bool HasShcore;
    HRESULT ShcoreAnswer;
    std::vector<std::string> Asked;
};

const TDensityCase kDensityCases[] = {
    {"Windows 10 from 1703", true, 0, 0, true, S_OK, {"context -4"}},
    {"Windows 10 1607", true, ERROR_INVALID_PARAMETER, 0, true, S_OK, {"context -4", "context -3"}},
    // Wine 8: every process is per-monitor already, and v2 is unknown.
    {"settled before the request",
     true,
     ERROR_INVALID_PARAMETER,
     ERROR_ACCESS_DENIED,
     true,
     S_OK,
     {"context -4", "context -3"}},
    {"both contexts refused otherwise",
     true,
     ERROR_INVALID_PARAMETER,
     ERROR_INVALID_PARAMETER,
     true,
     S_OK,
     {"context -4", "context -3", "awareness 2"}},
    {"Windows 8.1", false, 0, 0, true, S_OK, {"awareness 2"}},
    {"shcore refusing", false, 0, 0, true, E_ACCESSDENIED, {"awareness 2", "system aware"}},
    {"Windows 7", false, 0, 0, false, S_OK, {"system aware"}},
};

// The case being run and what it recorded; the replacements cannot carry
// state of their own.
const TDensityCase* current = nullptr;
std::vector<std::string> asked;

BOOL WINAPI SetContext(HANDLE context) {
    const auto value = reinterpret_cast<std::intptr_t>(context);
    asked.push_back("context " + std::to_string(value));
    const DWORD error = value == -4 ? current->V2Error : current->V1Error;
    ::SetLastError(error);
    return error == 0 ? TRUE : FALSE;
}

HRESULT WINAPI SetAwareness(int awareness) {
    asked.push_back("awareness " + std::to_string(awareness));
    return current->ShcoreAnswer;
}

BOOL WINAPI SetSystemAware() {
    asked.push_back("system aware");
    return TRUE;
}

TImportHook* findHook = nullptr;

FARPROC WINAPI FindExport(HMODULE module, LPCSTR name) {
    const bool byName = HIWORD(reinterpret_cast<std::uintptr_t>(name)) != 0;
    if (byName && std::string(name) == "SetProcessDpiAwarenessContext") {
        return current->HasContext ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SetContext))
                                   : nullptr;
    }
    if (byName && std::string(name) == "SetProcessDpiAwareness") {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SetAwareness));
    }
    return findHook->Original<decltype(&::GetProcAddress)>()(module, name);
}

TImportHook* loadHook = nullptr;

HMODULE WINAPI LoadSystemLibrary(LPCWSTR name, HANDLE file, DWORD flags) {
    if (!current->HasShcore && std::wstring(name) == L"shcore.dll") {
        ::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return loadHook->Original<decltype(&::LoadLibraryExW)>()(name, file, flags);
}

class DensityAwarenessTest : public testing::TestWithParam<TDensityCase> {};

TEST_P(DensityAwarenessTest, AsksForTheBestThatThisWindowsOffers) {
    current = &GetParam();
    asked.clear();
    TImportHook find("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&FindExport));
    TImportHook load("kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(&LoadSystemLibrary));
    const TImportHook systemAware("user32.dll", "SetProcessDPIAware",
                                  reinterpret_cast<void*>(&SetSystemAware));
    findHook = &find;
    loadHook = &load;

    program::AskForPerMonitorDensity();

    EXPECT_EQ(asked, GetParam().Asked);
    findHook = nullptr;
    loadHook = nullptr;
    current = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, DensityAwarenessTest, testing::ValuesIn(kDensityCases),
                         testing_support::TCaseName());

} // namespace
