// Moving the choices between the controls and a TLaunchSettings.

#include "Unit1.h"
#include "WideText.h"
#include "WindowText.h"

namespace window {

namespace {

std::u16string TextOf(HWND hwnd) {
    return os::FromWide(WindowText(hwnd));
}

} // namespace

bool IsChecked(HWND checkBox) {
    return ::SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

settings::TLaunchSettings TForm1::Gather() const {
    return {
        .Resolution = TextOf(ComboBox1),
        .Refresh = TextOf(ComboBox2),
        .NoVideo = IsChecked(CheckBox2),
        .NoSound = IsChecked(CheckBox1),
        .Screenshots = IsChecked(CheckBox3),
        .CameraFlight = IsChecked(CheckBox4),
        .HudOff = IsChecked(CheckBox5),
        .LongNick = IsChecked(CheckBox6),
        .Nick = TextOf(LabeledEdit1),
    };
}

void TForm1::Scatter(const settings::TLaunchSettings& settings) {
    ::SetWindowTextW(ComboBox1, os::ToWide(settings.Resolution).c_str());
    ::SetWindowTextW(ComboBox2, os::ToWide(settings.Refresh).c_str());
    // Boxes are only ever checked here; checking the long-nick box enables
    // the name field before the stored name arrives in it.
    const std::pair<HWND, bool> boxes[] = {
        {CheckBox2, settings.NoVideo},     {CheckBox1, settings.NoSound},
        {CheckBox3, settings.Screenshots}, {CheckBox4, settings.CameraFlight},
        {CheckBox5, settings.HudOff},      {CheckBox6, settings.LongNick},
    };
    for (const auto& [box, on] : boxes) {
        if (on) {
            SetChecked(box, true);
        }
    }
    ::SetWindowTextW(LabeledEdit1, os::ToWide(settings.Nick).c_str());
}

} // namespace window
