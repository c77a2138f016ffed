// The launcher window's keyboard rules in the test's own process, where a
// case can set the keys held and the focus as no key press from outside
// can: keys meant for another window, Tab with Ctrl or Alt held, Tab from
// the window itself, and the control the focus returns to.

#include "Unit1.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <initializer_list>
#include <optional>

namespace {

// The keys held down, as this thread sees them, while it lives.
class THeldKeys {
  public:
    explicit THeldKeys(std::initializer_list<int> keys) {
        std::array<BYTE, 256> state{};
        for (const int key : keys) {
            state[static_cast<size_t>(key)] = 0x80;
        }
        ::SetKeyboardState(state.data());
    }
    THeldKeys(const THeldKeys&) = delete;
    THeldKeys& operator=(const THeldKeys&) = delete;
    ~THeldKeys() {
        std::array<BYTE, 256> none{};
        ::SetKeyboardState(none.data());
    }
};

class Form1KeyboardTest : public testing::Test {
  protected:
    void SetUp() override {
        other_ = ::CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                   100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        ::DestroyWindow(other_);
        form_.reset();
        // The window ends the message loop when it is destroyed; this
        // process has no loop to end.
        MSG quit{};
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    [[nodiscard]] HWND Window() const { return ::GetAncestor(form_->Find(L"Button1"), GA_ROOT); }
    void Show() const { ::ShowWindow(Window(), SW_SHOWNORMAL); }
    // Whether the window took the key, sent to `target`.
    bool Press(HWND target, WPARAM key) {
        const MSG message{target, WM_KEYDOWN, key, 0, 0, {}};
        return form_->HandleDialogKey(message);
    }

    std::optional<window::TForm1> form_{std::in_place, ::GetModuleHandleW(nullptr)};
    HWND other_ = nullptr;
};

TEST_F(Form1KeyboardTest, TabBeforeTheWindowShowsFocusesNothing) {
    HWND before = ::GetFocus();
    Press(Window(), VK_TAB);
    EXPECT_EQ(::GetFocus(), before);
    EXPECT_FALSE(::IsWindowVisible(Window()));
}

TEST_F(Form1KeyboardTest, KeysForAnotherWindowAreLeftToIt) {
    Show();
    ASSERT_EQ(::GetFocus(), form_->Find(L"Button1")) << "the focus starts on Запуск";
    EXPECT_FALSE(Press(other_, VK_TAB));
    EXPECT_FALSE(Press(other_, VK_RETURN));
    EXPECT_EQ(::GetFocus(), form_->Find(L"Button1"));
    // The window's own keys count, whichever of its windows they are for.
    EXPECT_TRUE(Press(Window(), VK_TAB));
    EXPECT_EQ(::GetFocus(), form_->Find(L"PageControl1"));
}

TEST_F(Form1KeyboardTest, TabWithCtrlOrAltHeldIsLeftToTheControls) {
    Show();
    for (const int key : {VK_CONTROL, VK_MENU}) {
        const THeldKeys held{key};
        EXPECT_FALSE(Press(form_->Find(L"Button1"), VK_TAB)) << "key " << key;
        EXPECT_EQ(::GetFocus(), form_->Find(L"Button1")) << "key " << key;
    }
}

TEST_F(Form1KeyboardTest, TabFromTheWindowItselfStartsAtEitherEnd) {
    Show();
    ::SetFocus(Window());
    ASSERT_EQ(::GetFocus(), Window());
    EXPECT_TRUE(Press(Window(), VK_TAB));
    // The tab order begins with Запуск and, on the first page, ends with
    // " Cайт мода".
    EXPECT_EQ(::GetFocus(), form_->Find(L"Button1")) << "Tab goes to the first control";

    ::SetFocus(Window());
    const THeldKeys shift{VK_SHIFT};
    EXPECT_TRUE(Press(Window(), VK_TAB));
    EXPECT_EQ(::GetFocus(), form_->Find(L"Button2")) << "Shift+Tab goes to the last control";
}

TEST_F(Form1KeyboardTest, ActivationReturnsTheFocusToTheLastControlNotTheWindow) {
    Show();
    ::SetFocus(form_->Find(L"CheckBox1"));
    ::SetActiveWindow(other_);
    ASSERT_EQ(::GetActiveWindow(), other_);
    ::SetActiveWindow(Window());
    EXPECT_EQ(::GetFocus(), form_->Find(L"CheckBox1"));

    // Left while the window itself had the focus: the control before it
    // gets it back.
    ::SetFocus(Window());
    ::SetActiveWindow(other_);
    ::SetActiveWindow(Window());
    EXPECT_EQ(::GetFocus(), form_->Find(L"CheckBox1"));
}

} // namespace
