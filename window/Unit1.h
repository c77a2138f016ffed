#pragma once

#include "Form1Layout.h"
#include "GdiHandles.h"
#include "LaunchSettings.h"

#include <windows.h>

#include <array>
#include <string_view>
#include <vector>

namespace window {

class TLabelMeasure;

// The window's font at one density, in its two weights, and the height of
// its line, by which every position and size scales.
struct TFormFonts {
    static TFormFonts At(int dpi);
    // The one a control of this row is drawn in.
    [[nodiscard]] HFONT For(const form1::TControlRow& row) const;

    TUniqueFont Normal;
    TUniqueFont Bold;
    int LineHeight = form1::kDesignLineHeight;
};

bool IsChecked(HWND checkBox);

// The launcher window. Its controls bear the names of the layout table; the
// handlers below are the window's whole behaviour.
class TForm1 {
  public:
    explicit TForm1(HINSTANCE instance);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    // Runs FormShow while the window is hidden, then shows it where it was
    // made, centred on the desktop, unless FormShow closed it.
    void Show(int showCommand);
    // Tab, Shift+Tab and Enter on a push button, which a plain window does
    // not do by itself. True when the message was used.
    bool HandleDialogKey(const MSG& message);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void CheckBox6Click();
    void ComboBox1KeyPress(wchar_t& key);
    void ComboBox2KeyPress(wchar_t& key);

    // A control by its name in the layout table: Find(L"Button1").
    [[nodiscard]] HWND Find(form1::TControlName name) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    HWND CreateControl(size_t row, HWND parent, const TLabelMeasure& measure);
    // A control's place and size in its parent at the window's density; a
    // label is as large as its text.
    [[nodiscard]] RECT PlaceOf(const form1::TControlRow& row, const TLabelMeasure& measure) const;
    // What a control of each kind needs once it is made.
    void FillComboBox(HWND comboBox, const form1::TControlRow& row);
    // What a control of each kind needs once it has its font, at start and
    // at every new density.
    void FitToFont(HWND control, const form1::TControlRow& row) const;
    void FitComboBox(HWND comboBox, const form1::TControlRow& row) const;
    // The window laid out again for another density, every choice kept.
    void OnDensityChanged(int dpi, const RECT& suggested);
    // Sizes the window for its client area at this density, and places it
    // at the suggested place, or centred on the desktop without one.
    void FitWindow(int dpi, const RECT* suggested);
    void PlaceControls();
    // The whole window, every control in it, drawn again.
    void Repaint() const;
    void ShowBanner(HWND picture);
    static void AddTab(HWND pageControl, std::wstring_view caption);
    void OnCommand(int id, int code);
    void OnActivate(bool active);
    void ShowPage(int index);
    void SubclassComboEdit(HWND comboBox);
    void MoveFocus(int step);
    void LayOutPages();
    [[nodiscard]] std::vector<HWND> Pages() const;
    void Close();
    void SetChecked(HWND checkBox, bool checked);

    [[nodiscard]] int Scale(int value) const;
    // The client area's size for a line of this height.
    [[nodiscard]] static SIZE ClientSizeFor(int lineHeight);
    [[nodiscard]] settings::TLaunchSettings Gather() const;
    void Scatter(const settings::TLaunchSettings& settings);

    HINSTANCE instance_;
    HWND handle_ = nullptr; // null once the window is destroyed
    TFormFonts fonts_;
    TUniqueBitmap banner_;
    std::array<HWND, form1::kControls.size()> controls_{};
    HWND lastFocus_ = nullptr;
};

} // namespace window
