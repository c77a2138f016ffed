#include "CreateSettings.h"

#include "SettingsFile.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

void CreateSettingsFile(std::u16string_view line) {
    // An empty file for the save to replace.
    if (!std::filesystem::exists("launcher.cfg")) {
        std::ofstream("launcher.cfg", std::ios::binary);
    }
    settings::WriteSettingsFile(line);
}

} // namespace testing_support
