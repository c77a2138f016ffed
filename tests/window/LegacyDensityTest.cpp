// The window's density and frame on Windows before 10 version 1607, which
// have neither GetDpiForWindow nor AdjustWindowRectExForDpi. The launcher
// looks them up once per process, so this suite runs alone in its own
// process with the lookup answering that they are missing.

#include "Density.h"

#include "ImportHook.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::TImportHook;

TImportHook* findHook = nullptr;
std::vector<std::string> refused;

FARPROC WINAPI FindExport(HMODULE module, LPCSTR name) {
    // Ordinals are passed on: only named lookups are answered here.
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF &&
        (std::strcmp(name, "GetDpiForWindow") == 0 ||
         std::strcmp(name, "AdjustWindowRectExForDpi") == 0)) {
        refused.emplace_back(name);
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return findHook->Original<decltype(&::GetProcAddress)>()(module, name);
}

class LegacyDensityTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static TImportHook find("kernel32.dll", "GetProcAddress",
                                reinterpret_cast<void*>(&FindExport));
        findHook = &find;
    }
};

int ScreenDensity() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

TEST_F(LegacyDensityTest, WindowHasTheScreensDensity) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const int dpi = window::DensityOf(window);
    ::DestroyWindow(window);
    EXPECT_EQ(dpi, ScreenDensity());
    EXPECT_EQ(refused, std::vector<std::string>{"GetDpiForWindow"});
}

TEST_F(LegacyDensityTest, FrameIsTheOneTheSystemDrawsForTheStyle) {
    const SIZE client{443, 275};
    for (const DWORD style : {DWORD{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
                              DWORD{WS_POPUP | WS_BORDER}}) {
        RECT expected{0, 0, client.cx, client.cy};
        ASSERT_TRUE(::AdjustWindowRectEx(&expected, style, FALSE, 0));
        const SIZE outer = window::OuterSizeFor(client, style, 0, ScreenDensity());
        EXPECT_EQ(outer.cx, expected.right - expected.left) << "style " << style;
        EXPECT_EQ(outer.cy, expected.bottom - expected.top) << "style " << style;
        EXPECT_GT(outer.cy, client.cy) << "a caption and a frame around the client area";
    }
    EXPECT_EQ(refused.back(), "AdjustWindowRectExForDpi");
}

} // namespace
