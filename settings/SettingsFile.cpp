#include "SettingsFile.h"

#include "OptionTokens.h"
#include "Platform.h"
#include "SafeFile.h"

namespace settings {

void WriteSettingsFile(std::u16string_view line) {
    ReplaceWholeFile(kSettingsFileName, platform::EncodeAnsi(NormalizeLineBreaks(line)));
}

void ReadSettingsFile(TLaunchSettings& settings) {
    TSettingsText text = ReadSettingsText();
    TLaunchSettings found = settings;
    SplitOptionTokens(text,
                      [&found](const TOptionToken& token) { ApplyOptionToken(found, token); });
    // Invalid UTF-8 anywhere in the file makes its text empty, which changes
    // nothing: the tokens count only once the whole file is known to be good.
    if (text.Valid()) {
        settings = std::move(found);
    }
}

TSettingsText ReadSettingsText() {
    return TSettingsText(OpenForReading(kSettingsFileName));
}

} // namespace settings
