// What Launcher.exe carries besides its code: icon, manifest, version, and
// the common controls its manifest brings.

#include "LauncherProcess.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test maps the launcher's file afresh and reads its resources from that mapping; the
// launcher itself does not run.
class LauncherResourcesTest : public testing::Test {
  protected:
    void SetUp() override {
        // Both flags map the file for its resources alone: no entry point is called and no imports
        // are loaded.
        module_ = ::LoadLibraryExW(testing_support::WinePathOf(LAUNCHER_EXE).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { ::FreeLibrary(module_); }

    // Returns a copy of the resource's bytes, which stays valid after the module is freed, or an
    // empty string when the resource is not found.
    [[nodiscard]] std::string Resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC found = ::FindResourceW(module_, name, type);
        if (found == nullptr) {
            return {};
        }
        const auto* bytes =
            static_cast<const char*>(::LockResource(::LoadResource(module_, found)));
        // The length is given because a binary resource such as an icon group holds zero bytes, at
        // which a plain C string would end.
        return {bytes, ::SizeofResource(module_, found)};
    }

    HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// One image's entry as it lies in an RT_GROUP_ICON resource. Packing to 2 makes the size 14 bytes;
// with default alignment the DWORD would round it up to 16, and a group of one image, 6 + 14 = 20
// bytes, would fail the size check below.
struct TIconDirectoryEntry {
    BYTE Width;
    BYTE Height;
    BYTE ColorCount;
    BYTE Reserved;
    WORD Planes;
    WORD BitCount;
    DWORD BytesInRes;
    WORD Id;
};
#pragma pack(pop)

TEST_F(LauncherResourcesTest, MainIconIsOne50x50ImageOf32Bits) {
    const std::string group = Resource(L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6 + sizeof(TIconDirectoryEntry));
    // The group opens with three WORDs, the last of them the image count at offset 4; the first
    // entry follows at offset 6.
    const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    EXPECT_EQ(count, 1);
    const auto* entry = reinterpret_cast<const TIconDirectoryEntry*>(group.data() + 6);
    EXPECT_EQ(entry->Width, 50);
    EXPECT_EQ(entry->Height, 50);
    EXPECT_EQ(entry->BitCount, 32);
}

// The launcher asks for per-monitor density itself at start; Windows
// refuses that request to a program whose manifest names any awareness.
TEST_F(LauncherResourcesTest, ManifestAsksForCommonControls6AsInvokerAndNoDensityAwareness) {
    const std::string manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char* wanted : {R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
                               R"(level="asInvoker")"}) {
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
    }
    // An empty manifest would pass this loop, but the loop before it has then already failed the
    // test.
    for (const char* unwanted : {"dpiAware", "dpiAwareness"}) {
        EXPECT_EQ(manifest.find(unwanted), std::string::npos) << unwanted;
    }
}

TEST_F(LauncherResourcesTest, VersionInformationNamesTheProduct) {
    const std::wstring path = testing_support::WinePathOf(LAUNCHER_EXE).wstring();
    // The size is 0 when the file has no version information, which leaves the block empty and
    // stops the test at the next line.
    std::string block(::GetFileVersionInfoSizeW(path.c_str(), nullptr), '\0');
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(
        ::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
    // VerQueryValueW points into the block, so the text is copied out. A missing name gives an
    // empty string, which fails each of the checks below.
    const auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        // The eight hex digits select the string table by language and code page; strings stored
        // under another pair would not be found.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
        if (!::VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text),
                              &length)) {
            return std::wstring();
        }
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"ProductName"), L"Worms 4: Mayhem mod launcher");
    EXPECT_EQ(value(L"ProductVersion"), L"1.0.0");
    EXPECT_FALSE(value(L"FileDescription").empty());
}

// Runs with LAUNCHER_PACKAGE_FOLDER naming the unpacked release zip.
TEST(PackagedLauncherTest, RunsFromTheReleaseZip) {
    const auto folder = testing_support::RequiredHostPath("LAUNCHER_PACKAGE_FOLDER");
    ASSERT_TRUE(std::filesystem::exists(folder / "README.txt"));
    {
        // The unnamed stream closes at the end of this statement, so the line is on disk before
        // the launcher starts.
        std::ofstream(folder / "launcher.cfg", std::ios::binary)
            << "/W800 /H600 /REFRESH:75 /OLD\r\n";
    }
    testing_support::TLauncher launcher(folder, folder / "Launcher.exe");
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    testing_support::ClickCentre(launcher.Control(L"Button1"));
    const std::string launched = "/W800 /H600 /REFRESH:75\r\n";
    // The launch drops /OLD, which shortens the file from 30 bytes to 25, so the size alone tells
    // the new line from the one written above.
    EXPECT_EQ(testing_support::ReadOnceSized(folder / "launcher.cfg", launched.size()), launched);
}

// comctl32 is not imported but loaded by hand; the manifest must still bring
// version 6 from the side-by-side store, which draws with visual styles.
TEST(LauncherCommonControlsTest, SixAreLoadedFromTheSideBySideStore) {
    // A running launcher is needed here, as a DLL loaded by hand shows up only in the process's
    // module list, and the list is taken once the form is up.
    const testing_support::TStartedLauncher started("/W800 /H600 /REFRESH:60\r\n");
    ASSERT_NE(started.Form, nullptr);
    HMODULE modules[512]{};
    DWORD needed = 0;
    ASSERT_TRUE(::EnumProcessModulesEx(started.Launcher.Process(), modules, sizeof modules, &needed,
                                       LIST_MODULES_ALL));
    std::vector<std::wstring> comctl32;
    // EnumProcessModulesEx reports the bytes that all modules need, even when the array is too
    // small: with 600 modules loaded, the second bound stops the loop at the 512 handles there
    // are.
    for (size_t i = 0; i < needed / sizeof(HMODULE) && i < std::size(modules); ++i) {
        wchar_t path[MAX_PATH]{};
        ::GetModuleFileNameExW(started.Launcher.Process(), modules[i], path, MAX_PATH);
        std::wstring lower(path);
        for (auto& c : lower) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        // The leading backslash makes this match the whole file name, not just the end of a longer
        // one.
        if (lower.ends_with(L"\\comctl32.dll")) {
            comctl32.push_back(lower);
        }
    }
    // Exactly one: a second copy, say from the system folder beside the one from the store, would
    // fail here. It also makes front() valid below.
    ASSERT_EQ(comctl32.size(), 1U);
    EXPECT_NE(comctl32.front().find(L"\\winsxs\\"), std::wstring::npos)
        << testing_support::Narrow(comctl32.front());
    EXPECT_NE(comctl32.front().find(L"common-controls"), std::wstring::npos);
    // A folder in the side-by-side store carries the assembly's name and version, so the path
    // itself tells that this is version 6.
    EXPECT_NE(comctl32.front().find(L"_6."), std::wstring::npos);
}

} // namespace
