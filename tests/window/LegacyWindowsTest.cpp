// The window on Windows that lack what newer ones have: the density and
// frame before Windows 10 version 1607, which has neither GetDpiForWindow
// nor AdjustWindowRectExForDpi, and the panels without visual styles. The
// launcher looks these functions up once per process, so these suites run
// in a process of their own, with the lookup answering that the density
// functions are missing and that the visual styles are off.

#include "Density.h"
#include "Unit1.h"

#include "ImportHook.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::TImportHook;

TImportHook* findHook = nullptr;
std::vector<std::string> refused;

BOOL WINAPI VisualStylesOff() {
    return FALSE;
}

FARPROC WINAPI FindExport(HMODULE module, LPCSTR name) {
    // Ordinals are passed on: only named lookups are answered here.
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF) {
        if (std::strcmp(name, "GetDpiForWindow") == 0 ||
            std::strcmp(name, "AdjustWindowRectExForDpi") == 0) {
            refused.emplace_back(name);
            ::SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        if (std::strcmp(name, "IsAppThemed") == 0) {
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&VisualStylesOff));
        }
    }
    return findHook->Original<decltype(&::GetProcAddress)>()(module, name);
}

// Every suite here runs with the lookup answered so from its start.
class LegacyWindowsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static TImportHook find("kernel32.dll", "GetProcAddress",
                                reinterpret_cast<void*>(&FindExport));
        findHook = &find;
    }
};

bool WasRefused(const char* name) {
    return std::find(refused.begin(), refused.end(), name) != refused.end();
}

using LegacyDensityTest = LegacyWindowsTest;
using ClassicPanelTest = LegacyWindowsTest;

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
    EXPECT_TRUE(WasRefused("GetDpiForWindow"));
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
    EXPECT_TRUE(WasRefused("AdjustWindowRectExForDpi"));
}

// Without visual styles "Panel1" fills itself with the button face and hides
// the banner beneath it. Its client area is painted over in another colour
// first, which only the panel's own painting can cover again.
TEST_F(ClassicPanelTest, PanelFillsItselfWithTheButtonFace) {
    window::TForm1 form(::GetModuleHandleW(nullptr));
    HWND root = ::GetAncestor(form.Button1, GA_ROOT);
    ::ShowWindow(root, SW_SHOWNORMAL);
    HWND panel = ::FindWindowExW(root, nullptr, nullptr, L"Panel1");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(::RedrawWindow(root, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW));

    HDC dc = ::GetDC(panel);
    const RECT corner{0, 0, 20, 20};
    const COLORREF other = RGB(255, 0, 255);
    HBRUSH brush = ::CreateSolidBrush(other);
    ::FillRect(dc, &corner, brush);
    ::DeleteObject(brush);
    ASSERT_EQ(::GetPixel(dc, 10, 10), other);
    ASSERT_TRUE(::RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    // The caption stands in the middle, far from the corner.
    const COLORREF painted = ::GetPixel(dc, 10, 10);
    ::ReleaseDC(panel, dc);
    EXPECT_EQ(painted, ::GetSysColor(COLOR_BTNFACE));

    ::DestroyWindow(root);
    // The window ends the message loop when it is destroyed; this process
    // has no loop to end.
    MSG quit{};
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
