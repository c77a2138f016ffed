// What a screen reader hears of the launcher window, in the test's own
// process: the name Windows' accessibility layer gives each control.
//
// An edit field or a drop-down box has no caption of its own: Windows names
// it after the static text that comes just before it among its siblings
// (GetWindow(GW_HWNDPREV): the sibling just above it in z-order), as a
// dialog template's label comes right before its field. Wine's proxies do so for an edit field but
// name a drop-down box by its own text, so for the boxes the rule itself is what is checked; the
// edit field is asked through oleacc as well. Buttons and check boxes are
// named by their own text everywhere.

#include "Unit1.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64]{};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// IAccessible's interface id. MinGW-w64's oleacc import library gives
// IID_IAccessible as an import thunk, not as the id's bytes.
constexpr GUID kAccessible{
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The name a screen reader is given for the window, or why there is none.
std::wstring AccessibleName(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kAccessible,
                                            reinterpret_cast<void**>(&object)))) {
        return L"(no accessible object)";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = object->get_accName(self, &name);
    object->Release();
    if (got != S_OK || name == nullptr) {
        return L"(no name)";
    }
    std::wstring text(name, ::SysStringLen(name));
    ::SysFreeString(name);
    return text;
}

class Form1AccessibilityTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void TearDown() override {
        form_.reset();
        // The window ends the message loop when it is destroyed; this
        // process has no loop to end.
        MSG quit{};
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    std::optional<window::TForm1> form_{std::in_place, ::GetModuleHandleW(nullptr)};
};

TEST_F(Form1AccessibilityTest, EachFieldIsNamedByTheLabelJustBeforeIt) {
    const struct {
        HWND Field;
        const wchar_t* Label;
    } fields[] = {
        {form_->Find(L"ComboBox1"), L"Разрешение:"},
        {form_->Find(L"ComboBox2"), L"Частота:"},
        {form_->Find(L"LabeledEdit1"), L"Ваш ник:"},
    };
    for (const auto& [field, label] : fields) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(label)));
        HWND previous = ::GetWindow(field, GW_HWNDPREV);
        ASSERT_NE(previous, nullptr) << "nothing comes before the field";
        EXPECT_EQ(::CompareStringOrdinal(ClassOf(previous).c_str(), -1, L"Static", -1, TRUE),
                  CSTR_EQUAL)
            << "a static text comes right before the field";
        EXPECT_EQ(TextOf(previous), label);
    }
    EXPECT_EQ(AccessibleName(form_->Find(L"LabeledEdit1")), L"Ваш ник:");
}

TEST_F(Form1AccessibilityTest, ButtonsAndCheckBoxesAreNamedByTheirText) {
    const struct {
        HWND Control;
        const wchar_t* Name;
    } controls[] = {
        {form_->Find(L"Button1"), L"Запуск"},      {form_->Find(L"Button2"), L" Cайт мода"},
        {form_->Find(L"CheckBox1"), L"Без звука"}, {form_->Find(L"CheckBox2"), L"Без видео"},
        {form_->Find(L"CheckBox3"), L"Скриншоты"}, {form_->Find(L"CheckBox4"), L"Полет камеры"},
        {form_->Find(L"CheckBox5"), L"Откл. HUD"}, {form_->Find(L"CheckBox6"), L"Длинный ник"},
    };
    for (const auto& [control, name] : controls) {
        EXPECT_EQ(AccessibleName(control), name);
    }
}

} // namespace
