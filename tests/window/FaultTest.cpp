// What goes wrong around the launcher: locked, unwritable, huge or odd
// settings files, long folders, no browser, and many launches in a row.
// Nothing may be lost in any of them.

#include "GameChecks.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

const std::string kStored = "/W800 /H600 /REFRESH:60\r\n";

// Another program holding launcher.cfg open for writing.
class TWriter {
  public:
    explicit TWriter(const fs::path& file)
        : handle_(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;
    ~TWriter() { ::CloseHandle(handle_); }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

TEST(LauncherFaultTest, FileOpenForWritingElsewhereAtStartSendsThePlayerToTheGameFolder) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    const TWriter writer(folder.Path() / "launcher.cfg");
    ASSERT_TRUE(writer);
    TLauncher launcher(folder);
    HWND box = launcher.WaitForMessageBox(kWrongFolderCaption);
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(folder.Read("launcher.cfg"), kStored);
}

TEST(LauncherFaultTest, FileOpenForWritingElsewhereAtLaunchIsReported) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    InstallGame(folder.Path());
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    const TWriter writer(folder.Path() / "launcher.cfg");
    ASSERT_TRUE(writer);
    ClickCentre(launcher.Control(L"Button1"));
    HWND box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              ExpectedFileError(u"open", folder.Path() / "launcher.cfg", ERROR_SHARING_VIOLATION));
    PressOk(box);
    EXPECT_EQ(folder.Read("launcher.cfg"), kStored);
    EXPECT_TRUE(GameStarts(folder.Path()).empty());
}

// Runs with LAUNCHER_LOCKED_FOLDER naming a folder in which nothing may be
// created, holding a writable launcher.cfg: the file is written in place.
TEST(LauncherFaultTest, FolderThatAllowsNoNewFilesStillGetsTheChoices) {
    const char* unixFolder = std::getenv("LAUNCHER_LOCKED_FOLDER");
    ASSERT_NE(unixFolder, nullptr) << "LAUNCHER_LOCKED_FOLDER is not set";
    const fs::path folder = WinePathOf(unixFolder);
    TLauncher launcher(folder, WinePathOf(LAUNCHER_EXE));
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    const std::string launched = "/W800 /H600 /REFRESH:60\r\n";
    EXPECT_EQ(ReadOnceSized(folder / "launcher.cfg", launched.size()), launched);
    EXPECT_EQ(launcher.WaitForMessageBox(kErrorCaption, 500ms), nullptr);
    EXPECT_EQ(Listing(folder), "launcher.cfg ");
}

struct TOddFileCase {
    const char* Name;
    std::string Bytes;
    const wchar_t* Resolution;
};

std::string SixteenMegabytes() {
    std::string bytes;
    while (bytes.size() < 16U << 20U) {
        bytes += "/W1024 /H768 //nosound ";
    }
    return bytes;
}

const TOddFileCase kOddFiles[] = {
    {"invalid UTF-8 after a mark", "\xEF\xBB\xBF/W1024 /H768 \xC3\x28", L"680x480"},
    {"UTF-16 with an odd last byte",
     std::string("\xFF\xFE/\0W\0"
                 "1\0"
                 "0\0"
                 "2\0"
                 "4\0 \0/\0H\0"
                 "7\0"
                 "6\0"
                 "8\0\n",
                 26),
     L"1024x768"},
    {"NUL bytes inside", std::string("/W1024 /H768\0/W1280 /H1024", 25), L"1024x768"},
    {"16 MB of tokens", SixteenMegabytes(), L"1024x768"},
};

class LauncherOddFileTest : public testing::TestWithParam<TOddFileCase> {};

TEST_P(LauncherOddFileTest, OpensAndLaunchesWithoutLosingTheChoices) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", GetParam().Bytes);
    InstallGame(folder.Path());
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    EXPECT_EQ(TextOf(launcher.Control(L"ComboBox1")), GetParam().Resolution);
    ClickCentre(launcher.Control(L"Button1"));
    // The game starts only once the file is replaced; reading it earlier
    // could meet the launcher still writing it.
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }));
    const std::string written = folder.Read("launcher.cfg");
    ASSERT_GE(written.size(), 2U) << written;
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    EXPECT_NE(written.find(TextOf(launcher.Control(L"ComboBox1")) == L"680x480" ? "/W680 /H480"
                                                                                : "/W1024 /H768"),
              std::string::npos)
        << written;
    EXPECT_EQ(launcher.WaitForMessageBox(kErrorCaption, 300ms), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherOddFileTest, testing::ValuesIn(kOddFiles),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

TEST(LauncherFaultTest, GameStartsFromAFolderPathOf200Characters) {
    const TGameFolder parent;
    fs::path deep = parent.Path();
    while (deep.wstring().size() < 180) {
        deep /= L"папка игры";
    }
    deep /= std::wstring(200 - deep.wstring().size() - 1, L'я');
    ASSERT_EQ(deep.wstring().size(), 200U);
    fs::create_directories(deep);
    std::ofstream(deep / "launcher.cfg", std::ios::binary) << kStored;
    InstallGame(deep);
    fs::copy_file(WinePathOf(LAUNCHER_EXE), deep / "Launcher.exe");
    TLauncher launcher(deep, deep / "Launcher.exe");
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(deep).size() == 1; }));
    EXPECT_EQ(GameStarts(deep).front().Folder, Narrow(deep.wstring()));
}

TEST(LauncherFaultTest, NoBrowserIsNoConcernOfTheLauncher) {
    const char* logPath = std::getenv("LAUNCHER_BROWSER_LOG");
    ASSERT_NE(logPath, nullptr) << "LAUNCHER_BROWSER_LOG is not set";
    const fs::path none = WinePathOf(std::string(logPath) + ".none");
    std::ofstream(none).put('\n');
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    TLauncher launcher(folder);
    HWND form = launcher.WaitForForm();
    ASSERT_NE(form, nullptr);
    ClickCentre(launcher.Control(L"Button2"));
    EXPECT_EQ(launcher.WaitForMessageBox(kErrorCaption, 1500ms), nullptr);
    EXPECT_TRUE(::IsWindowVisible(form));
    fs::remove(none);
}

struct TCounts {
    size_t Handles = 0;
    DWORD GdiObjects = 0;
    DWORD UserObjects = 0;
    SIZE_T WorkingSet = 0;
};

// The legacy entry of the system's handle table, which Wine fills in too
// (its GetProcessHandleCount answers 0).
struct THandleEntry {
    USHORT ProcessId;
    USHORT CreatorBackTraceIndex;
    UCHAR ObjectType;
    UCHAR Flags;
    USHORT Handle;
    PVOID Object;
    ACCESS_MASK Access;
};

size_t HandleCountOf(DWORD processId) {
    using TQuery = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kSystemHandleInformation = 16;
    std::vector<char> buffer(1 << 20);
    ULONG needed = 0;
    while (query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                 &needed) != 0) {
        buffer.resize(buffer.size() * 2);
    }
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    const auto* entries = reinterpret_cast<const THandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
    return static_cast<size_t>(
        std::count_if(entries, entries + count, [&](const THandleEntry& entry) {
            return entry.ProcessId == static_cast<USHORT>(processId);
        }));
}

TCounts CountsOf(const TLauncher& launcher) {
    TCounts counts;
    counts.Handles = HandleCountOf(launcher.ProcessId());
    counts.GdiObjects = ::GetGuiResources(launcher.Process(), GR_GDIOBJECTS);
    counts.UserObjects = ::GetGuiResources(launcher.Process(), GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(launcher.Process(), &memory, sizeof memory);
    counts.WorkingSet = memory.WorkingSetSize;
    return counts;
}

TEST(LauncherFaultTest, TwoHundredLaunchesInARowLeakNothing) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    HWND button = launcher.Control(L"Button1");
    // The game is missing, so each launch costs the launcher alone.
    for (int i = 0; i < 20; ++i) {
        ::SendMessageW(button, BM_CLICK, 0, 0);
    }
    const TCounts before = CountsOf(launcher);
    ASSERT_GT(before.Handles, 0U);
    ASSERT_GT(before.WorkingSet, 0U);
    for (int i = 0; i < 200; ++i) {
        ::SendMessageW(button, BM_CLICK, 0, 0);
    }
    const TCounts after = CountsOf(launcher);
    EXPECT_LE(after.Handles, before.Handles);
    // Wine keeps no count of GDI and window objects (it answers 0); Windows does.
    EXPECT_LE(after.GdiObjects, before.GdiObjects);
    EXPECT_LE(after.UserObjects, before.UserObjects);
    EXPECT_LE(after.WorkingSet, before.WorkingSet + 1024 * 1024);
    EXPECT_EQ(folder.Read("launcher.cfg"), kStored);
}

} // namespace
