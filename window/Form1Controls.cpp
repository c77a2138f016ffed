// Creating the launcher window's controls from the layout table: what every
// control gets, then what its kind needs besides.

#include "Containers.h"
#include "Labels.h"
#include "StartupTrace.h"
#include "Unit1.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

namespace window {

namespace {

using form1::TKind;

// A drop-down list shows this many items before it scrolls.
constexpr int kDropDownCount = 8;

struct TWindowKind {
    const wchar_t* ClassName;
    DWORD Style;
    DWORD ExStyle;
};

TWindowKind WindowKindOf(TKind kind) {
    switch (kind) {
    case TKind::Button:
        return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0};
    case TKind::CheckBox:
        return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case TKind::ComboBox:
        return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    case TKind::Edit:
        return {WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case TKind::EditLabel:
    case TKind::Label:
        return {WC_STATICW, SS_OWNERDRAW | SS_NOPREFIX, 0};
    case TKind::PageControl:
        return {WC_TABCONTROLW, TCS_MULTILINE | WS_TABSTOP | WS_CLIPCHILDREN, 0};
    case TKind::Panel:
        return {kPanelClass, WS_CLIPCHILDREN, 0};
    case TKind::Picture:
        return {WC_STATICW, SS_BITMAP, 0};
    case TKind::TabSheet:
        return {kTabSheetClass, WS_CLIPCHILDREN, 0};
    }
    return {WC_STATICW, 0, 0};
}

} // namespace

void TForm1::CreateControls() {
    const TLabelMeasure measure;
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        const auto& row = form1::kControls[i];
        const size_t parentRow = form1::kParentRows[i];
        HWND parent = parentRow == std::wstring_view::npos ? handle_ : controls_[parentRow];
        controls_[i] = CreateControl(i, parent, measure);
        switch (row.Kind) {
        case TKind::ComboBox:
            FillComboBox(controls_[i], row);
            break;
        case TKind::Picture:
            ShowBanner(controls_[i]);
            break;
        case TKind::TabSheet:
            AddTab(parent, row.Text);
            break;
        default:
            break;
        }
        FitToFont(controls_[i], row);
        // Later rows lie on top of earlier ones, as the panels over the
        // banner and over the end of a check box need.
        ::SetWindowPos(controls_[i], HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TraceStartup(L"z-order", row.Name);
    }
    LayOutPages();
    ShowPage(0);
    TraceStartup(L"pages");
}

RECT TForm1::PlaceOf(const form1::TControlRow& row, const TLabelMeasure& measure) const {
    const form1::TBounds bounds = row.Bounds.value_or(form1::TBounds{0, 0, 0, 0});
    RECT place{Scale(bounds.Left), Scale(bounds.Top), Scale(bounds.Width), Scale(bounds.Height)};
    if (row.Kind == TKind::Label || row.Kind == TKind::EditLabel) {
        const SIZE text = measure(fonts_.For(row), row.Text);
        place.right = text.cx;
        place.bottom = text.cy;
    }
    return place;
}

HWND TForm1::CreateControl(size_t rowIndex, HWND parent, const TLabelMeasure& measure) {
    const form1::TControlRow& row = form1::kControls[rowIndex];
    const TWindowKind kind = WindowKindOf(row.Kind);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.Style;
    if (row.Kind != TKind::TabSheet) {
        style |= WS_VISIBLE;
    }
    if (!row.Enabled) {
        style |= WS_DISABLED;
    }
    const std::wstring text(row.Text);
    const auto id = static_cast<INT_PTR>(form1::ControlIdAt(rowIndex));
    const RECT place = PlaceOf(row, measure); // left, top, width, height
    HWND control = ::CreateWindowExW(kind.ExStyle, kind.ClassName, text.c_str(), style, place.left,
                                     place.top, place.right, place.bottom, parent,
                                     reinterpret_cast<HMENU>(id), instance_, nullptr);
    if (control == nullptr) {
        throw std::runtime_error("Cannot create the launcher window's controls");
    }
    TraceStartup(L"created", row.Name);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(row)), FALSE);
    TraceStartup(L"font", row.Name);
    return control;
}

void TForm1::PlaceControls() {
    const TLabelMeasure measure;
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        const auto& row = form1::kControls[i];
        if (row.Kind == TKind::TabSheet) {
            continue; // laid out with the tab control's pages below
        }
        const RECT place = PlaceOf(row, measure);
        // The picture keeps its image's size.
        const UINT keepSize = row.Kind == TKind::Picture ? SWP_NOSIZE : 0;
        ::SetWindowPos(controls_[i], nullptr, place.left, place.top, place.right, place.bottom,
                       keepSize | SWP_NOZORDER | SWP_NOACTIVATE);
        FitToFont(controls_[i], row);
    }
    LayOutPages();
}

void TForm1::FitToFont(HWND control, const form1::TControlRow& row) const {
    switch (row.Kind) {
    case TKind::ComboBox:
        FitComboBox(control, row);
        TraceStartup(L"height", row.Name);
        break;
    case TKind::Edit:
        // An edit field takes a new font's margins only when asked.
        ::SendMessageW(control, EM_SETMARGINS, EC_USEFONTINFO, 0);
        break;
    default:
        break;
    }
}

void TForm1::FillComboBox(HWND comboBox, const form1::TControlRow& row) {
    // With common controls 6 the list's length comes from this, not from
    // the box's height: a box made taller for its list only makes its
    // hidden list, a window of its own, that large for nothing.
    ::SendMessageW(comboBox, CB_SETMINVISIBLE, kDropDownCount, 0);
    for (const std::wstring_view item : row.Items) {
        ::SendMessageW(comboBox, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(std::wstring(item).c_str()));
    }
    TraceStartup(L"items", row.Name);
    ::SetWindowTextW(comboBox, std::wstring(row.Text).c_str());
    SubclassComboEdit(comboBox);
}

void TForm1::FitComboBox(HWND comboBox, const form1::TControlRow& row) const {
    // Make the closed box exactly as tall as the layout says. The height set
    // for the field does not map one to one onto the box's everywhere (Wine
    // adds two pixels), so the box is measured after each try.
    const int wanted = Scale(row.Bounds.value_or(form1::TBounds{0, 0, 0, 0}).Height);
    auto field = ::SendMessageW(comboBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT box{};
        ::GetWindowRect(comboBox, &box);
        const int missing = wanted - (box.bottom - box.top);
        if (missing == 0) {
            break;
        }
        field += missing;
        ::SendMessageW(comboBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
}

void TForm1::ShowBanner(HWND picture) {
    // The control hands back a bitmap it held before, which is then ours.
    const auto previous = reinterpret_cast<HBITMAP>(::SendMessageW(
        picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_.get())));
    if (previous != nullptr) {
        ::DeleteObject(previous);
    }
}

void TForm1::AddTab(HWND pageControl, std::wstring_view caption) {
    std::wstring text(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const auto count = ::SendMessageW(pageControl, TCM_GETITEMCOUNT, 0, 0);
    ::SendMessageW(pageControl, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                   reinterpret_cast<LPARAM>(&item));
}

} // namespace window
