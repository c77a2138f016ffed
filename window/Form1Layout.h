#pragma once

// The launcher window, control by control, at 96 DPI. Creation, DPI scaling
// and the layout tests all read this table.
//
// Rows are in creation order, which makes the z-order: later rows lie on top
// of earlier siblings, so a row's previous window (GW_HWNDPREV) is the
// sibling in the row after it. A screen reader names an edit field or a
// drop-down box after the static text that is its previous window, so each
// label's row comes right after its field's. The tab order is a fact of its
// own: the focusable rows (buttons, check boxes, drop-down boxes, the edit
// field and the tab control) take the keyboard focus in row order, and
// labels, which never take it, stand anywhere without changing it.
//
// Some texts look like slips and are not: players know the window by them.
// The caption is "Form1" and the banner's panel says "Panel1"; " Cайт мода"
// starts with a space and a Latin C; the wrong-folder box's caption is
// "В РОТ МНЕ НОГИ". Leave them as they are.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace form1 {

enum class TKind {
    Button,
    CheckBox,
    ComboBox,
    Edit,
    EditLabel, // the label attached to the edit field in the row before it
    Label,
    PageControl,
    Panel,
    Picture,
    TabSheet,
};

struct TBounds {
    int Left;
    int Top;
    int Width;
    int Height;
};

struct TControlRow {
    std::wstring_view Name;
    TKind Kind;
    std::wstring_view Parent;
    // Relative to the parent's client area. A page fills its tab control's
    // display area; labels take the size of their text and a picture that of
    // its image, so theirs are the sizes on Windows at 96 DPI.
    std::optional<TBounds> Bounds;
    std::wstring_view Text;
    std::span<const std::wstring_view> Items = {}; // a drop-down box's list
    bool Enabled = true;
    bool Bold = false;
};

inline constexpr std::wstring_view kFormName = L"Form1";
inline constexpr std::wstring_view kFormCaption = L"Form1";
inline constexpr int kClientWidth = 239;
inline constexpr int kClientHeight = 296;
// Tahoma 8 pt: characters 11 pixels high at 96 DPI, scaled by DPI / 96 as
// the system scales a form. Its line is then 13 pixels high at 96 DPI, and
// every position and size scales with the line height at the actual DPI.
inline constexpr std::wstring_view kFontName = L"Tahoma";
inline constexpr int kFontHeight = 11;
inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignLineHeight = 13;
// The etched frame of a panel, outside its client area.
inline constexpr int kPanelFrame = 2;

inline constexpr std::array<std::wstring_view, 5> kResolutions{L"680x480", L"800x600", L"1024x768",
                                                               L"1280x1024", L"1600x1200"};
inline constexpr std::array<std::wstring_view, 3> kRefreshRates{L"60 Гц", L"75 Гц", L"80 Гц"};

inline constexpr std::array kControls{
    TControlRow{L"Button1", TKind::Button, L"Form1", TBounds{4, 239, 142, 42}, L"Запуск"},
    TControlRow{L"PageControl1", TKind::PageControl, L"Form1", TBounds{4, 135, 230, 98}, L""},
    TControlRow{L"TabSheet1", TKind::TabSheet, L"PageControl1", std::nullopt, L"Основные"},
    TControlRow{L"CheckBox1", TKind::CheckBox, L"TabSheet1", TBounds{120, 49, 76, 17},
                L"Без звука"},
    TControlRow{L"CheckBox2", TKind::CheckBox, L"TabSheet1", TBounds{3, 49, 97, 17}, L"Без видео"},
    TControlRow{L"ComboBox1", TKind::ComboBox, L"TabSheet1", TBounds{3, 22, 94, 21}, L"680x480",
                kResolutions},
    TControlRow{L"Label2", TKind::Label, L"TabSheet1", TBounds{3, 3, 65, 13}, L"Разрешение:"},
    TControlRow{L"ComboBox2", TKind::ComboBox, L"TabSheet1", TBounds{120, 21, 85, 21}, L"60 Гц",
                kRefreshRates},
    TControlRow{L"Label1", TKind::Label, L"TabSheet1", TBounds{120, 3, 46, 13}, L"Частота:"},
    TControlRow{L"Дополнительные", TKind::TabSheet, L"PageControl1", std::nullopt,
                L"Дополнительные"},
    TControlRow{L"CheckBox3", TKind::CheckBox, L"Дополнительные", TBounds{0, 3, 86, 17},
                L"Скриншоты"},
    TControlRow{L"CheckBox4", TKind::CheckBox, L"Дополнительные", TBounds{0, 26, 105, 17},
                L"Полет камеры"},
    TControlRow{L"CheckBox5", TKind::CheckBox, L"Дополнительные", TBounds{0, 50, 86, 17},
                L"Откл. HUD"},
    TControlRow{L"Panel2", TKind::Panel, L"Дополнительные", TBounds{90, 3, 127, 64}, L""},
    TControlRow{L"CheckBox6", TKind::CheckBox, L"Panel2", TBounds{2, 0, 97, 17}, L"Длинный ник"},
    TControlRow{L"LabeledEdit1", TKind::Edit, L"Panel2", TBounds{2, 36, 105, 21}, L"", {}, false},
    // 3 pixels above the field, enabled and disabled with it.
    TControlRow{L"LabeledEdit1.EditLabel",
                TKind::EditLabel,
                L"Panel2",
                TBounds{2, 20, 45, 13},
                L"Ваш ник:",
                {},
                false},
    TControlRow{L"Image1", TKind::Picture, L"Form1", TBounds{8, 8, 220, 117}, L""},
    TControlRow{L"Panel1", TKind::Panel, L"Form1", TBounds{4, 4, 230, 125}, L"Panel1"},
    TControlRow{L"Button2", TKind::Button, L"Form1", TBounds{152, 239, 82, 42}, L" Cайт мода"},
    TControlRow{L"Label3",
                TKind::Label,
                L"Form1",
                TBounds{4, 282, 79, 13},
                L"by Orvitane",
                {},
                false,
                true},
};

// Control identifiers start above IDOK and IDCANCEL, which the system sends
// for Enter and Escape.
inline constexpr int kFirstControlId = 100;

// The row of a control's name; a name the table lacks cannot be evaluated
// at compile time, so a misspelt name does not build.
constexpr std::size_t RowOf(std::wstring_view name) {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].Name == name) {
            return i;
        }
    }
    throw "no control of this name in the layout table";
}

// A control named in the code, looked up when the code is compiled:
// Find(L"Button1"), ControlId(L"CheckBox6").
struct TControlName {
    // NOLINTNEXTLINE(google-explicit-constructor): a name is written as a literal
    consteval TControlName(const wchar_t* name) : Row(RowOf(name)) {}
    std::size_t Row;
};

constexpr int ControlIdAt(std::size_t row) {
    return kFirstControlId + static_cast<int>(row);
}

consteval int ControlId(TControlName name) {
    return ControlIdAt(name.Row);
}

// Each row's parent row; the window itself, which has no row, is npos.
inline constexpr auto kParentRows = [] {
    std::array<std::size_t, kControls.size()> parents{};
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        parents[i] =
            kControls[i].Parent == kFormName ? std::wstring_view::npos : RowOf(kControls[i].Parent);
    }
    return parents;
}();

constexpr bool TakesFocus(TKind kind) {
    return kind == TKind::Button || kind == TKind::CheckBox || kind == TKind::ComboBox ||
           kind == TKind::Edit || kind == TKind::PageControl;
}

} // namespace form1
