#include "GameFolder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

TGameFolder::TGameFolder(const fs::path& parent) : previous_(fs::current_path()) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = parent / ("game-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
    fs::current_path(path_);
}

TGameFolder::~TGameFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::permissions(path_ / "launcher.cfg", fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TGameFolder::Write(const fs::path& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TGameFolder::Read(const fs::path& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TGameFolder::Has(const fs::path& name) const {
    return fs::exists(path_ / name);
}

std::string TGameFolder::Listing() const {
    return testing_support::Listing(path_);
}

std::string Listing(const fs::path& folder) {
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
        c = c == '/' ? '\\' : c;
    }
    return path;
}

} // namespace testing_support
