#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh, empty folder that is the current directory for the test's
// lifetime, as the game folder is for the launcher.
class TGameFolder {
  public:
    explicit TGameFolder(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    TGameFolder(const TGameFolder&) = delete;
    TGameFolder& operator=(const TGameFolder&) = delete;
    ~TGameFolder();

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    void Write(const std::filesystem::path& name, const std::string& bytes) const;
    [[nodiscard]] std::string Read(const std::filesystem::path& name) const;
    [[nodiscard]] bool Has(const std::filesystem::path& name) const;
    // Every file name in the folder, sorted.
    [[nodiscard]] std::string Listing() const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// All the bytes of a file; none when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
// Its first line, without the line end.
std::string FirstLineOf(const std::filesystem::path& file);

// Every file name in a folder, sorted, each followed by a space.
std::string Listing(const std::filesystem::path& folder);

// Where Wine shows a Unix path: on drive Z:.
std::filesystem::path WinePathOf(const std::string& unixPath);

// The value of an environment variable that CTest sets for the test, such
// as a folder its fixture prepared. Throws, naming the variable, when it is
// not set: a test run outside CTest then says what it needs.
std::string RequiredVariable(const char* name);
// Where Wine shows the host path that such a variable names.
std::filesystem::path RequiredHostPath(const char* name);

} // namespace testing_support
