// Keyboard navigation of the launcher window: Tab and Shift+Tab walk the
// focusable controls in the layout's order, Enter presses the push button
// that has the focus. There is no default or cancel button: Enter elsewhere
// and Escape press nothing.
// Tab is handled here, not by IsDialogMessage: Panel2 lies over CheckBox4,
// so it comes after it in the z-order the dialog manager walks, yet its
// check box must follow CheckBox5 in the tab order.

#include "Unit1.h"

namespace window {

namespace {

bool IsDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

bool TForm1::HandleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || handle_ == nullptr ||
        (message.hwnd != handle_ && ::IsChild(handle_, message.hwnd) == FALSE)) {
        return false;
    }
    if (message.wParam == VK_TAB && !IsDown(VK_CONTROL) && !IsDown(VK_MENU)) {
        MoveFocus(IsDown(VK_SHIFT) ? -1 : 1);
        return true;
    }
    if (message.wParam == VK_RETURN) {
        HWND focus = ::GetFocus();
        if (focus == Find(L"Button1") || focus == Find(L"Button2")) {
            ::SendMessageW(focus, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

void TForm1::MoveFocus(int step) {
    // Controls on a hidden page, and disabled ones, are passed over.
    std::vector<HWND> order;
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        HWND control = controls_[i];
        if (form1::TakesFocus(form1::kControls[i].Kind) && ::IsWindowVisible(control) != FALSE &&
            ::IsWindowEnabled(control) != FALSE) {
            order.push_back(control);
        }
    }
    if (order.empty()) {
        return;
    }
    HWND focus = ::GetFocus();
    // A drop-down box has the focus when its edit field does.
    size_t current = order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == focus || ::IsChild(order[i], focus) != FALSE) {
            current = i;
        }
    }
    const auto count = static_cast<int>(order.size());
    const int from = current == order.size() ? (step > 0 ? -1 : 0) : static_cast<int>(current);
    HWND next = order[static_cast<size_t>(((from + step) % count + count) % count)];
    ::SetFocus(next);
    if (next == Find(L"LabeledEdit1")) {
        ::SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

} // namespace window
