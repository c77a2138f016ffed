#include "SettingsFile.h"

#include "OptionTokens.h"
#include "Platform.h"
#include "TextDecoding.h"
#include "TextLines.h"

namespace launch {

void WriteSettingsFile(std::u16string_view line) {
    std::u16string text;
    for (const auto& piece : CutIntoLines(line)) {
        text += piece;
        text += u"\r\n";
    }
    platform::ReplaceWholeFile(kSettingsFileName, platform::EncodeAnsi(text));
}

std::u16string ReadSettingsText() {
    const std::string bytes = platform::ReadWholeFile(kSettingsFileName);
    return JoinLines(CutIntoLines(DecodeSettingsBytes(bytes)));
}

void ReadSettingsFile(TLaunchSettings& settings) {
    for (const auto& token : SplitOptionTokens(ReadSettingsText())) {
        ApplyOptionToken(settings, token);
    }
}

} // namespace launch
