// The window's input rules and keyboard, driven with real key presses.

#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

using testing_support::PressKey;
using testing_support::ReadOnceSized;
using testing_support::TextOf;
using testing_support::TGameFolder;
using testing_support::TLauncher;
using testing_support::TStartedLauncher;
using testing_support::WaitForText;
using testing_support::WaitUntil;

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(::GlobalLock(memory)));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

class LauncherInputTest : public testing::Test {
  protected:
    void SetUp() override {
        started_.emplace("/W800 /H600 /REFRESH:60 //nosound /UNKNOWN\r\n");
        launcher_ = &started_->Launcher;
        form_ = started_->Form;
        ASSERT_NE(form_, nullptr);
        testing_support::Activate(form_);
    }

    // The control that has the keyboard focus, a drop-down box for its edit field.
    [[nodiscard]] bool HasFocus(form1::TControlName name) const {
        HWND control = launcher_->Control(name);
        HWND focus = launcher_->FocusedWindow();
        return focus == control || ::IsChild(control, focus) != FALSE;
    }
    bool WaitForFocus(form1::TControlName name) {
        return WaitUntil([&] { return HasFocus(name); });
    }
    static std::string NameOf(form1::TControlName name) {
        return testing_support::Narrow(form1::kControls[name.Row].Name);
    }

    // Started in SetUp, once launcher.cfg is written.
    std::optional<testing_support::TStartedLauncher> started_;
    TLauncher* launcher_ = nullptr;
    HWND form_ = nullptr;
};

struct TComboCase {
    form1::TControlName Name;
    const wchar_t* Shown;
    const wchar_t* Chosen;
};

// A key that would change a drop-down box's text, were it not refused.
struct TRefusedKey {
    const char* Name;
    WORD Key;
    WORD Modifier;
};

// The selection of a drop-down box's edit field: its start and end.
std::pair<int, int> SelectionOf(HWND box) {
    const auto selection = static_cast<DWORD>(testing_support::Ask(box, CB_GETEDITSEL, 0, 0));
    return {LOWORD(selection), HIWORD(selection)};
}

TEST_F(LauncherInputTest, DropDownBoxesRefuseTypingButNotTheListOrEditingKeys) {
    const TComboCase cases[] = {{L"ComboBox1", L"800x600", L"1024x768"},
                                {L"ComboBox2", L"60 Гц", L"75 Гц"}};
    // With the whole text selected, each would replace or remove all of it.
    const TRefusedKey refused[] = {{"digit", '1', 0},           {"Backspace", VK_BACK, 0},
                                   {"Space", VK_SPACE, 0},      {"Ctrl+V", 'V', VK_CONTROL},
                                   {"Ctrl+X", 'X', VK_CONTROL}, {"Ctrl+Z", 'Z', VK_CONTROL}};
    PutOnClipboard(L"99");
    for (const auto& [name, shown, chosen] : cases) {
        SCOPED_TRACE(NameOf(name));
        HWND box = launcher_->Control(name);
        testing_support::ClickCentre(box);
        ASSERT_TRUE(WaitForFocus(name));
        ASSERT_EQ(TextOf(box), shown);

        // Delete still deletes, and leaves an edit that Ctrl+Z could undo.
        PressKey(VK_HOME);
        PressKey(VK_DELETE);
        const std::wstring edited = std::wstring(shown).substr(1);
        ASSERT_TRUE(WaitForText(box, edited))
            << "Delete still deletes: " << testing_support::Narrow(TextOf(box));

        const auto caretAtEnd = [&] {
            const auto [start, end] = SelectionOf(box);
            return start == end && static_cast<size_t>(end) == TextOf(box).size();
        };
        for (const auto& key : refused) {
            SCOPED_TRACE(key.Name);
            testing_support::Ask(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            PressKey(key.Key, key.Modifier);
            // Keys are taken in order: once End has moved the caret, the key
            // before it has been handled.
            PressKey(VK_END);
            ASSERT_TRUE(WaitUntil(caretAtEnd)) << testing_support::Narrow(TextOf(box));
            EXPECT_EQ(TextOf(box), edited) << "typed characters must change nothing";
        }

        PressKey(VK_HOME);
        PressKey(VK_INSERT, VK_SHIFT);
        EXPECT_TRUE(WaitForText(box, L"99" + edited))
            << "Shift+Insert still pastes: " << testing_support::Narrow(TextOf(box));

        for (int i = 0; i < 6 && TextOf(box) != chosen; ++i) {
            const std::wstring before = TextOf(box);
            PressKey(VK_DOWN);
            ASSERT_TRUE(WaitUntil([&] { return TextOf(box) != before; }));
        }
        EXPECT_EQ(TextOf(box), chosen) << "the arrow keys still choose from the list";
    }
}

// The list of the launcher's drop-down box that is showing, if one is.
HWND DroppedList(DWORD processId) {
    return testing_support::FindWindowOf(processId, L"ComboLBox", nullptr,
                                         testing_support::TVisibility::Shown);
}

TEST_F(LauncherInputTest, DroppedListsShowEveryItemAndNoEmptyRow) {
    // Both lists are shorter than the eight rows a list shows before it
    // scrolls, so each is exactly as tall as its items.
    struct TList {
        form1::TControlName Name;
        int Items;
    };
    const TList lists[] = {{L"ComboBox1", 5}, {L"ComboBox2", 3}};
    for (const auto& [name, items] : lists) {
        SCOPED_TRACE(NameOf(name));
        testing_support::ClickCentre(launcher_->Control(name));
        ASSERT_TRUE(WaitForFocus(name));
        PressKey(VK_F4);
        HWND list = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (list = DroppedList(launcher_->ProcessId())) != nullptr; }));
        EXPECT_EQ(testing_support::Ask(list, LB_GETCOUNT, 0, 0), items);
        const auto row = static_cast<int>(testing_support::Ask(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        ::GetClientRect(list, &client);
        EXPECT_EQ(client.bottom, items * row) << "rows of " << row << " pixels";
        // F4 again closes the list.
        PressKey(VK_F4);
        ASSERT_TRUE(WaitUntil([&] { return DroppedList(launcher_->ProcessId()) == nullptr; }));
    }
}

TEST_F(LauncherInputTest, TabWalksTheControlsInOrderAndPassesOverPanels) {
    ASSERT_TRUE(WaitForFocus(L"Button1")) << "the focus starts on Запуск";
    const form1::TControlName order[] = {L"PageControl1", L"CheckBox1", L"CheckBox2", L"ComboBox1",
                                         L"ComboBox2",    L"Button2",   L"Button1"};
    // Each step starts where the last one ended: the first wrong one ends
    // the test.
    for (const auto name : order) {
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitForFocus(name)) << NameOf(name);
    }
    PressKey(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(WaitForFocus(L"Button2")) << "Shift+Tab goes back";

    // On the second page the tab order runs through the panel to the name field.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(L"PageControl1"));
    PressKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil(
        [&] { return ::IsWindowVisible(launcher_->Control(L"Дополнительные")) != FALSE; }));
    const form1::TControlName second[] = {L"CheckBox3", L"CheckBox4", L"CheckBox5", L"CheckBox6",
                                          L"Button2"};
    for (const auto name : second) {
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitForFocus(name)) << NameOf(name);
    }
}

TEST_F(LauncherInputTest, LongNickSwitchEnablesTheNameFieldAndClearsItWhenOff) {
    HWND edit = launcher_->Control(L"LabeledEdit1");
    HWND label = launcher_->Control(L"LabeledEdit1.EditLabel");
    ASSERT_FALSE(::IsWindowEnabled(edit));
    ASSERT_FALSE(::IsWindowEnabled(label));

    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(L"PageControl1"));
    PressKey(VK_RIGHT);
    for (int i = 0; i < 4; ++i) {
        PressKey(VK_TAB);
    }
    ASSERT_TRUE(WaitForFocus(L"CheckBox6"));
    // The box shows its new state a moment before its click is handled;
    // once Form1's thread takes a message after that, the click is done.
    const auto pressSpace = [&](bool checked) {
        PressKey(VK_SPACE);
        return WaitUntil([&] { return launcher_->IsChecked(L"CheckBox6") == checked; }) &&
               testing_support::RoundTrip(form_);
    };
    ASSERT_TRUE(pressSpace(true));
    EXPECT_TRUE(::IsWindowEnabled(edit));
    EXPECT_TRUE(::IsWindowEnabled(label));

    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(L"LabeledEdit1"));
    for (const wchar_t key : std::wstring_view(L"GIZMO")) {
        PressKey(static_cast<WORD>(key));
    }
    EXPECT_TRUE(WaitForText(edit, L"gizmo")) << testing_support::Narrow(TextOf(edit));

    PressKey(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(WaitForFocus(L"CheckBox6"));
    ASSERT_TRUE(pressSpace(false));
    EXPECT_FALSE(::IsWindowEnabled(edit));
    EXPECT_FALSE(::IsWindowEnabled(label));
    EXPECT_EQ(TextOf(edit), L"") << "unchecking clears the name";

    ASSERT_TRUE(pressSpace(true));
    EXPECT_TRUE(::IsWindowEnabled(edit));
    EXPECT_EQ(TextOf(edit), L"");
}

TEST_F(LauncherInputTest, EnterPressesOnlyTheFocusedPushButtonAndEscapeNothing) {
    ASSERT_TRUE(WaitForFocus(L"Button1"));
    PressKey(VK_ESCAPE);
    testing_support::ClickCentre(launcher_->Control(L"ComboBox1"));
    ASSERT_TRUE(WaitForFocus(L"ComboBox1"));
    PressKey(VK_RETURN);
    // The keys are handled in order: once Tab has moved the focus, Escape
    // and Enter have been handled too.
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(L"ComboBox2"));
    EXPECT_EQ(started_->Folder.Read("launcher.cfg"),
              "/W800 /H600 /REFRESH:60 //nosound /UNKNOWN\r\n");
    EXPECT_TRUE(::IsWindow(form_));

    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(L"Button1"));
    PressKey(VK_RETURN);
    const std::string launched = "/W800 /H600 /REFRESH:60 //nosound\r\n";
    EXPECT_EQ(ReadOnceSized(started_->Folder.Path() / "launcher.cfg", launched.size()), launched)
        << "Enter on Запуск launches";

    const std::filesystem::path log = testing_support::RequiredHostPath("LAUNCHER_BROWSER_LOG");
    std::filesystem::remove(log);
    PressKey(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(WaitForFocus(L"Button2"));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(log); }))
        << "Enter on the site button opens the page";
}

TEST(LauncherStartTest, EnterRightAfterStartLaunches) {
    TStartedLauncher started("/W1024 /H768 /REFRESH:60 /EXTRA\r\n");
    ASSERT_NE(started.Form, nullptr);
    testing_support::Activate(started.Form);
    PressKey(VK_RETURN);
    const std::string launched = "/W1024 /H768 /REFRESH:60\r\n";
    EXPECT_EQ(ReadOnceSized(started.Folder.Path() / "launcher.cfg", launched.size()), launched);
}

} // namespace
