#include "OptionLine.h"

#include "OptionSwitches.h"

#include <string_view>

namespace settings {

std::u16string ComposeOptionLine(const TLaunchSettings& settings) {
    const std::u16string_view resolution = settings.Resolution;
    // Only a Latin small x separates width from height; without one the whole
    // text is the height, which is what the game has always been given.
    const size_t x = resolution.find(u'x');
    const std::u16string_view width =
        x == std::u16string_view::npos ? std::u16string_view{} : resolution.substr(0, x);
    const std::u16string_view height =
        x == std::u16string_view::npos ? resolution : resolution.substr(x + 1);
    // "100 Гц" must give 100, not 10: the rate is everything before the unit.
    const std::u16string_view refresh = settings.Refresh;
    const std::u16string_view rate = refresh.substr(0, refresh.find(u' '));

    std::u16string line = u"/W";
    line += width;
    line += u" /H";
    line += height;
    line += u" /REFRESH:";
    line += rate;
    for (const auto& option : kOptionSwitches) {
        if (settings.*option.Flag) {
            line += u" //";
            line += option.Word;
        }
    }
    if (settings.LongNick) {
        line += u" /HOST /NAME:";
        line += settings.Nick;
    }
    return line;
}

} // namespace settings
