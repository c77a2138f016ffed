#pragma once

#include <filesystem>
#include <string>

// Makes a folder of the fuzzer's own the current directory, once: the
// settings file is always named relative to it.
inline void EnterScratchFolder(const std::string& name) {
    static const bool entered = [&] {
        const auto folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        return true;
    }();
    (void)entered;
}
