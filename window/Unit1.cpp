// What the launcher window does: restore the stored choices when it opens,
// store them and start the game on "Запуск", open the mod's page, and the
// two input rules of its controls.

#include "Unit1.h"

#include "LaunchError.h"
#include "ModPage.h"
#include "OptionLine.h"
#include "SettingsFile.h"
#include "ShellStart.h"

namespace window {

namespace {

constexpr wchar_t kGameExecutable[] = L"WORMS 4 MAYHEM.exe";
constexpr wchar_t kWrongFolderText[] =
    L"Киньте лаунчер в папку с игрой, рядом с файлом launcher.cfg";
constexpr wchar_t kWrongFolderCaption[] = L"В РОТ МНЕ НОГИ";
// What a refused key press becomes: a character the edit field ignores and
// that no list item begins with.
constexpr wchar_t kRefusedKey = 2;

} // namespace

void TForm1::FormShow() {
    settings::TLaunchSettings settings = Gather();
    try {
        settings::ReadSettingsFile(settings);
    } catch (const settings::TLaunchError&) {
        // The window is still hidden, so the box stands alone.
        ::MessageBoxW(handle_, kWrongFolderText, kWrongFolderCaption, MB_OK);
        Close();
        return;
    }
    Scatter(settings);
}

void TForm1::Button1Click() {
    settings::WriteSettingsFile(settings::ComposeOptionLine(Gather()));
    // The game starts in the launcher's folder with a clean command line.
    ShellStart(handle_, kGameExecutable, L"", ExecutableFolder(), SW_SHOW);
}

void TForm1::Button2Click() {
    ShellStart(handle_, kModPageAddress, L"", L"", SW_SHOW);
}

void TForm1::CheckBox6Click() {
    const bool longNick = IsChecked(Find(L"CheckBox6"));
    HWND nick = Find(L"LabeledEdit1");
    HWND nickLabel = Find(L"LabeledEdit1.EditLabel");
    if (!longNick) {
        ::SetWindowTextW(nick, L"");
    }
    ::EnableWindow(nick, longNick ? TRUE : FALSE);
    ::EnableWindow(nickLabel, longNick ? TRUE : FALSE);
    ::InvalidateRect(nickLabel, nullptr, TRUE);
}

// Both drop-down boxes take their values from the list alone.
void TForm1::ComboBox1KeyPress(wchar_t& key) {
    key = kRefusedKey;
}

void TForm1::ComboBox2KeyPress(wchar_t& key) {
    ComboBox1KeyPress(key);
}

} // namespace window
