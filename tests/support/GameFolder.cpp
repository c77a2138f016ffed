/*
 * Gives a test a working directory of its own, with helpers to fill and inspect it. Constructing
 * the folder object saves the current directory, creates a new folder and enters it; destruction
 * goes back and deletes it. Code under test can thus open files by bare name, while the object's
 * own methods join names to the stored path.
 */
#include "GameFolder.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TGameFolder::TGameFolder(const fs::path& parent) : previous_(fs::current_path()) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter keeps names apart when two folders get the same clock reading: one ends in -0,
    // the next in -1.
    path_ = parent / ("game-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
    fs::current_path(path_);
}

TGameFolder::~TGameFolder() {
    std::error_code ignored;
    // Leave before deleting, as Windows will not remove a current directory. The error_code
    // overloads keep the destructor from throwing.
    fs::current_path(previous_, ignored);
    fs::permissions(path_ / "launcher.cfg", fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TGameFolder::Write(const fs::path& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TGameFolder::Read(const fs::path& name) const {
    return ReadWholeFile(path_ / name);
}

bool TGameFolder::Has(const fs::path& name) const {
    return fs::exists(path_ / name);
}

std::string TGameFolder::Listing() const {
    return testing_support::Listing(path_);
}

std::string ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstLineOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    // Binary mode keeps the carriage return: "a\r\n" is read as "a\r" and returned as "a".
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

std::string Listing(const fs::path& folder) {
    // Directory iteration has no set order, so the set does the sorting.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    std::ostringstream out;
    for (const auto& name : names) {
        out << name << ' ';
    }
    return out.str();
}

fs::path WinePathOf(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        // "/tmp/x" becomes "Z:\tmp\x".
        c = c == '/' ? '\\' : c;
    }
    return path;
}

std::string RequiredVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the test through ctest, which sets it up");
    }
    return value;
}

fs::path RequiredHostPath(const char* name) {
    return WinePathOf(RequiredVariable(name));
}

} // namespace testing_support
