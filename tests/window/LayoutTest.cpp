// The real window against the layout table, at four densities.

#include "Form1Layout.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::TGameFolder;
using testing_support::TLauncher;
using testing_support::TStartedLauncher;

// The window's font at a DPI: Tahoma with characters 11 pixels high at 96
// DPI, scaled by DPI / 96 and rounded half away from zero.
class TFontAt {
  public:
    TFontAt(int dpi, bool bold) {
        constexpr int kCharacterHeightAt96 = 11;
        LOGFONTW font{};
        // A negative lfHeight asks for the height of the characters, a positive one for the whole
        // cell. Adding 48, half of 96, before the division rounds to the nearest pixel: at 120
        // DPI, 1320 + 48 = 1368 gives 14, and at 144 DPI, 1584 + 48 = 1632 gives 17.
        font.lfHeight = -((kCharacterHeightAt96 * dpi + 48) / 96);
        font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so the name
        // keeps its terminating zero.
        std::wstring_view(L"Tahoma").copy(font.lfFaceName, LF_FACESIZE - 1);
        font_ = ::CreateFontIndirectW(&font);
        dc_ = ::GetDC(nullptr);
        // Text is measured with the font selected into the device context. The font it replaces is
        // kept, because the destructor must put it back.
        previous_ = ::SelectObject(dc_, font_);
    }
    // A copy would release the same device context and delete the same font a second time.
    TFontAt(const TFontAt&) = delete;
    TFontAt& operator=(const TFontAt&) = delete;
    // The order matters: a font must not be deleted while a device context still has it selected,
    // so the previous one goes back first.
    ~TFontAt() {
        ::SelectObject(dc_, previous_);
        ::ReleaseDC(nullptr, dc_);
        ::DeleteObject(font_);
    }
    // The full cell height, ascent plus descent, which is larger than the character height asked
    // for in the constructor. The scaling rule of the layout is built on this value.
    [[nodiscard]] int LineHeight() const {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }
    [[nodiscard]] SIZE Measure(std::wstring_view text) const {
        // DT_CALCRECT draws nothing and only widens this empty box to fit the text. DT_NOPREFIX
        // makes an ampersand count as a character instead of underlining the next one.
        RECT box{};
        ::DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &box,
                    DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return {box.right - box.left, box.bottom - box.top};
    }

  private:
    HFONT font_;
    HDC dc_;
    HGDIOBJ previous_;
};

// Gives the window rectangle, borders included, in the client coordinates of its parent. The RECT
// is passed as two POINTs, its top left and bottom right corners, so both are mapped in one call.
RECT InParent(HWND control) {
    RECT box{};
    ::GetWindowRect(control, &box);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Rectangles are compared as text, so that a failed check prints place and size at once: {4, 239,
// 146, 281} becomes "4,239 142x42".
std::string Describe(const RECT& box) {
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " +
           std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top);
}

std::vector<std::wstring> ItemsOf(HWND comboBox) {
    std::vector<std::wstring> items;
    const auto count = testing_support::Ask(comboBox, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN leaves out the terminating zero that CB_GETLBTEXT writes, hence one
        // character more. The second call returns the length without it, and the resize cuts the
        // string back to the text alone.
        std::wstring item(
            static_cast<size_t>(testing_support::Ask(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(static_cast<size_t>(testing_support::Ask(
            comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// How a control takes its size.
enum class TSizing {
    Given,    // the size given at 96 DPI, scaled
    ByText,   // a label: the size of its text in its font
    ByImage,  // the picture: the size of its image, unscaled
    FillsTab, // a page: the tab control's display area
};

// Every control as the window's description gives it, written out here
// rather than read from the table the window is built from, so that a wrong
// number in that table cannot pass: class, parent, place in the parent's
// client area and size at 96 DPI, text, list items and state at start.
// Parents come before their children.
struct TDescribedControl {
    // Its Row is the index of the control in form1::kControls, from which the tests take the name
    // for traces and lookups.
    form1::TControlName Name;
    const wchar_t* Class;
    // Must be "Form1" or the name of a control in an earlier row, since ExpectDescribedPlaces
    // looks it up among the windows it has already met.
    std::wstring_view Parent;
    // The RECT is used as four plain numbers: right and bottom hold width and height, not edges. A
    // FillsTab row leaves it empty, and for a ByText row only left and top enter the check.
    RECT Box; // left, top, width, height at 96 DPI
    TSizing Sizing;
    const wchar_t* Text;
    // Compared only for rows of class ComboBox.
    std::vector<std::wstring> Items = {};
    bool Enabled = true;
    // Chooses the font in which a ByText label is measured.
    bool Bold = false;
};

const TDescribedControl kDescribed[] = {
    {L"Image1", L"Static", L"Form1", {8, 8, 220, 117}, TSizing::ByImage, L""},
    {L"Panel1", L"TPanel", L"Form1", {4, 4, 230, 125}, TSizing::Given, L"Panel1"},
    {L"PageControl1", L"SysTabControl32", L"Form1", {4, 135, 230, 98}, TSizing::Given, L""},
    {L"TabSheet1", L"TTabSheet", L"PageControl1", {}, TSizing::FillsTab, L"Основные"},
    {L"Label2", L"Static", L"TabSheet1", {3, 3, 65, 13}, TSizing::ByText, L"Разрешение:"},
    {L"Label1", L"Static", L"TabSheet1", {120, 3, 46, 13}, TSizing::ByText, L"Частота:"},
    {L"ComboBox1",
     L"ComboBox",
     L"TabSheet1",
     {3, 22, 94, 21},
     TSizing::Given,
     L"680x480",
     {L"680x480", L"800x600", L"1024x768", L"1280x1024", L"1600x1200"}},
    {L"ComboBox2",
     L"ComboBox",
     L"TabSheet1",
     {120, 21, 85, 21},
     TSizing::Given,
     L"60 Гц",
     {L"60 Гц", L"75 Гц", L"80 Гц"}},
    {L"CheckBox2", L"Button", L"TabSheet1", {3, 49, 97, 17}, TSizing::Given, L"Без видео"},
    {L"CheckBox1", L"Button", L"TabSheet1", {120, 49, 76, 17}, TSizing::Given, L"Без звука"},
    {L"Дополнительные", L"TTabSheet", L"PageControl1", {}, TSizing::FillsTab, L"Дополнительные"},
    {L"CheckBox3", L"Button", L"Дополнительные", {0, 3, 86, 17}, TSizing::Given, L"Скриншоты"},
    {L"CheckBox4", L"Button", L"Дополнительные", {0, 26, 105, 17}, TSizing::Given, L"Полет камеры"},
    {L"CheckBox5", L"Button", L"Дополнительные", {0, 50, 86, 17}, TSizing::Given, L"Откл. HUD"},
    {L"Panel2", L"TPanel", L"Дополнительные", {90, 3, 127, 64}, TSizing::Given, L""},
    {L"CheckBox6", L"Button", L"Panel2", {2, 0, 97, 17}, TSizing::Given, L"Длинный ник"},
    {L"LabeledEdit1", L"Edit", L"Panel2", {2, 36, 105, 21}, TSizing::Given, L"", {}, false},
    {L"LabeledEdit1.EditLabel",
     L"Static",
     L"Panel2",
     {2, 20, 45, 13},
     TSizing::ByText,
     L"Ваш ник:",
     {},
     false},
    {L"Button1", L"Button", L"Form1", {4, 239, 142, 42}, TSizing::Given, L"Запуск"},
    {L"Button2", L"Button", L"Form1", {152, 239, 82, 42}, TSizing::Given, L" Cайт мода"},
    {L"Label3",
     L"Static",
     L"Form1",
     {4, 282, 79, 13},
     TSizing::ByText,
     L"by Orvitane",
     {},
     false,
     true},
};

// The etched frame of a panel, outside its client area.
constexpr int kPanelFrame = 2;

// Checks the window's client area and every control's class, parent, place
// and size against the description, scaled by the rule for this density.
void ExpectDescribedPlaces(const TLauncher& launcher, HWND form, int dpi) {
    const TFontAt font(dpi, false);
    const TFontAt bold(dpi, true);
    // With a line of 13 pixels the scale below changes nothing. With a line of 16, 239 becomes
    // (239 * 32 + 13) / 26 = 294. Adding half the divisor rounds correctly only for values of zero
    // and above, which is all the table holds.
    const int line = font.LineHeight();
    // Every position and size scales by the line height over its 13 pixels
    // at 96 DPI, rounded half away from zero.
    const auto scale = [&](LONG value) { return (value * line * 2 + 13) / 26; };

    RECT client{};
    ::GetClientRect(form, &client);
    EXPECT_EQ(Describe(client), Describe({0, 0, scale(239), scale(296)}));

    // The edit field inside each drop-down box is the box's own.
    int children = 0;
    ::EnumChildWindows(
        form,
        [](HWND child, LPARAM count) {
            // EnumChildWindows also visits children of children, so this one pass counts the
            // controls on the pages and panels too. The lambda captures nothing, as it must
            // convert to a plain callback, and gets the counter through LPARAM.
            wchar_t parentClass[64] = {};
            ::GetClassNameW(::GetParent(child), parentClass, 64);
            *reinterpret_cast<int*>(count) += std::wstring_view(parentClass) != L"ComboBox" ? 1 : 0;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children, static_cast<int>(std::size(kDescribed))) << "no control more, none less";

    // Filled row by row with each control found, so that later rows can check their parent by
    // window handle.
    std::map<std::wstring_view, HWND> windows{{L"Form1", form}};
    for (const auto& described : kDescribed) {
        const std::wstring_view name = form1::kControls[described.Name.Row].Name;
        SCOPED_TRACE(testing_support::Narrow(name));
        HWND control = launcher.Control(described.Name);
        // A missing control ends this function, because its children could not find their parent
        // in the map. The calling test itself goes on.
        ASSERT_NE(control, nullptr);
        windows[name] = control;

        wchar_t className[64] = {};
        ::GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, described.Class);
        HWND parent = ::GetParent(control);
        // at() throws for a name not yet in the map, which is why a parent's row must stand before
        // those of its children.
        EXPECT_EQ(parent, windows.at(described.Parent));

        const RECT box = InParent(control);
        const RECT& given = described.Box;
        if (described.Sizing == TSizing::FillsTab) {
            RECT area{};
            ::GetClientRect(parent, &area);
            // The exact display area depends on how the tab control draws itself, so the page only
            // has to lie within the control. Its top must be above zero because the row of tabs
            // takes up the space over it.
            EXPECT_TRUE(box.left >= 0 && box.top > 0 && box.right <= area.right &&
                        box.bottom <= area.bottom)
                << Describe(box);
        } else {
            SIZE size{scale(given.right), scale(given.bottom)};
            if (described.Sizing == TSizing::ByText) {
                size = (described.Bold ? bold : font).Measure(described.Text);
            } else if (described.Sizing == TSizing::ByImage) {
                // The picture is 220 by 117 pixels at every density, and only its place is scaled.
                size = {given.right, given.bottom};
            }
            // Place and size are rounded separately and then added; scaling the right edge instead
            // can differ by a pixel. With a line of 16, "ComboBox1" has left 3 -> 4 and width 94
            // -> 116, so it ends at 120, while 97 scaled is 119.
            const LONG left = scale(given.left);
            const LONG top = scale(given.top);
            EXPECT_EQ(Describe(box), Describe({left, top, left + size.cx, top + size.cy}));
        }
        if (std::wstring_view(described.Class) == L"TPanel") {
            RECT inner{};
            ::GetClientRect(control, &inner);
            // The frame takes 2 pixels on each side and does not grow with the density: at 96 DPI
            // "Panel1" is 230 wide outside and 226 inside.
            EXPECT_EQ(inner.right, box.right - box.left - 2 * kPanelFrame) << "frame outside";
            EXPECT_EQ(inner.bottom, box.bottom - box.top - 2 * kPanelFrame);
        }
    }
}

class Form1LayoutTest : public testing::TestWithParam<int> {
  protected:
    // Runs even when a test stops at a failed ASSERT, so the density of one test does not carry
    // over into the next.
    void TearDown() override { testing_support::SetSystemDpi(96); }
};

TEST_P(Form1LayoutTest, EveryControlStandsWhereTheDescriptionPutsItScaledByTheRule) {
    const int dpi = GetParam();
    testing_support::SetSystemDpi(static_cast<DWORD>(dpi));
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);
    EXPECT_EQ(testing_support::TextOf(started.Form), L"Form1");
    ExpectDescribedPlaces(started.Launcher, started.Form, dpi);

    for (const auto& described : kDescribed) {
        const std::wstring_view name = form1::kControls[described.Name.Row].Name;
        SCOPED_TRACE(testing_support::Narrow(name));
        HWND control = started.Launcher.Control(described.Name);
        const std::wstring_view kind = described.Class;
        EXPECT_EQ(testing_support::TextOf(control), described.Text);
        if (kind == L"ComboBox") {
            EXPECT_EQ(ItemsOf(control), described.Items);
        }
        // Push buttons share this class with the check boxes. They answer BM_GETCHECK with zero,
        // which equals BST_UNCHECKED, so they pass as well.
        if (kind == L"Button") {
            EXPECT_EQ(testing_support::Ask(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        }
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, described.Enabled);
        // The style bit tells about the control alone. IsWindowVisible would also ask its
        // ancestors and report the controls on the hidden second page as not shown.
        const bool shown = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        EXPECT_EQ(shown, name != L"Дополнительные") << "only the first page is shown";
    }
}

TEST_P(Form1LayoutTest, WindowIsCentredOnTheDesktopAndKeepsItsControlsWhenResized) {
    testing_support::SetSystemDpi(static_cast<DWORD>(GetParam()));
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);

    RECT outer{};
    ::GetWindowRect(started.Form, &outer);
    // The virtual screen spans all monitors, and its origin can be negative, so the origin is
    // added to half of the space left over.
    const int desktopWidth = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int desktopHeight = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    EXPECT_EQ(outer.left, ::GetSystemMetrics(SM_XVIRTUALSCREEN) +
                              (desktopWidth - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, ::GetSystemMetrics(SM_YVIRTUALSCREEN) +
                             (desktopHeight - (outer.bottom - outer.top)) / 2);

    const auto places = [&] {
        std::vector<std::string> all;
        for (size_t i = 0; i < form1::kControls.size(); ++i) {
            all.push_back(Describe(InParent(started.Launcher.ControlAt(i))));
        }
        return all;
    };
    const auto before = places();
    ::SetWindowPos(started.Form, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    ::GetClientRect(started.Form, &client);
    // Proves that the window really grew. Had the resize been refused, the comparison of places
    // below would pass without testing anything.
    EXPECT_GT(client.right, 500);
    EXPECT_EQ(places(), before);
    ::ShowWindow(started.Form, SW_MAXIMIZE);
    EXPECT_EQ(places(), before);
}

// Whether a window lies above a sibling of it, and so is drawn over it.
bool LiesAbove(HWND upper, HWND lower) {
    // GW_HWNDNEXT steps to the next sibling below in the Z order. Reaching the end without meeting
    // the other window means that it lies above or is no sibling.
    for (HWND below = ::GetWindow(upper, GW_HWNDNEXT); below != nullptr;
         below = ::GetWindow(below, GW_HWNDNEXT)) {
        if (below == lower) {
            return true;
        }
    }
    return false;
}

TEST_P(Form1LayoutTest, PanelsLieOverTheBannerAndTheEndOfCheckBox4) {
    testing_support::SetSystemDpi(static_cast<DWORD>(GetParam()));
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);
    const TLauncher& launcher = started.Launcher;
    EXPECT_TRUE(LiesAbove(launcher.Control(L"Panel1"), launcher.Control(L"Image1")));
    // At 96 DPI "Panel2" begins at 90 and "CheckBox4" ends at 105, so they share a strip 15 pixels
    // wide where the order decides what is seen.
    EXPECT_TRUE(LiesAbove(launcher.Control(L"Panel2"), launcher.Control(L"CheckBox4")));
}

INSTANTIATE_TEST_SUITE_P(Dpi, Form1LayoutTest, testing::Values(96, 120, 144, 192));

// Every control's place in its parent, and the window's client area.
std::vector<std::string> PlacesOf(const TLauncher& launcher, HWND form) {
    RECT client{};
    ::GetClientRect(form, &client);
    // The client area comes first, then the controls in row order, so two results can be compared
    // entry by entry.
    std::vector<std::string> places{Describe(client)};
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        places.push_back(Describe(InParent(launcher.ControlAt(i))));
    }
    return places;
}

// What the window shows of the player's choices, and which page.
std::vector<std::wstring> ChoicesOf(const TLauncher& launcher) {
    // The order is fixed, as the density test reads entries by index: 0 and 1 are the drop-down
    // boxes, 2 the edit field, 3 to 8 the check boxes, then the field's enabled state, the
    // selected tab and whether the second page is visible.
    std::vector<std::wstring> shown;
    for (const form1::TControlName name :
         {form1::TControlName(L"ComboBox1"), form1::TControlName(L"ComboBox2"),
          form1::TControlName(L"LabeledEdit1")}) {
        shown.push_back(testing_support::TextOf(launcher.Control(name)));
    }
    for (const form1::TControlName name :
         {form1::TControlName(L"CheckBox1"), form1::TControlName(L"CheckBox2"),
          form1::TControlName(L"CheckBox3"), form1::TControlName(L"CheckBox4"),
          form1::TControlName(L"CheckBox5"), form1::TControlName(L"CheckBox6")}) {
        shown.push_back(
            std::to_wstring(testing_support::Ask(launcher.Control(name), BM_GETCHECK, 0, 0)));
    }
    shown.push_back(std::to_wstring(::IsWindowEnabled(launcher.Control(L"LabeledEdit1"))));
    shown.push_back(std::to_wstring(
        testing_support::Ask(launcher.Control(L"PageControl1"), TCM_GETCURSEL, 0, 0)));
    shown.push_back(std::to_wstring(::IsWindowVisible(launcher.Control(L"Дополнительные"))));
    return shown;
}

TEST(Form1DensityTest, FollowsTheDensityOfItsScreenAndKeepsEveryChoice) {
    testing_support::SetSystemDpi(96);
    // The resolution differs from the 680x480 shown by default, so a window that fell back to its
    // start values after a density change would be noticed.
    TStartedLauncher started("/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo\r\n");
    ASSERT_NE(started.Form, nullptr);
    const TLauncher& launcher = started.Launcher;
    HWND form = started.Form;
    using TWindowContext = HANDLE(WINAPI*)(HWND);
    using TAwarenessOf = int(WINAPI*)(HANDLE);
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto windowContext = reinterpret_cast<TWindowContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<TAwarenessOf>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(windowContext != nullptr && awarenessOf != nullptr);
    constexpr int kPerMonitorAware = 2; // DPI_AWARENESS_PER_MONITOR_AWARE, v1 or v2
    EXPECT_EQ(awarenessOf(windowContext(form)), kPerMonitorAware);
    // The second page, as the player would open it.
    testing_support::Activate(form);
    testing_support::PressKey(VK_TAB);
    testing_support::PressKey(VK_RIGHT);
    // Key presses are handled in the launcher's own time, so the page may change only after
    // PressKey has returned.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return ::IsWindowVisible(launcher.Control(L"Дополнительные")) != FALSE; }));
    ASSERT_TRUE(testing_support::RoundTrip(form));
    const std::vector<std::wstring> choices = ChoicesOf(launcher);
    // Makes sure the options reached the window before its state becomes the yardstick for the
    // loop below.
    ASSERT_EQ(choices[0], L"1024x768");
    ASSERT_EQ(choices[2], L"Gizmo");
    const std::vector<std::string> atStart = PlacesOf(launcher, form);

    // Two steps up and then back to 96, so that the final comparison with atStart would show
    // rounding errors carried from one change to the next.
    for (const int dpi : {144, 192, 96}) {
        SCOPED_TRACE(dpi);
        RECT outer{};
        ::GetWindowRect(form, &outer);
        // Moved by 10 and 20 pixels, so that a window which stays where it was fails the check.
        // The size is left as it was and judged by the scaling rule in ExpectDescribedPlaces
        // instead.
        const RECT suggested{outer.left + 10, outer.top + 20, outer.right + 10, outer.bottom + 20};
        ASSERT_TRUE(testing_support::SendDensityChange(launcher, form, dpi, suggested));
        ::GetWindowRect(form, &outer);
        EXPECT_EQ(outer.left, suggested.left) << "placed where Windows suggests";
        EXPECT_EQ(outer.top, suggested.top);
        ExpectDescribedPlaces(launcher, form, dpi);
        EXPECT_EQ(ChoicesOf(launcher), choices) << "every choice is still shown";
    }
    EXPECT_EQ(PlacesOf(launcher, form), atStart) << "back at 96 DPI as at start";
}

// How many of a control's pixels on the screen have each system colour.
std::map<int, int> ColoursOf(HWND control, std::initializer_list<int> colours) {
    // Reads the screen itself, so anything lying over the control would be counted too. The window
    // must be in front and fully drawn before the call.
    RECT box{};
    ::GetWindowRect(control, &box);
    HDC screen = ::GetDC(nullptr);
    std::map<int, int> counts;
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            const COLORREF pixel = ::GetPixel(screen, x, y);
            for (const int colour : colours) {
                // Adding zero still creates the entry, so a colour that never occurs can be read
                // with at() as 0 instead of throwing.
                counts[colour] += pixel == ::GetSysColor(colour) ? 1 : 0;
            }
        }
    }
    ::ReleaseDC(nullptr, screen);
    return counts;
}

TEST(Form1LabelTest, DisabledLabelsAreEmbossedAndEnabledOnesPlain) {
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);
    // Brings the window to the front, and the redraw after it paints at once, so the pixels read
    // below are the finished labels.
    testing_support::Activate(started.Form);
    ::RedrawWindow(started.Form, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    const auto disabled = ColoursOf(started.Launcher.Control(L"Label3"),
                                    {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_WINDOWTEXT});
    EXPECT_GT(disabled.at(COLOR_BTNHIGHLIGHT), 0) << "the raised copy";
    EXPECT_GT(disabled.at(COLOR_BTNSHADOW), 0) << "the text in place";
    EXPECT_EQ(disabled.at(COLOR_WINDOWTEXT), 0);

    const auto enabled =
        ColoursOf(started.Launcher.Control(L"Label2"), {COLOR_BTNHIGHLIGHT, COLOR_WINDOWTEXT});
    EXPECT_GT(enabled.at(COLOR_WINDOWTEXT), 0);
    // Together with the disabled label this works only where highlight, shadow and window text are
    // different system colours, as equal ones would be counted under each other's name.
    EXPECT_EQ(enabled.at(COLOR_BTNHIGHLIGHT), 0);
}

} // namespace
