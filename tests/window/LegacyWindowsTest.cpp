// The window on Windows that lack what newer ones have: the density and
// frame before Windows 10 version 1607, which has neither GetDpiForWindow
// nor AdjustWindowRectExForDpi, and the panels without visual styles. The
// launcher looks these functions up once per process, so these suites run
// in a process of their own, with the lookup answering that the density
// functions are missing and that the visual styles are off, or on where a
// test switches them on.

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

// Whether the visual styles are on, as the launcher's lookup of
// IsAppThemed answers. Wine's IsAppThemed ignores an application's theme
// properties, and switching the styles off for real changes the whole
// prefix, so the tests answer for the system here.
bool visualStyles = false;

BOOL WINAPI VisualStyles() {
    return visualStyles ? TRUE : FALSE;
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
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&VisualStyles));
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
using ThemeChangeTest = LegacyWindowsTest;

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
    HWND root = ::GetAncestor(form.Find(L"Button1"), GA_ROOT);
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

// What Windows does when the visual styles are switched on or off, as a
// high-contrast scheme does: IsAppThemed answers anew, and every window
// hears WM_THEMECHANGED. The styles stay as they were for the other tests
// however this one ends.
class TVisualStylesSwitch {
  public:
    explicit TVisualStylesSwitch(HWND root) : root_(root) {}
    TVisualStylesSwitch(const TVisualStylesSwitch&) = delete;
    TVisualStylesSwitch& operator=(const TVisualStylesSwitch&) = delete;
    ~TVisualStylesSwitch() { visualStyles = false; }

    void Switch(bool on) const {
        visualStyles = on;
        ::SendMessageW(root_, WM_THEMECHANGED, 0, 0);
        ::EnumChildWindows(
            root_,
            [](HWND child, LPARAM) {
                ::SendMessageW(child, WM_THEMECHANGED, 0, 0);
                return TRUE;
            },
            0);
    }

  private:
    HWND root_;
};

// What the screen shows at a point of the panel once every window has
// drawn what it had to draw; the test invalidates nothing itself.
COLORREF ShownAt(HWND root, HWND panel, POINT at) {
    ::RedrawWindow(root, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = ::GetDC(panel);
    const COLORREF pixel = ::GetPixel(dc, at.x, at.y);
    ::ReleaseDC(panel, dc);
    return pixel;
}

// With visual styles "Panel1" lets the banner beneath it show through;
// without them it fills itself with the button face. Switched while the
// window stands, the panel follows at once, both ways.
TEST_F(ThemeChangeTest, PanelFollowsVisualStylesSwitchedOffAndOn) {
    visualStyles = true;
    window::TForm1 form(::GetModuleHandleW(nullptr));
    HWND root = ::GetAncestor(form.Find(L"Button1"), GA_ROOT);
    const TVisualStylesSwitch styles(root);
    ::ShowWindow(root, SW_SHOWNORMAL);
    HWND panel = ::FindWindowExW(root, nullptr, nullptr, L"Panel1");
    ASSERT_NE(panel, nullptr);
    // Far from the caption in the middle, inside the banner.
    const POINT corner{10, 10};
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF banner = ShownAt(root, panel, corner);
    ASSERT_NE(banner, face) << "the banner shows through the panel";

    styles.Switch(false);
    EXPECT_EQ(ShownAt(root, panel, corner), face) << "styles off: the panel's own face";
    styles.Switch(true);
    EXPECT_EQ(ShownAt(root, panel, corner), banner) << "styles on: the banner again";

    ::DestroyWindow(root);
    MSG quit{};
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
