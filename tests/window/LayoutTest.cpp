// The real window against the layout table, at four densities.

#include "Form1Layout.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using form1::TKind;
using testing_support::TGameFolder;
using testing_support::TLauncher;
using testing_support::TStartedLauncher;

const wchar_t* ClassOf(TKind kind) {
    switch (kind) {
    case TKind::Button:
    case TKind::CheckBox:
        return L"Button";
    case TKind::ComboBox:
        return L"ComboBox";
    case TKind::Edit:
        return L"Edit";
    case TKind::EditLabel:
    case TKind::Label:
    case TKind::Picture:
        return L"Static";
    case TKind::PageControl:
        return L"SysTabControl32";
    case TKind::Panel:
        return L"TPanel";
    case TKind::TabSheet:
        return L"TTabSheet";
    }
    return L"";
}

// The window's font at a DPI: Tahoma with characters 11 pixels high at 96
// DPI, scaled by DPI / 96 and rounded half away from zero.
class TFontAt {
  public:
    TFontAt(int dpi, bool bold) {
        constexpr int kCharacterHeightAt96 = 11;
        LOGFONTW font{};
        font.lfHeight = -((kCharacterHeightAt96 * dpi + 48) / 96);
        font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        form1::kFontName.copy(font.lfFaceName, LF_FACESIZE - 1);
        font_ = ::CreateFontIndirectW(&font);
        dc_ = ::GetDC(nullptr);
        previous_ = ::SelectObject(dc_, font_);
    }
    TFontAt(const TFontAt&) = delete;
    TFontAt& operator=(const TFontAt&) = delete;
    ~TFontAt() {
        ::SelectObject(dc_, previous_);
        ::ReleaseDC(nullptr, dc_);
        ::DeleteObject(font_);
    }
    [[nodiscard]] int LineHeight() const {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }
    [[nodiscard]] SIZE Measure(std::wstring_view text) const {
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

RECT InParent(HWND control) {
    RECT box{};
    ::GetWindowRect(control, &box);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

std::string Describe(const RECT& box) {
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " +
           std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top);
}

std::vector<std::wstring> ItemsOf(HWND comboBox) {
    std::vector<std::wstring> items;
    const auto count = ::SendMessageW(comboBox, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<size_t>(::SendMessageW(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1,
                          L'\0');
        item.resize(static_cast<size_t>(
            ::SendMessageW(comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// A few controls as the window's description gives them, written out here
// rather than read from the table the window is built from, so that a wrong
// number in that table cannot pass: place in the parent's client area and
// size at 96 DPI, text, and list items.
struct TDescribedControl {
    form1::TControlName Name;
    RECT Box;
    const wchar_t* Text;
    std::vector<std::wstring> Items;
};

TEST(Form1DescriptionTest, ControlsStandWhereTheDescriptionPutsThem) {
    testing_support::SetSystemDpi(96);
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);
    RECT client{};
    ::GetClientRect(started.Form, &client);
    EXPECT_EQ(Describe(client), "0,0 239x296");
    const TDescribedControl described[] = {
        {L"Button1", {4, 239, 146, 281}, L"Запуск", {}},
        {L"Button2", {152, 239, 234, 281}, L" Cайт мода", {}},
        {L"Panel1", {4, 4, 234, 129}, L"Panel1", {}},
        {L"Panel2", {90, 3, 217, 67}, L"", {}},
        {L"CheckBox6", {2, 0, 99, 17}, L"Длинный ник", {}},
        {L"ComboBox1",
         {3, 22, 97, 43},
         L"680x480",
         {L"680x480", L"800x600", L"1024x768", L"1280x1024", L"1600x1200"}},
        {L"ComboBox2", {120, 21, 205, 42}, L"60 Гц", {L"60 Гц", L"75 Гц", L"80 Гц"}},
    };
    for (const auto& control : described) {
        HWND hwnd = started.Launcher.Control(control.Name);
        SCOPED_TRACE(testing_support::Narrow(control.Text));
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(Describe(InParent(hwnd)), Describe(control.Box));
        EXPECT_EQ(testing_support::TextOf(hwnd), control.Text);
        if (!control.Items.empty()) {
            EXPECT_EQ(ItemsOf(hwnd), control.Items);
        }
    }
}

class Form1LayoutTest : public testing::TestWithParam<int> {
  protected:
    void TearDown() override { testing_support::SetSystemDpi(96); }
};

TEST_P(Form1LayoutTest, EveryControlMatchesTheLayoutTable) {
    const int dpi = GetParam();
    testing_support::SetSystemDpi(static_cast<DWORD>(dpi));
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);

    const TFontAt font(dpi, false);
    const TFontAt bold(dpi, true);
    const int line = font.LineHeight();
    // Every position and size scales by the line height over its 13 pixels
    // at 96 DPI, rounded half away from zero.
    const auto scale = [&](int value) { return (value * line * 2 + 13) / 26; };

    RECT client{};
    ::GetClientRect(started.Form, &client);
    EXPECT_EQ(client.right, scale(form1::kClientWidth));
    EXPECT_EQ(client.bottom, scale(form1::kClientHeight));
    EXPECT_EQ(testing_support::TextOf(started.Form), L"Form1");

    std::map<std::wstring_view, HWND> windows{{form1::kFormName, started.Form}};
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        const auto& row = form1::kControls[i];
        const std::string name = testing_support::Narrow(row.Name);
        SCOPED_TRACE(name);
        HWND parent = windows.at(row.Parent);
        HWND control = ::GetDlgItem(parent, form1::ControlIdAt(i));
        ASSERT_NE(control, nullptr);
        windows[row.Name] = control;

        wchar_t className[64] = {};
        ::GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, ClassOf(row.Kind));
        EXPECT_EQ(::GetParent(control), parent);

        const RECT box = InParent(control);
        if (row.Kind == TKind::TabSheet) {
            RECT area{};
            ::GetClientRect(parent, &area);
            EXPECT_TRUE(box.left >= 0 && box.top > 0 && box.right <= area.right &&
                        box.bottom <= area.bottom)
                << Describe(box);
        } else {
            const auto& bounds = *row.Bounds;
            SIZE size{scale(bounds.Width), scale(bounds.Height)};
            if (row.Kind == TKind::Label || row.Kind == TKind::EditLabel) {
                size = (row.Bold ? bold : font).Measure(row.Text);
            } else if (row.Kind == TKind::Picture) {
                size = {bounds.Width, bounds.Height};
            }
            const RECT expected{scale(bounds.Left), scale(bounds.Top), scale(bounds.Left) + size.cx,
                                scale(bounds.Top) + size.cy};
            EXPECT_EQ(Describe(box), Describe(expected));
        }

        EXPECT_EQ(testing_support::TextOf(control), row.Text);
        if (row.Kind == TKind::Panel) {
            RECT inner{};
            ::GetClientRect(control, &inner);
            EXPECT_EQ(inner.right, box.right - box.left - 2 * form1::kPanelFrame)
                << "frame outside";
            EXPECT_EQ(inner.bottom, box.bottom - box.top - 2 * form1::kPanelFrame);
        }
        if (row.Kind == TKind::ComboBox) {
            EXPECT_EQ(ItemsOf(control),
                      std::vector<std::wstring>(row.Items.begin(), row.Items.end()));
        }
        if (row.Kind == TKind::CheckBox) {
            EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        }
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, row.Enabled);
        const bool shown = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        EXPECT_EQ(shown, row.Name != L"Дополнительные") << "only the first page is shown";
    }
}

TEST_P(Form1LayoutTest, WindowIsCentredOnTheDesktopAndKeepsItsControlsWhenResized) {
    testing_support::SetSystemDpi(static_cast<DWORD>(GetParam()));
    TStartedLauncher started("");
    ASSERT_NE(started.Form, nullptr);

    RECT outer{};
    ::GetWindowRect(started.Form, &outer);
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
    EXPECT_GT(client.right, 500);
    EXPECT_EQ(places(), before);
    ::ShowWindow(started.Form, SW_MAXIMIZE);
    EXPECT_EQ(places(), before);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Form1LayoutTest, testing::Values(96, 120, 144, 192));

// How many of a control's pixels on the screen have each system colour.
std::map<int, int> ColoursOf(HWND control, std::initializer_list<int> colours) {
    RECT box{};
    ::GetWindowRect(control, &box);
    HDC screen = ::GetDC(nullptr);
    std::map<int, int> counts;
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            const COLORREF pixel = ::GetPixel(screen, x, y);
            for (const int colour : colours) {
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
    EXPECT_EQ(enabled.at(COLOR_BTNHIGHLIGHT), 0);
}

} // namespace
