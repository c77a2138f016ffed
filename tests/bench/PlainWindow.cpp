// The launcher's window built as plainly as Win32 allows, the fair measure
// of its start-up: the same 21 controls at their 96-DPI places with their
// texts, items, state and font, common controls 6 through the manifest, a
// blank bitmap of the banner's size, and nothing else: no settings file, no
// density awareness, no scaling, no visual-style drawing of its own. It
// shares no code with the launcher; its traced build records the steps the
// launcher's trace has, where it has them.

#include "ReferenceWindow.h"
#include "StartupTrace.h"

#include <windows.h>

#include <commctrl.h>

namespace {

// A negative height asks for characters 11 pixels high, not counting the internal leading that a
// positive cell height would include. WM_SETFONT hands over only the handle, so a font must
// outlive the controls that use it.
HFONT Tahoma(int weight) {
    return ::CreateFontW(-11, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

// Holds what the controls have in common, so each call gives only what differs. Font must be set
// before the first Make, which sends it to every control it creates.
struct TPlain {
    HINSTANCE Instance;
    HFONT Font;

    // The name is the one the launcher's trace gives the control.
    HWND Make(const wchar_t* name, HWND parent, const wchar_t* windowClass, const wchar_t* text,
              DWORD style, int left, int top, int width, int height, DWORD exStyle = 0) const {
        // Left and top count from the parent's client area, not the form's. WS_VISIBLE is added
        // for every control, so one that should start hidden must be hidden afterwards.
        HWND control = ::CreateWindowExW(exStyle, windowClass, text,
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left, top,
                                         width, height, parent, nullptr, Instance, nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        // Recorded after the font is set, so the step covers both the creation and the font.
        window::TraceStartup(L"created", name);
        return control;
    }

    // Goes through Make, then fills the list, so the trace shows a "created" and an "items" step
    // for each box. The count must not exceed the length of the items array, which arrives as a
    // bare pointer.
    HWND DropDown(const wchar_t* name, HWND parent, const wchar_t* text, int left, int top,
                  int width, const wchar_t* const* items, int count) const {
        HWND box =
            Make(name, parent, WC_COMBOBOXW, L"",
                 CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, left, top, width, 21);
        // The text goes into the box's edit field and selects no list item, even when it equals
        // one.
        for (int i = 0; i < count; ++i) {
            ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
        }
        ::SetWindowTextW(box, text);
        window::TraceStartup(L"items", name);
        return box;
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    window::TraceStartup(L"wWinMain");
    // The tab control's class must be registered before the PageControl1 window can be created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    window::TraceStartup(L"common controls");
    reference::RegisterWindowClass(instance, L"TPlainForm1");
    window::TraceStartup(L"window classes");

    void* pixels = nullptr;
    BITMAPINFO blank{};
    blank.bmiHeader.biSize = sizeof blank.bmiHeader;
    blank.bmiHeader.biWidth = 220;
    // A negative height stores the rows from the top down. Each row takes 220 * 3 = 660 bytes,
    // already a multiple of four, so it needs no padding.
    blank.bmiHeader.biHeight = -117;
    blank.bmiHeader.biPlanes = 1;
    blank.bmiHeader.biBitCount = 24;
    HBITMAP banner = ::CreateDIBSection(nullptr, &blank, DIB_RGB_COLORS, &pixels, nullptr, 0);
    window::TraceStartup(L"banner");

    // WS_CLIPCHILDREN keeps the form's background from being painted over its controls.
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Starts as the client area, 239 by 296, and grows by the frame and caption. Left and top turn
    // negative, so the outer size is a difference of edges.
    RECT outer{0, 0, 239, 296};
    ::AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    // Created without WS_VISIBLE: the controls are added while the form is hidden, and ShowAndRun
    // shows it complete.
    HWND form = ::CreateWindowExW(0, L"TPlainForm1", L"Form1", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, instance, nullptr);
    window::TraceStartup(L"Form1 created");
    const TPlain plain{instance, Tahoma(FW_NORMAL)};
    HFONT bold = Tahoma(FW_BOLD);
    window::TraceStartup(L"fonts");

    plain.Make(L"Button1", form, WC_BUTTONW, L"Запуск", BS_PUSHBUTTON | WS_TABSTOP, 4, 239, 142,
               42);
    HWND tabs = plain.Make(L"PageControl1", form, WC_TABCONTROLW, L"", TCS_MULTILINE | WS_TABSTOP,
                           4, 135, 230, 98, WS_EX_CONTROLPARENT);
    const wchar_t* const pageNames[] = {L"Основные", L"Дополнительные"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(pageNames[i]);
        ::SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    // Turns the tab control's whole area into the part left for a page. It must follow the
    // inserted tabs, whose row takes up some of the height. The result is in the tab control's own
    // coordinates, which suits pages that are its children.
    RECT page{0, 0, 230, 98};
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    HWND main = plain.Make(L"TabSheet1", tabs, WC_STATICW, L"", 0, page.left, page.top,
                           page.right - page.left, page.bottom - page.top, WS_EX_CONTROLPARENT);
    plain.Make(L"CheckBox1", main, WC_BUTTONW, L"Без звука", BS_AUTOCHECKBOX | WS_TABSTOP, 120, 49,
               76, 17);
    plain.Make(L"CheckBox2", main, WC_BUTTONW, L"Без видео", BS_AUTOCHECKBOX | WS_TABSTOP, 3, 49,
               97, 17);
    const wchar_t* const resolutions[] = {L"680x480", L"800x600", L"1024x768", L"1280x1024",
                                          L"1600x1200"};
    plain.DropDown(L"ComboBox1", main, L"680x480", 3, 22, 94, resolutions, 5);
    const wchar_t* const rates[] = {L"60 Гц", L"75 Гц", L"80 Гц"};
    plain.DropDown(L"ComboBox2", main, L"60 Гц", 120, 21, 85, rates, 3);
    plain.Make(L"Label2", main, WC_STATICW, L"Разрешение:", 0, 3, 3, 65, 13);
    plain.Make(L"Label1", main, WC_STATICW, L"Частота:", 0, 120, 3, 46, 13);
    // Takes the same rectangle as TabSheet1, so it is hidden to leave the first page in view. The
    // controls created in it below carry WS_VISIBLE but stay unseen while it is hidden.
    HWND more = plain.Make(L"Дополнительные", tabs, WC_STATICW, L"", 0, page.left, page.top,
                           page.right - page.left, page.bottom - page.top, WS_EX_CONTROLPARENT);
    ::ShowWindow(more, SW_HIDE);
    plain.Make(L"CheckBox3", more, WC_BUTTONW, L"Скриншоты", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 3, 86,
               17);
    plain.Make(L"CheckBox4", more, WC_BUTTONW, L"Полет камеры", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 26,
               105, 17);
    plain.Make(L"CheckBox5", more, WC_BUTTONW, L"Откл. HUD", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 50,
               86, 17);
    // Its children are placed from its own corner: CheckBox6 at 2, 0 lands at 92, 3 on the page.
    HWND panel2 = plain.Make(L"Panel2", more, WC_STATICW, L"", SS_ETCHEDFRAME, 90, 3, 127, 64,
                             WS_EX_CONTROLPARENT);
    plain.Make(L"CheckBox6", panel2, WC_BUTTONW, L"Длинный ник", BS_AUTOCHECKBOX | WS_TABSTOP, 2, 0,
               97, 17);
    plain.Make(L"LabeledEdit1", panel2, WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, 2,
               36, 105, 21, WS_EX_CLIENTEDGE);
    plain.Make(L"LabeledEdit1.EditLabel", panel2, WC_STATICW, L"Ваш ник:", WS_DISABLED, 2, 20, 45,
               13);
    // Created before Panel1, whose area encloses it: a new child window goes to the bottom of the
    // Z-order, so the image stays in front, and WS_CLIPSIBLINGS keeps the panel from painting over
    // it.
    HWND image = plain.Make(L"Image1", form, WC_STATICW, L"", SS_BITMAP, 8, 8, 220, 117);
    ::SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner));
    plain.Make(L"Panel1", form, WC_STATICW, L"Panel1", SS_CENTER | SS_CENTERIMAGE | SS_ETCHEDFRAME,
               4, 4, 230, 125);
    plain.Make(L"Button2", form, WC_BUTTONW, L" Cайт мода", BS_PUSHBUTTON | WS_TABSTOP, 152, 239,
               82, 42);
    // Make has already given the label the normal font; the second WM_SETFONT replaces it with the
    // bold one.
    HWND author =
        plain.Make(L"Label3", form, WC_STATICW, L"by Orvitane", WS_DISABLED, 4, 282, 79, 13);
    ::SendMessageW(author, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    window::TraceStartup(L"pages");

    return reference::ShowAndRun(form, showCommand);
}
