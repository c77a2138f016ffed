// The launcher window follows a change of the system's colours while it
// stands, as switching a high-contrast scheme on or off changes them: every
// part is drawn in the new scheme's colours, and after the change back in
// the old ones, with nothing left white or in the other scheme's colours.
// The colours are changed in the test's own process, where the window
// hears of the change (Wine does not pass a change on to other processes),
// and put back however the test ends.

#include "Unit1.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The colours the window is drawn in, by their element numbers.
constexpr std::array kElements{COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOWTEXT, COLOR_BTNSHADOW,
                               COLOR_BTNHIGHLIGHT};
using TScheme = std::array<COLORREF, kElements.size()>;

TScheme CurrentScheme() {
    TScheme scheme{};
    for (size_t i = 0; i < kElements.size(); ++i) {
        scheme[i] = ::GetSysColor(kElements[i]);
    }
    return scheme;
}

void SetScheme(const TScheme& scheme) {
    ASSERT_TRUE(
        ::SetSysColors(static_cast<int>(kElements.size()), kElements.data(), scheme.data()));
}

// Another scheme in force while it lives.
class TSchemeChange {
  public:
    explicit TSchemeChange(const TScheme& scheme) { SetScheme(scheme); }
    TSchemeChange(const TSchemeChange&) = delete;
    TSchemeChange& operator=(const TSchemeChange&) = delete;
    ~TSchemeChange() { SetScheme(saved_); }

  private:
    TScheme saved_ = CurrentScheme();
};

COLORREF ColourOf(const TScheme& scheme, int element) {
    for (size_t i = 0; i < kElements.size(); ++i) {
        if (kElements[i] == element) {
            return scheme[i];
        }
    }
    return CLR_INVALID;
}

std::string Describe(COLORREF colour) {
    char text[16]{};
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

// What a top-level window shows, frame and children included, taken at once.
class TCapture {
  public:
    explicit TCapture(HWND window) {
        ::GetWindowRect(window, &box_);
        const LONG width = box_.right - box_.left;
        const LONG height = box_.bottom - box_.top;
        pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        // Read from the window's own drawing, children included, not from
        // the screen, which may show it a moment later.
        HDC drawn = ::GetWindowDC(window);
        HDC memory = ::CreateCompatibleDC(drawn);
        HBITMAP bitmap = ::CreateCompatibleBitmap(drawn, width, height);
        const HGDIOBJ previous = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, drawn, 0, 0, SRCCOPY);
        ::SelectObject(memory, previous);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels_.data(), &info,
                    DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, drawn);
    }

    // The colour at a point of a window inside the one captured: of its
    // client area, or of the whole window, frame included.
    enum class TArea { Client, Whole };
    [[nodiscard]] COLORREF At(HWND hwnd, POINT at, TArea area) const {
        if (area == TArea::Client) {
            ::ClientToScreen(hwnd, &at);
        } else {
            RECT box{};
            ::GetWindowRect(hwnd, &box);
            at.x += box.left;
            at.y += box.top;
        }
        return AtScreen(at.x, at.y);
    }

    // How many of a window's pixels have this colour.
    [[nodiscard]] int CountIn(HWND hwnd, COLORREF colour) const {
        RECT box{};
        ::GetWindowRect(hwnd, &box);
        int count = 0;
        for (LONG y = box.top; y < box.bottom; ++y) {
            for (LONG x = box.left; x < box.right; ++x) {
                count += AtScreen(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

  private:
    [[nodiscard]] COLORREF AtScreen(LONG x, LONG y) const {
        if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) {
            return CLR_INVALID;
        }
        const DWORD bgrx = pixels_[static_cast<size_t>(y - box_.top) *
                                       static_cast<size_t>(box_.right - box_.left) +
                                   static_cast<size_t>(x - box_.left)];
        return RGB((bgrx >> 16U) & 0xFFU, (bgrx >> 8U) & 0xFFU, bgrx & 0xFFU);
    }

    RECT box_{};
    std::vector<DWORD> pixels_;
};

using TArea = TCapture::TArea;

class Form1SystemColoursTest : public testing::Test {
  protected:
    void SetUp() override {
        ::ShowWindow(Window(), SW_SHOWNORMAL);
        ::SetForegroundWindow(Window());
        Settle();
    }
    void TearDown() override {
        form_.reset();
        // The window ends the message loop when it is destroyed; this
        // process has no loop to end.
        MSG quit{};
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    [[nodiscard]] HWND Window() const { return ::GetAncestor(form_->Find(L"Button1"), GA_ROOT); }

    // Takes what is queued and draws what waits to be drawn: the window then
    // shows whatever it made of the last change.
    void Settle() const {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::RedrawWindow(Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    // Opens a page as a click on its tab does.
    void OpenPage(int index) const {
        HWND tabs = form_->Find(L"PageControl1");
        ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR change{tabs, static_cast<UINT_PTR>(::GetDlgCtrlID(tabs)),
                     static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(Window(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
        Settle();
    }

    // Every part of the window drawn in `scheme`, none in `other`.
    void ExpectDrawnIn(const TScheme& scheme, const TScheme& other) const {
        HWND window = Window();
        HWND mainPage = ::GetParent(form_->Find(L"CheckBox1"));
        HWND panel2 = ::GetParent(form_->Find(L"CheckBox6"));
        HWND otherPage = ::GetParent(panel2);
        OpenPage(0);
        const TCapture first(window);
        ExpectPartsDrawnIn(first, scheme, other);
        ExpectPageDrawnIn(first, "the page Основные", mainPage, scheme);
        ExpectLabelDrawnIn(
            first, "Разрешение:", ::FindWindowExW(mainPage, nullptr, L"Static", L"Разрешение:"),
            true, scheme, other);
        OpenPage(1);
        const TCapture second(window);
        ExpectPageDrawnIn(second, "the page Дополнительные", otherPage, scheme);
        ExpectPanelDrawnIn(second, "Panel2", panel2, scheme);
        RECT client{};
        ::GetClientRect(panel2, &client);
        ExpectColour("Panel2 inside its frame",
                     second.At(panel2, {client.right - 2, client.bottom - 2}, TArea::Client),
                     scheme, COLOR_BTNFACE);
        ExpectLabelDrawnIn(second, "Ваш ник:, disabled",
                           ::FindWindowExW(panel2, nullptr, L"Static", L"Ваш ник:"), false, scheme,
                           other);
        OpenPage(0);
    }

    // What every page shows: the window's background, the tab strip, the
    // banner's panel and the credit line.
    void ExpectPartsDrawnIn(const TCapture& shown, const TScheme& scheme,
                            const TScheme& other) const {
        HWND window = Window();
        RECT client{};
        ::GetClientRect(window, &client);
        ExpectColour("the window's background", shown.At(window, {1, 1}, TArea::Client), scheme,
                     COLOR_BTNFACE);
        ExpectColour("the window's background at its corner",
                     shown.At(window, {client.right - 2, client.bottom - 2}, TArea::Client), scheme,
                     COLOR_BTNFACE);
        // Right of the two tabs, in the strip they stand in.
        HWND tabs = form_->Find(L"PageControl1");
        ::GetClientRect(tabs, &client);
        ExpectColour("the tab strip", shown.At(tabs, {client.right - 3, 3}, TArea::Client), scheme,
                     COLOR_BTNFACE);
        HWND panel1 = ::FindWindowExW(window, nullptr, nullptr, L"Panel1");
        ExpectPanelDrawnIn(shown, "Panel1", panel1, scheme);
        EXPECT_GT(shown.CountIn(panel1, ColourOf(scheme, COLOR_BTNTEXT)), 0) << "Panel1's caption";
        ExpectLabelDrawnIn(shown, "by Orvitane, disabled",
                           ::FindWindowExW(window, nullptr, L"Static", L"by Orvitane"), false,
                           scheme, other);
    }

    static void ExpectColour(const char* part, COLORREF shown, const TScheme& scheme, int element) {
        EXPECT_EQ(Describe(shown), Describe(ColourOf(scheme, element))) << part;
    }

    static void ExpectPageDrawnIn(const TCapture& shown, const char* part, HWND page,
                                  const TScheme& scheme) {
        RECT area{};
        ::GetClientRect(page, &area);
        ExpectColour(part, shown.At(page, {area.right - 3, area.bottom - 3}, TArea::Client), scheme,
                     COLOR_BTNFACE);
    }

    // The etched frame: a sunken outer line and a raised inner one.
    static void ExpectPanelDrawnIn(const TCapture& shown, const char* part, HWND panel,
                                   const TScheme& scheme) {
        SCOPED_TRACE(part);
        RECT box{};
        ::GetWindowRect(panel, &box);
        const LONG right = box.right - box.left - 1;
        const LONG bottom = box.bottom - box.top - 1;
        ExpectColour("the frame's outer line, top left", shown.At(panel, {0, 0}, TArea::Whole),
                     scheme, COLOR_BTNSHADOW);
        ExpectColour("the frame's inner line, top left", shown.At(panel, {1, 1}, TArea::Whole),
                     scheme, COLOR_BTNHIGHLIGHT);
        ExpectColour("the frame's outer line, bottom right",
                     shown.At(panel, {right, bottom}, TArea::Whole), scheme, COLOR_BTNHIGHLIGHT);
        ExpectColour("the frame's inner line, bottom right",
                     shown.At(panel, {right - 1, bottom - 1}, TArea::Whole), scheme,
                     COLOR_BTNSHADOW);
    }

    // An enabled label is plain text, a disabled one embossed; both on the
    // face colour.
    static void ExpectLabelDrawnIn(const TCapture& shown, const char* part, HWND label,
                                   bool enabled, const TScheme& scheme, const TScheme& other) {
        SCOPED_TRACE(part);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(shown.CountIn(label, ColourOf(scheme, COLOR_BTNFACE)), 0) << "its background";
        if (enabled) {
            EXPECT_GT(shown.CountIn(label, ColourOf(scheme, COLOR_WINDOWTEXT)), 0) << "its text";
        } else {
            EXPECT_GT(shown.CountIn(label, ColourOf(scheme, COLOR_BTNHIGHLIGHT)), 0)
                << "the raised copy";
            EXPECT_GT(shown.CountIn(label, ColourOf(scheme, COLOR_BTNSHADOW)), 0)
                << "the text in place";
        }
        for (const COLORREF stale : other) {
            EXPECT_EQ(shown.CountIn(label, stale), 0) << "of the other scheme: " << Describe(stale);
        }
        constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
        if (std::find(scheme.begin(), scheme.end(), kWhite) == scheme.end()) {
            EXPECT_EQ(shown.CountIn(label, kWhite), 0) << "white";
        }
    }

    std::optional<window::TForm1> form_{std::in_place, ::GetModuleHandleW(nullptr)};
};

// Face, button text, window text, shadow and highlight: each unlike the
// usual scheme's, and unlike one another.
constexpr TScheme kContrast{RGB(0x20, 0x40, 0x60), RGB(0xF0, 0xE0, 0x10), RGB(0xE0, 0xF0, 0x20),
                            RGB(0x90, 0x10, 0x10), RGB(0x10, 0xC0, 0x40)};

TEST_F(Form1SystemColoursTest, FollowsAChangeOfTheSystemsColoursAndItsReturn) {
    const TScheme usual = CurrentScheme();
    for (size_t i = 0; i < kElements.size(); ++i) {
        ASSERT_NE(usual[i], kContrast[i]) << "the test's scheme must differ from the system's";
    }
    {
        SCOPED_TRACE("at start");
        ExpectDrawnIn(usual, kContrast);
    }
    {
        const TSchemeChange contrast(kContrast);
        SCOPED_TRACE("in the other scheme");
        ExpectDrawnIn(kContrast, usual);
    }
    SCOPED_TRACE("back in the usual scheme");
    ExpectDrawnIn(usual, kContrast);
}

// Windows asks every top-level window to pass a change of the system's
// colours on to the common controls in it, which take their colours only
// then. Wine's visual styles draw the controls in the style's own colours,
// so what the controls then draw shows nothing; that each hears of the
// change is the rule checked here.
TEST_F(Form1SystemColoursTest, PassesAChangeOnToEveryCommonControl) {
    std::map<HWND, int> heard;
    const auto listen = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR counts) -> LRESULT {
        if (message == WM_SYSCOLORCHANGE) {
            ++(*reinterpret_cast<std::map<HWND, int>*>(counts))[hwnd];
        }
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    };
    const SUBCLASSPROC procedure = listen;
    std::vector<HWND> controls;
    for (HWND control :
         {form_->Find(L"Button1"), form_->Find(L"Button2"), form_->Find(L"PageControl1"),
          form_->Find(L"ComboBox1"), form_->Find(L"ComboBox2"), form_->Find(L"CheckBox1"),
          form_->Find(L"CheckBox2"), form_->Find(L"CheckBox3"), form_->Find(L"CheckBox4"),
          form_->Find(L"CheckBox5"), form_->Find(L"CheckBox6"), form_->Find(L"LabeledEdit1")}) {
        ASSERT_TRUE(
            ::SetWindowSubclass(control, procedure, 1, reinterpret_cast<DWORD_PTR>(&heard)));
        controls.push_back(control);
    }
    {
        const TSchemeChange contrast(kContrast);
        Settle();
    }
    Settle();
    for (HWND control : controls) {
        EXPECT_EQ(heard[control], 2)
            << "the change and its return, to control " << ::GetDlgCtrlID(control);
        ::RemoveWindowSubclass(control, procedure, 1);
    }
}

} // namespace
