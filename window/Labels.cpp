#include "Labels.h"

#include "GdiHandles.h"
#include "WindowText.h"

#include <string>

namespace window {

namespace {

constexpr UINT kLabelFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

void DrawLabel(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = WindowText(item.hwndItem);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    const int length = static_cast<int>(text.size());
    if (::IsWindowEnabled(item.hwndItem) != FALSE) {
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::DrawTextW(dc, text.c_str(), length, &box, kLabelFormat);
    } else {
        RECT raised = box;
        ::OffsetRect(&raised, 1, 1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::DrawTextW(dc, text.c_str(), length, &raised, kLabelFormat);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
        ::DrawTextW(dc, text.c_str(), length, &box, kLabelFormat);
    }
    ::SelectObject(dc, previous);
}

SIZE MeasureLabel(HWND label) {
    const std::wstring text = WindowText(label);
    const TWindowDC dc(label);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = ::SelectObject(dc.get(), font);
    RECT box{};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
                kLabelFormat | DT_CALCRECT);
    ::SelectObject(dc.get(), previous);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

} // namespace window
