// The settings file layer of the tests' own build of Launcher.exe: it plants
// failures that no real file can cause. launcher.cfg names the failure.

#include "Platform.h"
#include "SettingsFile.h"

#include <new>
#include <stdexcept>

namespace launch {

namespace {

bool Planted(std::string_view failure) {
    return platform::ReadWholeFile(kSettingsFileName) == failure;
}

} // namespace

void ReadSettingsFile(TLaunchSettings& /*settings*/) {
    if (Planted("out of memory on show")) {
        throw std::bad_alloc();
    }
}

void CheckSettingsFile() {}

void WriteSettingsFile(std::u16string_view /*line*/) {
    if (Planted("failure on launch")) {
        throw std::runtime_error("Planted failure");
    }
}

} // namespace launch
