// Building the launcher window from the layout table, and routing its
// messages to the handlers.

#include "Application.h"
#include "Banner.h"
#include "CommonControls.h"
#include "Containers.h"
#include "Density.h"
#include "Labels.h"
#include "StartupTrace.h"
#include "Unit1.h"
#include "WindowClass.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace window {

namespace {

using form1::TKind;

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// WM_GETDPISCALEDSIZE, which MinGW-w64 declares only for Windows 10.
constexpr UINT kGetDpiScaledSize = 0x02E4;

HICON LoadMainIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        ::LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The form's class stays registered until the program ends, and every
// window of it shows the class's icons: they live as long, made with the
// first registration and never destroyed before the program ends.
void RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    static const TUniqueIcon bigIcon(LoadMainIcon(instance, ::GetSystemMetrics(SM_CXICON)));
    static const TUniqueIcon smallIcon(LoadMainIcon(instance, ::GetSystemMetrics(SM_CXSMICON)));
    RegisterWindowClass(instance, kFormClass, procedure, bigIcon.get(), smallIcon.get());
}

// Typed characters reach the drop-down boxes' edit fields only through
// their key-press handlers, which put the character of code 2 in place of
// every one: the field inserts nothing for it, and the box finds no item
// that it would begin.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR form) {
    return RunProcedure(hwnd, [&]() -> LRESULT {
        if (message == WM_CHAR) {
            auto key = static_cast<wchar_t>(wParam);
            const auto keyPress = static_cast<int>(id) == form1::ControlId(L"ComboBox1")
                                      ? &TForm1::ComboBox1KeyPress
                                      : &TForm1::ComboBox2KeyPress;
            (reinterpret_cast<TForm1*>(form)->*keyPress)(key);
            wParam = key;
        } else if (message == WM_NCDESTROY) {
            RemoveSubclass(hwnd, ComboEditProc, id);
        }
        return DefaultSubclassProc(hwnd, message, wParam, lParam);
    });
}

bool HasClientSize(HWND window, SIZE client) {
    RECT actual{};
    ::GetClientRect(window, &actual);
    return actual.right == client.cx && actual.bottom == client.cy;
}

// Where a window of this size stands centred on the whole desktop across
// all monitors, never beyond its left or top edge.
POINT CentredOnDesktop(SIZE outer) {
    const LONG left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {std::max(left, left + (::GetSystemMetrics(SM_CXVIRTUALSCREEN) - outer.cx) / 2),
            std::max(top, top + (::GetSystemMetrics(SM_CYVIRTUALSCREEN) - outer.cy) / 2)};
}

} // namespace

TFormFonts TFormFonts::At(int dpi) {
    LOGFONTW font{};
    font.lfHeight = -::MulDiv(form1::kFontHeight, dpi, form1::kDesignDpi);
    font.lfCharSet = DEFAULT_CHARSET;
    form1::kFontName.copy(font.lfFaceName, LF_FACESIZE - 1);
    TFormFonts fonts;
    fonts.Normal.reset(::CreateFontIndirectW(&font));
    font.lfWeight = FW_BOLD;
    fonts.Bold.reset(::CreateFontIndirectW(&font));
    if (!fonts.Normal || !fonts.Bold) {
        throw std::runtime_error("Cannot create the launcher window's font");
    }
    const TWindowDC screen(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen.get(), fonts.Normal.get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.get(), &metrics);
    fonts.LineHeight = metrics.tmHeight;
    ::SelectObject(screen.get(), previous);
    return fonts;
}

HFONT TFormFonts::For(const form1::TControlRow& row) const {
    return row.Bold ? Bold.get() : Normal.get();
}

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    RegisterFormClass(instance, WindowProc);
    RegisterContainerClasses(instance);
    TraceStartup(L"window classes");
    banner_ = LoadBanner(instance);
    TraceStartup(L"banner");

    // Made centred and as large as it is at the system's density, which is
    // its screen's unless the screens' densities differ; on a screen of
    // another density it gets its fonts and size again below.
    const int systemDpi = SystemDensity();
    fonts_ = TFormFonts::At(systemDpi);
    TraceStartup(L"fonts");
    const SIZE outer = OuterSizeFor(ClientSizeFor(fonts_.LineHeight), kFormStyle, 0, systemDpi);
    const POINT at = CentredOnDesktop(outer);
    ::CreateWindowExW(0, kFormClass, std::wstring(form1::kFormCaption).c_str(), kFormStyle, at.x,
                      at.y, outer.cx, outer.cy, nullptr, nullptr, instance, this);
    if (handle_ == nullptr) {
        throw std::runtime_error("Cannot create the launcher window");
    }
    TraceStartup(L"Form1 created");
    try {
        const int dpi = DensityOf(handle_);
        if (dpi != systemDpi) {
            fonts_ = TFormFonts::At(dpi);
        }
        CreateControls();
        if (!HasClientSize(handle_, ClientSizeFor(fonts_.LineHeight))) {
            FitWindow(dpi, nullptr);
        }
        TraceStartup(L"placed");
    } catch (...) {
        ::DestroyWindow(handle_);
        throw;
    }
}

TForm1::~TForm1() {
    if (handle_ != nullptr) {
        ::DestroyWindow(handle_);
    }
}

int TForm1::Scale(int value) const {
    return ::MulDiv(value, fonts_.LineHeight, form1::kDesignLineHeight);
}

SIZE TForm1::ClientSizeFor(int lineHeight) {
    return {::MulDiv(form1::kClientWidth, lineHeight, form1::kDesignLineHeight),
            ::MulDiv(form1::kClientHeight, lineHeight, form1::kDesignLineHeight)};
}

void TForm1::FitWindow(int dpi, const RECT* suggested) {
    const SIZE client = ClientSizeFor(fonts_.LineHeight);
    SIZE outer = OuterSizeFor(client, kFormStyle, 0, dpi);
    const auto place = [&] {
        const POINT at =
            suggested != nullptr ? POINT{suggested->left, suggested->top} : CentredOnDesktop(outer);
        ::SetWindowPos(handle_, nullptr, at.x, at.y, outer.cx, outer.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place();
    // Wine draws the frame for the system's density whatever the window's,
    // so the client area is measured and the frame's difference made good.
    RECT actual{};
    ::GetClientRect(handle_, &actual);
    const bool normal = ::IsIconic(handle_) == FALSE && ::IsZoomed(handle_) == FALSE;
    if (normal && (actual.right != client.cx || actual.bottom != client.cy)) {
        outer.cx += client.cx - actual.right;
        outer.cy += client.cy - actual.bottom;
        place();
    }
}

void TForm1::OnDensityChanged(int dpi, const RECT& suggested) {
    TFormFonts fonts = TFormFonts::At(dpi);
    // Drawn once, when everything stands in its new place.
    ::SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        ::SendMessageW(controls_[i], WM_SETFONT,
                       reinterpret_cast<WPARAM>(fonts.For(form1::kControls[i])), FALSE);
    }
    // The old fonts go once no control uses them.
    fonts_ = std::move(fonts);
    FitWindow(dpi, &suggested);
    PlaceControls();
    ::SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
    Repaint();
}

void TForm1::Repaint() const {
    ::RedrawWindow(handle_, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

HWND TForm1::Find(form1::TControlName name) const {
    return controls_[name.Row];
}

std::vector<HWND> TForm1::Pages() const {
    std::vector<HWND> pages;
    for (size_t i = 0; i < form1::kControls.size(); ++i) {
        if (form1::kControls[i].Kind == TKind::TabSheet) {
            pages.push_back(controls_[i]);
        }
    }
    return pages;
}

void TForm1::LayOutPages() {
    RECT display{};
    HWND pageControl = Find(L"PageControl1");
    ::GetClientRect(pageControl, &display);
    ::SendMessageW(pageControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (HWND page : Pages()) {
        ::SetWindowPos(page, nullptr, display.left, display.top, display.right - display.left,
                       display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::ShowPage(int index) {
    const std::vector<HWND> pages = Pages();
    ::SendMessageW(Find(L"PageControl1"), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        ::ShowWindow(pages[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
    }
}

void TForm1::Show(int showCommand) {
    FormShow();
    TraceStartup(L"FormShow");
    // FormShow closed the window: it is gone.
    if (handle_ == nullptr) {
        return;
    }
    ::ShowWindow(handle_, showCommand);
    TraceStartup(L"shown");
    ::UpdateWindow(handle_);
    TraceStartup(L"first paint");
}

void TForm1::Close() {
    ::DestroyWindow(handle_);
}

void TForm1::SetChecked(HWND checkBox, bool checked) {
    if (IsChecked(checkBox) == checked) {
        return;
    }
    ::SendMessageW(checkBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // A change made by the program is a click like the player's.
    OnCommand(::GetDlgCtrlID(checkBox), BN_CLICKED);
}

void TForm1::OnCommand(int id, int code) {
    if (code != BN_CLICKED) {
        return;
    }
    if (id == form1::ControlId(L"Button1")) {
        Button1Click();
    } else if (id == form1::ControlId(L"Button2")) {
        Button2Click();
    } else if (id == form1::ControlId(L"CheckBox6")) {
        CheckBox6Click();
    }
}

void TForm1::OnActivate(bool active) {
    if (!active) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(handle_, focus) != FALSE) {
            lastFocus_ = focus;
        }
        return;
    }
    // The first time the window becomes active the focus is on "Запуск".
    HWND focus =
        lastFocus_ != nullptr && ::IsWindow(lastFocus_) != FALSE ? lastFocus_ : Find(L"Button1");
    ::SetFocus(focus);
}

void TForm1::SubclassComboEdit(HWND comboBox) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(comboBox, &info);
    InstallSubclass(info.hwndItem, ComboEditProc, static_cast<UINT_PTR>(::GetDlgCtrlID(comboBox)),
                    reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TForm1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunProcedure(hwnd, [&] { return Dispatch(hwnd, message, wParam, lParam); });
}

LRESULT TForm1::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == Find(L"PageControl1") && header->code == TCN_SELCHANGE) {
            ShowPage(static_cast<int>(::SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        }
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_STATIC) {
            DrawLabel(*item);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    // The new density comes from the message: Wine's GetDpiForWindow still
    // answers the old one while it is handled.
    case WM_DPICHANGED:
        OnDensityChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kGetDpiScaledSize: {
        const int dpi = static_cast<int>(wParam);
        *reinterpret_cast<SIZE*>(lParam) =
            OuterSizeFor(ClientSizeFor(TFormFonts::At(dpi).LineHeight), kFormStyle, 0, dpi);
        return TRUE;
    }
    // The common controls take new system colours only when the window
    // passes the change on; every window hears of new visual styles itself.
    // Either way the whole window is drawn again, the panels with it, whose
    // painting follows both.
    case WM_SYSCOLORCHANGE:
        for (HWND control : controls_) {
            ::SendMessageW(control, message, wParam, lParam);
        }
        Repaint();
        return 0;
    case WM_THEMECHANGED:
        Repaint();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        HWND hwnd = handle_;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        handle_ = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return ::DefWindowProcW(handle_, message, wParam, lParam);
}

} // namespace window
