/*
 * Implements the two window classes that hold other controls. Both procedures do their work inside
 * RunProcedure, so a failure is reported and answered with 0 instead of being thrown into Windows.
 * A panel sizes and draws its own frame, then paints its client area from what lies beneath plus a
 * centred caption. A tab sheet leaves everything but the forwarded messages to DefWindowProcW. The
 * classes must be registered before a window of either is created.
 */
#include "Containers.h"

#include "Application.h"
#include "Form1Layout.h"
#include "GdiHandles.h"
#include "Theme.h"
#include "WindowClass.h"
#include "WindowText.h"

#include <string>
#include <vector>

namespace window {

namespace {

bool PassesOnToForm(UINT message) {
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM;
}

LRESULT ForwardToForm(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // GA_ROOT skips containers in between, so a check box in a panel on a page reaches the form in
    // one send. The form's answer goes back to the control.
    return ::SendMessageW(::GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
}

// With visual styles a panel has no background of its own: what lies under
// it, the parent's background and any sibling below it (the banner), shows
// through. Siblings elsewhere are not drawn for nothing.
void PaintWhatLiesBeneath(HWND panel, HDC dc) {
    RECT client{};
    ::GetClientRect(panel, &client);
    DrawThemeParentBackground(panel, dc, &client);
    RECT area{};
    ::GetWindowRect(panel, &area);
    // GW_HWNDNEXT walks down the z-order, so this list runs from top to bottom; drawing goes
    // through it in reverse to let upper siblings cover lower ones.
    std::vector<HWND> below;
    for (HWND sibling = ::GetWindow(panel, GW_HWNDNEXT); sibling != nullptr;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        RECT box{};
        RECT common{};
        ::GetWindowRect(sibling, &box);
        if (::IntersectRect(&common, &area, &box) != FALSE) {
            below.push_back(sibling);
        }
    }
    POINT origin{};
    ::ClientToScreen(panel, &origin);
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        if (!::IsWindowVisible(*it)) {
            continue;
        }
        // A sibling draws from its own client origin, so the viewport moves by the distance
        // between the two origins. At 96 DPI Panel1, at 4,4 with a 2-pixel frame, has its client
        // at 6,6; Image1 at 8,8 is therefore drawn shifted by 2,2.
        POINT at{};
        ::ClientToScreen(*it, &at);
        POINT previous{};
        ::SetViewportOrgEx(dc, at.x - origin.x, at.y - origin.y, &previous);
        ::SendMessageW(*it, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    }
}

void PaintPanel(HWND panel) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(panel, &paint);
    RECT client{};
    ::GetClientRect(panel, &client);
    if (IsAppThemed()) {
        PaintWhatLiesBeneath(panel, dc);
    } else {
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    const std::wstring caption = WindowText(panel);
    if (!caption.empty()) {
        // This is the handle that WM_SETFONT stored. The DC's former font is selected back before
        // EndPaint.
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(panel, WM_GETFONT, 0, 0));
        const HGDIOBJ previous = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, previous);
    }
    ::EndPaint(panel, &paint);
}

LRESULT PanelMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Both forms of the message carry the window rectangle in and the client rectangle out. A
    // panel of 230 by 125 gets a client area of 226 by 121.
    case WM_NCCALCSIZE: {
        // The frame lies outside the client area, which children count from.
        auto* client = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                       : reinterpret_cast<RECT*>(lParam);
        ::InflateRect(client, -form1::kPanelFrame, -form1::kPanelFrame);
        return 0;
    }
    case WM_NCPAINT: {
        const TWindowDC dc(hwnd, TWindowDC::TArea::Whole);
        // A whole-window DC starts at the window's corner, so the screen rectangle is moved to
        // 0,0.
        RECT frame{};
        ::GetWindowRect(hwnd, &frame);
        ::OffsetRect(&frame, -frame.left, -frame.top);
        ::DrawEdge(dc.get(), &frame, EDGE_ETCHED, BF_RECT);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, because PaintPanel fills the client area itself.
        return 1;
    case WM_PAINT:
        PaintPanel(hwnd);
        return 0;
    // The font belongs to the window; the panel only remembers which it is.
    case WM_SETFONT:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    // The font handle occupies the panel's GWLP_USERDATA, so nothing else may be stored there.
    case WM_GETFONT:
        return ::GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    default:
        if (PassesOnToForm(message)) {
            return ForwardToForm(hwnd, message, wParam, lParam);
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunProcedure(hwnd, [&] { return PanelMessage(hwnd, message, wParam, lParam); });
}

LRESULT CALLBACK TabSheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunProcedure(hwnd, [&] {
        return PassesOnToForm(message) ? ForwardToForm(hwnd, message, wParam, lParam)
                                       : ::DefWindowProcW(hwnd, message, wParam, lParam);
    });
}

} // namespace

void RegisterContainerClasses(HINSTANCE instance) {
    RegisterWindowClass(instance, kPanelClass, PanelProc);
    RegisterWindowClass(instance, kTabSheetClass, TabSheetProc);
}

} // namespace window
