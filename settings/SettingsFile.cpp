#include "SettingsFile.h"

#include "OptionTokens.h"
#include "SafeFile.h"
#include "SettingsText.h"
#include "TextCoding.h"
#include "TextLines.h"

namespace settings {

void WriteSettingsFile(std::u16string_view line) {
    const std::u16string text = NormalizeLineBreaks(line, TFinalBreak::With);
    ReplaceWholeFile(kSettingsFileName, EncodeSettingsText(text));
}

void CheckSettingsFile() {
    const TReadOnlyFile file(kSettingsFileName);
}

void ReadSettingsFile(TLaunchSettings& settings) {
    TSettingsText text;
    // Invalid UTF-8 anywhere in the file makes its text empty, which changes
    // nothing: the tokens count only once the whole file is known to be good.
    TLaunchSettings found = settings;
    TOptionTokenReader tokens(found);
    for (auto piece = text.Next(); !piece.empty(); piece = text.Next()) {
        tokens.Feed(piece);
    }
    tokens.Finish();
    if (text.Valid()) {
        settings = std::move(found);
    }
}

} // namespace settings
