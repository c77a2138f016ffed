// Settings made of the window's own list items, switches and a nick without
// spaces or line breaks survive composing, writing and reading back.

#include "CreateSettings.h"
#include "OptionLine.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "ShownSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::array<std::u16string_view, 5> kResolutions{u"680x480", u"800x600", u"1024x768",
                                                          u"1280x1024", u"1600x1200"};
constexpr std::array<std::u16string_view, 3> kRefreshRates{u"60 Гц", u"75 Гц", u"80 Гц"};
// A nick holding one of these would be read as that option too.
constexpr std::array<std::u16string_view, 7> kMarkers{
    u"/W", u"/H", u"nomovies", u"nosound", u"NOHUD", u"ALLOWSCREENSHOTS", u"MANUALCAMERA"};

// Letters and digits, Latin and Cyrillic, which the code page keeps.
char16_t NickCharacter(uint8_t byte) {
    constexpr std::u16string_view kAlphabet =
        u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-:/."
        u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    return kAlphabet[byte % kAlphabet.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    EnterScratchFolder("launcher-fuzz-roundtrip");
    settings::TLaunchSettings settings;
    settings.Resolution = kResolutions[data[0] % kResolutions.size()];
    settings.Refresh = kRefreshRates[(data[0] / kResolutions.size()) % kRefreshRates.size()];
    const uint8_t flags = data[1];
    settings.NoVideo = (flags & 1) != 0;
    settings.NoSound = (flags & 2) != 0;
    settings.Screenshots = (flags & 4) != 0;
    settings.CameraFlight = (flags & 8) != 0;
    settings.HudOff = (flags & 16) != 0;
    settings.LongNick = (flags & 32) != 0;
    if (settings.LongNick) {
        for (size_t i = 2; i < size; ++i) {
            settings.Nick += NickCharacter(data[i]);
        }
    }
    for (const auto marker : kMarkers) {
        if (settings.Nick.find(marker) != std::u16string::npos) {
            return 0;
        }
    }

    testing_support::CreateSettingsFile(settings::ComposeOptionLine(settings));
    settings::TLaunchSettings shown = testing_support::ShownAtStart();
    settings::ReadSettingsFile(shown);
    if (!(shown == settings)) {
        throw std::logic_error("the settings did not come back as they were written");
    }
    return 0;
}
