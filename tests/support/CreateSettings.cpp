#include "CreateSettings.h"

#include "SafeFile.h"
#include "SettingsFile.h"
#include "SettingsText.h"

namespace testing_support {

void CreateSettingsFile(std::u16string_view line) {
    settings::ReplaceWholeFile(settings::kSettingsFileName,
                               settings::EncodeSettingsText(settings::NormalizeLineBreaks(line)),
                               settings::TMissingFile::Create);
}

} // namespace testing_support
