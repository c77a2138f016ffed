#include "SettingsFile.h"

#include "OptionTokens.h"
#include "Platform.h"
#include "TextDecoding.h"
#include "TextLines.h"

namespace launch {

void WriteSettingsFile(std::u16string_view line) {
    const std::u16string text = NormalizeLineBreaks(line, TFinalBreak::With);
    platform::ReplaceWholeFile(kSettingsFileName, platform::EncodeAnsi(text));
}

std::u16string ReadSettingsText() {
    const std::string bytes = platform::ReadWholeFile(kSettingsFileName);
    return NormalizeLineBreaks(DecodeSettingsBytes(bytes), TFinalBreak::Without);
}

void ReadSettingsFile(TLaunchSettings& settings) {
    const std::u16string text = ReadSettingsText();
    for (const auto token : SplitOptionTokens(text)) {
        ApplyOptionToken(settings, token);
    }
}

} // namespace launch
