// The settings file layer of the tests' own build of Launcher.exe: it plants
// failures that no real file can cause. launcher.cfg names the failure.

#include "SettingsFile.h"

#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

namespace settings {

namespace {

bool Planted(std::string_view failure) {
    std::ifstream file("launcher.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {}) == failure;
}

} // namespace

void ReadSettingsFile(TLaunchSettings& /*settings*/) {
    if (Planted("out of memory on show")) {
        throw std::bad_alloc();
    }
}

void WriteSettingsFile(std::u16string_view /*line*/) {
    if (Planted("failure on launch")) {
        throw std::runtime_error("Planted failure");
    }
    if (Planted("failure of no known kind on launch")) {
        // Not derived from std::exception: thrown by no code of the
        // launcher's, but by nothing that forbids it either.
        throw 42;
    }
}

} // namespace settings
