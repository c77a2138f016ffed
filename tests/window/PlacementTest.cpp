// Where the window first stands on a desktop smaller than itself, as a
// small screen at a high density gives: centred, but never beyond the
// desktop's left or top edge, where its title bar would be out of reach.
// The desktop's size is answered here, in the test's own process.

#include "Unit1.h"

#include "ImportHook.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

namespace {

using testing_support::TImportHook;

// The desktop across all monitors: where it begins and how large it is.
struct TDesktop {
    int Left;
    int Top;
    int Width;
    int Height;
};

TImportHook* metricsHook = nullptr;
TDesktop desktop{};

int WINAPI Metric(int index) {
    switch (index) {
    case SM_XVIRTUALSCREEN:
        return desktop.Left;
    case SM_YVIRTUALSCREEN:
        return desktop.Top;
    case SM_CXVIRTUALSCREEN:
        return desktop.Width;
    case SM_CYVIRTUALSCREEN:
        return desktop.Height;
    default:
        return metricsHook->Original<decltype(&::GetSystemMetrics)>()(index);
    }
}

// Where the window stands once made, on the desktop that `desktop` says.
RECT PlacedOn(const TDesktop& answered) {
    desktop = answered;
    TImportHook hook("user32.dll", "GetSystemMetrics", reinterpret_cast<void*>(&Metric));
    metricsHook = &hook;
    std::optional<window::TForm1> form(std::in_place, ::GetModuleHandleW(nullptr));
    RECT outer{};
    ::GetWindowRect(::GetAncestor(form->Find(L"Button1"), GA_ROOT), &outer);
    form.reset();
    metricsHook = nullptr;
    // The window ends the message loop when it is destroyed; this process
    // has no loop to end.
    MSG quit{};
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return outer;
}

TEST(Form1PlacementTest, StandsCentredOnALargeDesktop) {
    const TDesktop large{-1280, 100, 4000, 3000};
    const RECT outer = PlacedOn(large);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, large.Left + (large.Width - width) / 2);
    EXPECT_EQ(outer.top, large.Top + (large.Height - height) / 2);
}

TEST(Form1PlacementTest, NeverStandsBeyondTheLeftOrTopEdgeOfASmallDesktop) {
    // Narrower and lower than the window, which is 239 x 296 pixels inside
    // its frame at the least.
    const TDesktop small{-100, 50, 150, 120};
    const RECT outer = PlacedOn(small);
    EXPECT_EQ(outer.left, small.Left);
    EXPECT_EQ(outer.top, small.Top);
}

} // namespace
