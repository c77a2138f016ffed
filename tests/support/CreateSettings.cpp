#include "CreateSettings.h"

#include "SafeFile.h"
#include "SettingsFile.h"
#include "Platform.h"
#include "SettingsText.h"

namespace testing_support {

void CreateSettingsFile(std::u16string_view line) {
    settings::ReplaceWholeFile(settings::kSettingsFileName,
                               settings::platform::EncodeAnsi(settings::NormalizeLineBreaks(line)),
                               settings::TMissingFile::Create);
}

} // namespace testing_support
