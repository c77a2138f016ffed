// Moving the choices between the controls and a TLaunchSettings.

#include "Unit1.h"
#include "WideText.h"
#include "WindowText.h"

#include <variant>

namespace window {

namespace {

using settings::TLaunchSettings;

// Each choice's control and the field of the settings it holds. Scatter
// walks them in this order: checking the long-nick box enables the name
// field before the stored name arrives in it.
struct TChoice {
    form1::TControlName Control;
    std::variant<std::u16string TLaunchSettings::*, bool TLaunchSettings::*> Field;
};

constexpr TChoice kChoices[] = {
    {L"ComboBox1", &TLaunchSettings::Resolution},  {L"ComboBox2", &TLaunchSettings::Refresh},
    {L"CheckBox2", &TLaunchSettings::NoVideo},     {L"CheckBox1", &TLaunchSettings::NoSound},
    {L"CheckBox3", &TLaunchSettings::Screenshots}, {L"CheckBox4", &TLaunchSettings::CameraFlight},
    {L"CheckBox5", &TLaunchSettings::HudOff},      {L"CheckBox6", &TLaunchSettings::LongNick},
    {L"LabeledEdit1", &TLaunchSettings::Nick},
};

} // namespace

bool IsChecked(HWND checkBox) {
    return ::SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TLaunchSettings TForm1::Gather() const {
    TLaunchSettings settings;
    for (const auto& [control, field] : kChoices) {
        if (const auto* text = std::get_if<std::u16string TLaunchSettings::*>(&field)) {
            settings.** text = os::FromWide(WindowText(Find(control)));
        } else {
            settings.*std::get<bool TLaunchSettings::*>(field) = IsChecked(Find(control));
        }
    }
    return settings;
}

void TForm1::Scatter(const TLaunchSettings& settings) {
    for (const auto& [control, field] : kChoices) {
        if (const auto* text = std::get_if<std::u16string TLaunchSettings::*>(&field)) {
            ::SetWindowTextW(Find(control), os::ToWide(settings.**text).c_str());
        } else if (settings.*std::get<bool TLaunchSettings::*>(field)) {
            // Boxes are only ever checked here.
            SetChecked(Find(control), true);
        }
    }
}

} // namespace window
