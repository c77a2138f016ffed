#include "SettingsFile.h"

#include "OptionTokens.h"
#include "Platform.h"
#include "TextCoding.h"
#include "TextLines.h"

namespace launch {

namespace {

// The file's text, its lines joined by CR LF, handed on piece by piece: the
// file may be far larger than any one copy of its text should be.
void ReadSettingsPieces(const TTextSink& sink) {
    const std::string bytes = platform::ReadWholeFile(kSettingsFileName);
    TLineJoiner lines(sink);
    DecodeSettingsBytes(bytes, [&](std::u16string_view piece) { lines.Feed(piece); });
    lines.Finish(TFinalBreak::Without);
}

} // namespace

void WriteSettingsFile(std::u16string_view line) {
    const std::u16string text = NormalizeLineBreaks(line, TFinalBreak::With);
    platform::ReplaceWholeFile(kSettingsFileName, EncodeSettingsText(text));
}

std::u16string ReadSettingsText() {
    std::u16string text;
    ReadSettingsPieces([&](std::u16string_view piece) { text += piece; });
    return text;
}

void CheckSettingsFile() {
    platform::ProbeFile(kSettingsFileName);
}

void ReadSettingsFile(TLaunchSettings& settings) {
    TOptionTokenReader tokens(settings);
    ReadSettingsPieces([&](std::u16string_view piece) { tokens.Feed(piece); });
    tokens.Finish();
}

} // namespace launch
