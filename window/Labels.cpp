/*
 * Paints the window's owner-drawn labels and measures their texts. Both go through DrawTextW with
 * the same base flags, so a label given its measured size fits the text later drawn in it.
 */
#include "Labels.h"

#include "WindowText.h"

#include <string>

namespace window {

namespace {

// DT_NOPREFIX keeps an ampersand as a character; without it the next letter would be underlined
// instead.
constexpr UINT kLabelFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

void DrawLabel(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = WindowText(item.hwndItem);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    // The DC is lent with the draw request, so its previous font is selected back before
    // returning.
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

SIZE TLabelMeasure::operator()(HFONT font, std::wstring_view text) const {
    const HGDIOBJ previous = ::SelectObject(screen_.get(), font);
    // DT_CALCRECT draws nothing and widens this empty box to the single line's extent.
    RECT box{};
    ::DrawTextW(screen_.get(), text.data(), static_cast<int>(text.size()), &box,
                kLabelFormat | DT_CALCRECT);
    ::SelectObject(screen_.get(), previous);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

} // namespace window
