// What goes wrong around the launcher: locked, unwritable, huge or odd
// settings files, long folders, no browser, and many launches in a row.
// Nothing may be lost in any of them.

#include "CaseName.h"
#include "GameChecks.h"
#include "KernelHandles.h"
#include "LauncherProcess.h"
#include "WholeText.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

const std::string kStored = "/W800 /H600 /REFRESH:60\r\n";

// Another program holding launcher.cfg open for writing.
os::TUniqueFile OpenForWriting(const fs::path& file) {
    return os::TUniqueFile(::CreateFileW(file.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(LauncherFaultTest, FileOpenForWritingElsewhereAtStartSendsThePlayerToTheGameFolder) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    const auto writer = OpenForWriting(folder.Path() / "launcher.cfg");
    ASSERT_TRUE(writer);
    TLauncher launcher(folder);
    HWND box = launcher.WaitForMessageBox(kWrongFolderCaption);
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(folder.Read("launcher.cfg"), kStored);
}

TEST(LauncherFaultTest, FileOpenForWritingElsewhereAtLaunchIsReported) {
    TStartedLauncher started(kStored);
    ASSERT_NE(started.Form, nullptr);
    InstallGame(started.Folder.Path());
    const auto writer = OpenForWriting(started.Folder.Path() / "launcher.cfg");
    ASSERT_TRUE(writer);
    ClickCentre(started.Launcher.Control(L"Button1"));
    HWND box = started.Launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              ExpectedFileError(u"open", started.Folder.Path() / "launcher.cfg",
                                ERROR_SHARING_VIOLATION));
    PressOk(box);
    EXPECT_EQ(started.Folder.Read("launcher.cfg"), kStored);
    OpenSitePage(started.Launcher.Control(L"Button2"));
    EXPECT_TRUE(NoGameStarted(started.Folder.Path())) << "no game after a failed save";
}

// Folders prepared on the host where launcher.cfg may be written but not
// replaced by a rename, so that the file is written in place.
struct TInPlaceCase {
    const char* Name;
    const char* Variable; // names the folder
};

const TInPlaceCase kInPlaceFolders[] = {
    // Nothing may be created in it, and it holds a writable launcher.cfg.
    {"folder that allows no new files", "LAUNCHER_LOCKED_FOLDER"},
    // A shared folder with the sticky bit, where launcher.cfg may be written
    // but belongs to another user: the rename over it is refused.
    {"folder that refuses the rename", "LAUNCHER_STICKY_FOLDER"},
};

class LauncherInPlaceTest : public testing::TestWithParam<TInPlaceCase> {};

TEST_P(LauncherInPlaceTest, FolderStillGetsTheChoices) {
    const fs::path folder = RequiredHostPath(GetParam().Variable);
    TLauncher launcher(folder, WinePathOf(LAUNCHER_EXE));
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    const std::string launched = "/W800 /H600 /REFRESH:60\r\n";
    EXPECT_EQ(ReadOnceSized(folder / "launcher.cfg", launched.size()), launched);
    EXPECT_FALSE(launcher.ShowsMessageBox(kErrorCaption));
    EXPECT_EQ(Listing(folder), "launcher.cfg ") << "no new file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherInPlaceTest, testing::ValuesIn(kInPlaceFolders),
                         TCaseName());

// Runs with LAUNCHER_LOCKED_LINKED_FOLDER naming a folder prepared on the
// host: game/, in which nothing may be created, holds launcher.cfg, a
// symbolic link to outside/config. Written in place, the file the link
// points to would be overwritten; the launcher refuses.
TEST(LauncherFaultTest, LinkedFileInAFolderThatAllowsNoNewFilesIsNotWrittenThrough) {
    const fs::path root = RequiredHostPath("LAUNCHER_LOCKED_LINKED_FOLDER");
    const auto config = [&] { return ReadWholeFile(root / "outside" / "config"); };
    const std::string before = config();
    ASSERT_EQ(before, "/W800 /H600 /REFRESH:60 /OLD\r\n");
    TLauncher launcher(root / "game", WinePathOf(LAUNCHER_EXE));
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    HWND box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              ExpectedFileError(u"create", root / "game" / "launcher.cfg", ERROR_ACCESS_DENIED));
    PressOk(box);
    EXPECT_EQ(config(), before);
}

struct TOddFileCase {
    const char* Name;
    std::string Bytes;
    std::wstring Resolution;
    // How the line written on "Запуск" begins.
    std::string Written;
};

std::string SixteenMegabytes() {
    std::string bytes;
    while (bytes.size() < 16U << 20U) {
        bytes += "/W1024 /H768 //nosound ";
    }
    return bytes;
}

const TOddFileCase kOddFiles[] = {
    {"invalid UTF-8 after a mark", "\xEF\xBB\xBF/W1024 /H768 \xC3\x28", L"680x480", "/W680 /H480"},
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
     L"1024x768", "/W1024 /H768"},
    {"NUL bytes inside", std::string("/W1024 /H768\0/W1280 /H1024", 25), L"1024x768",
     "/W1024 /H768"},
    {"16 MB of tokens", SixteenMegabytes(), L"1024x768", "/W1024 /H768"},
    // One token of eight million characters once each break is CR LF: no
    // marker in it.
    {"4 MiB of line feeds", std::string(4U << 20U, '\n'), L"680x480", "/W680 /H480"},
    // The width is cut to what an edit box holds, 32,767 characters; it has
    // no x, so it is all written as the height. The switch at its end counts.
    {"one endless token", "/W" + std::string(4U << 20U, 'a') + "//nosound",
     std::wstring(kEditBoxLimit, L'a'),
     "/W /H" + std::string(kEditBoxLimit, 'a') + " /REFRESH:60 //nosound\r\n"},
};

class LauncherOddFileTest : public testing::TestWithParam<TOddFileCase> {};

TEST_P(LauncherOddFileTest, OpensAndLaunchesWithoutLosingTheChoices) {
    TStartedLauncher started(GetParam().Bytes);
    ASSERT_NE(started.Form, nullptr);
    InstallGame(started.Folder.Path());
    EXPECT_EQ(TextOf(started.Launcher.Control(L"ComboBox1")), GetParam().Resolution);
    ClickCentre(started.Launcher.Control(L"Button1"));
    // The game starts only once the file is replaced; reading it earlier
    // could meet the launcher still writing it.
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(started.Folder.Path()).size() == 1; }));
    const std::string written = started.Folder.Read("launcher.cfg");
    ASSERT_GE(written.size(), 2U) << written;
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    EXPECT_EQ(written.rfind(GetParam().Written, 0), 0U) << written;
    EXPECT_FALSE(started.Launcher.ShowsMessageBox(kErrorCaption));
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherOddFileTest, testing::ValuesIn(kOddFiles), TCaseName());

// A name longer than the name field holds is shown cut to the field's
// standard limit, and "Запуск" saves what the field shows.
TEST(LauncherLongValueTest, NameIsCutToWhatTheFieldHoldsAndSavedAsShown) {
    for (const size_t length : {kEditBoxLimit, kEditBoxLimit + 1, size_t{200000}}) {
        std::string name(length, '0');
        for (size_t i = 0; i < length; ++i) {
            name[i] = static_cast<char>('0' + i % 10);
        }
        TStartedLauncher started("/W800 /H600 /NAME:" + name + " //nosound\r\n");
        ASSERT_NE(started.Form, nullptr);
        InstallGame(started.Folder.Path());
        const std::string shown = name.substr(0, kEditBoxLimit);
        EXPECT_EQ(TextOf(started.Launcher.Control(L"LabeledEdit1")), Widen(shown)) << length;
        EXPECT_EQ(testing_support::Ask(started.Launcher.Control(L"CheckBox1"), BM_GETCHECK, 0, 0),
                  BST_CHECKED)
            << "the token after the name counts";
        ClickCentre(started.Launcher.Control(L"Button1"));
        ASSERT_TRUE(WaitUntil([&] { return GameStarts(started.Folder.Path()).size() == 1; }))
            << "the game starts once the file is saved";
        EXPECT_EQ(started.Folder.Read("launcher.cfg"),
                  "/W800 /H600 /REFRESH:60 //nosound /HOST /NAME:" + shown + "\r\n")
            << length;
    }
}

// While it lives, the stand-in browser fails as if there were none, and
// notes in its file what it was asked to open.
class TNoBrowser {
  public:
    explicit TNoBrowser(const std::string& log) : file_(WinePathOf(log + ".none")) {
        std::ofstream{file_};
    }
    TNoBrowser(const TNoBrowser&) = delete;
    TNoBrowser& operator=(const TNoBrowser&) = delete;
    ~TNoBrowser() {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }
    [[nodiscard]] std::string Asked() const { return FirstLineOf(file_); }

  private:
    fs::path file_;
};

TEST(LauncherFaultTest, NoBrowserIsNoConcernOfTheLauncher) {
    const TNoBrowser noBrowser(RequiredVariable("LAUNCHER_BROWSER_LOG"));
    TStartedLauncher started(kStored);
    ASSERT_NE(started.Form, nullptr);
    ClickCentre(started.Launcher.Control(L"Button2"));
    EXPECT_TRUE(WaitUntil([&] { return noBrowser.Asked() == kModPage; }))
        << "the browser was asked for: " << noBrowser.Asked();
    EXPECT_FALSE(started.Launcher.ShowsMessageBox(kErrorCaption));
    EXPECT_TRUE(::IsWindowVisible(started.Form));
}

// While it lives, the program registered for web addresses is one that was
// uninstalled: the shell finds nothing to start, and its request fails.
class TGoneBrowser {
  public:
    TGoneBrowser() {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kCommand, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            &key) != ERROR_SUCCESS) {
            throw std::runtime_error("the prefix registers no command for web addresses");
        }
        key_.reset(key);
        DWORD size = 0;
        ::RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size);
        registered_.resize(size / sizeof(wchar_t));
        if (::RegQueryValueExW(key, nullptr, nullptr, nullptr,
                               reinterpret_cast<BYTE*>(registered_.data()),
                               &size) != ERROR_SUCCESS) {
            throw std::runtime_error("the command for web addresses cannot be read");
        }
        Register(L"\"C:\\no such browser\\browser.exe\" \"%1\"");
    }
    TGoneBrowser(const TGoneBrowser&) = delete;
    TGoneBrowser& operator=(const TGoneBrowser&) = delete;
    ~TGoneBrowser() { Register(registered_.c_str()); }

  private:
    static constexpr const wchar_t* kCommand = L"http\\shell\\open\\command";
    static void Close(HKEY key) { ::RegCloseKey(key); }

    void Register(const wchar_t* command) const {
        ::RegSetValueExW(key_.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
                         static_cast<DWORD>((std::wcslen(command) + 1) * sizeof(wchar_t)));
    }

    os::TUnique<HKEY, Close> key_;
    std::wstring registered_; // with its terminating zero
};

// The shell's failure to open the page is the shell's to show, if anyone's.
TEST(LauncherFaultTest, BrowserThatIsGoneIsNoConcernOfTheLauncher) {
    const fs::path log = RequiredHostPath("LAUNCHER_BROWSER_LOG");
    fs::remove(log);
    const TGoneBrowser gone;
    TStartedLauncher started(kStored);
    ASSERT_NE(started.Form, nullptr);
    // The click is sent from a thread of its own, which it holds until its
    // handler has returned, the shell's request with it; a report the
    // handler showed meanwhile is closed, so that it returns.
    std::atomic<bool> handled{false};
    std::jthread clicker([&] {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(started.Launcher.Control(L"Button2"), BM_CLICK, 0, 0, SMTO_NORMAL,
                              static_cast<UINT>(kPatience.count()), &ignored);
        handled = true;
    });
    ASSERT_TRUE(WaitUntil([&] {
        return handled || ::FindWindowW(L"#32770", kErrorCaption.c_str()) != nullptr;
    })) << "the click was handled";
    const bool reported = !handled && started.Launcher.ShowsMessageBox(kErrorCaption);
    if (reported) {
        PressOk(started.Launcher.WaitForMessageBox(kErrorCaption));
    }
    clicker.join();
    EXPECT_FALSE(reported) << "the launcher reported the shell's failure";
    EXPECT_TRUE(::IsWindowVisible(started.Form));
    EXPECT_TRUE(KeepsTakingMessages(started.Form));
    EXPECT_FALSE(fs::exists(log)) << "no browser was started";
}

// Others may write to the game's folder. A DLL planted there under the name
// of one that the launcher, or a library it uses, looks for must never be
// loaded: not at start, not on "Запуск" or " Cайт мода".
TEST(LauncherFaultTest, DllsPlantedInTheGameFolderAreNeverLoaded) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    InstallGame(folder.Path());
    for (const char* name : {"comctl32", "uxtheme", "ole32", "shell32", "shcore", "shlwapi",
                             "version", "dwmapi", "imm32", "msctf", "propsys", "winmm"}) {
        fs::copy_file(WinePathOf(PLANTED_DLL), folder.Path() / (std::string(name) + ".dll"));
    }
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }));
    testing_support::Ask(launcher.Control(L"Button2"), BM_CLICK, 0, 0);
    // The process's module list is no witness: Wine lists a DLL of its own
    // under the path where it found a file of that name, so the planted
    // DLL's mark is.
    EXPECT_FALSE(folder.Has("planted-dll-was-loaded"));
}

// The calls the tests' build of the launcher recorded of its run, one a
// line; it writes them when it ends, which it is asked to do here.
std::vector<std::string> RecordedCalls(TLauncher& launcher, const TGameFolder& folder) {
    if (HWND form = launcher.WaitForForm()) {
        ::PostMessageW(form, WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(launcher.WaitForExit()) << "the launcher ended";
    std::vector<std::string> calls;
    std::istringstream lines(folder.Read("start-calls.txt"));
    for (std::string line; std::getline(lines, line);) {
        calls.push_back(line);
    }
    return calls;
}

// Where a call stands among those recorded; past the end when it is not.
size_t PlaceOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// Windows' own DLLs load others by name for as long as the launcher runs,
// the shell's among them when it opens the game or the page: the launcher
// restricts every later load to the system folder before anything else.
// Its tests' build loads planted.dll by name before each shell request.
TEST(LauncherFaultTest, DllsLoadedByNameLaterComeOnlyFromTheSystemFolder) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    fs::copy_file(WinePathOf(PLANTED_DLL), folder.Path() / "planted.dll");
    TLauncher launcher(folder, LAUNCHER_PLANTED_EXE);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    testing_support::Ask(launcher.Control(L"Button2"), BM_CLICK, 0, 0);
    const std::vector<std::string> calls = RecordedCalls(launcher, folder);
    EXPECT_LT(PlaceOf(calls, "shell request"), calls.size()) << "the page was asked for";
    EXPECT_EQ(PlaceOf(calls, "planted.dll loaded"), calls.size());
    EXPECT_FALSE(folder.Has("planted-dll-was-loaded"));
}

// Windows refuses a process's density request once it has a window, and
// then stretches it, blurred, on every screen denser than 96 DPI. Wine
// settles the density itself, so the order of the calls is what is seen.
TEST(LauncherStartTest, RestrictsDllsAndAsksForTheDensityBeforeItsFirstWindow) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kStored);
    TLauncher launcher(folder, LAUNCHER_PLANTED_EXE);
    const std::vector<std::string> calls = RecordedCalls(launcher, folder);
    const size_t window = PlaceOf(calls, "top-level window");
    ASSERT_LT(window, calls.size())
        << "the window was made; calls: " << testing::PrintToString(calls);
    const std::string systemFolderOnly =
        "dll directories " + std::to_string(LOAD_LIBRARY_SEARCH_SYSTEM32);
    EXPECT_LT(PlaceOf(calls, systemFolderOnly), window);
    EXPECT_LT(PlaceOf(calls, "density request"), window);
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

// An entry of the GDI handle table that the system maps into each process
// (the PEB's GdiSharedHandleTable): Wine keeps one table per process and
// counts no GDI objects for GetGuiResources, but an entry of a live object
// has a type.
struct TGdiEntry {
    ULONG64 Object;
    ULONG Owner;
    USHORT Unique;
    UCHAR Type;
    UCHAR Flags;
    ULONG64 User;
};
constexpr size_t kGdiEntries = 0x10000;

DWORD GdiObjectsOf(HANDLE process) {
    if (const DWORD counted = ::GetGuiResources(process, GR_GDIOBJECTS); counted != 0) {
        return counted;
    }
    using TQuery = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    struct {
        PVOID Reserved1;
        PVOID PebBaseAddress;
        PVOID Reserved2[4];
    } basic{};
    constexpr ULONG kProcessBasicInformation = 0;
    if (query(process, kProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
        return 0;
    }
    constexpr size_t kGdiTableInPeb = 0xF8;
    PVOID table = nullptr;
    std::vector<TGdiEntry> entries(kGdiEntries);
    if (!::ReadProcessMemory(process,
                             static_cast<const char*>(basic.PebBaseAddress) + kGdiTableInPeb,
                             &table, sizeof table, nullptr) ||
        table == nullptr ||
        !::ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(TGdiEntry),
                             nullptr)) {
        return 0;
    }
    return static_cast<DWORD>(std::count_if(
        entries.begin(), entries.end(), [](const TGdiEntry& entry) { return entry.Type != 0; }));
}

struct TWindowSearch {
    DWORD ProcessId;
    DWORD Count = 0;
};

BOOL CALLBACK CountChild(HWND /*window*/, LPARAM search) {
    ++reinterpret_cast<TWindowSearch*>(search)->Count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM search) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == reinterpret_cast<TWindowSearch*>(search)->ProcessId) {
        ++reinterpret_cast<TWindowSearch*>(search)->Count;
        ::EnumChildWindows(window, CountChild, search);
    }
    return TRUE;
}

// The launcher's windows, top-level and child: Wine counts no window objects
// for GetGuiResources either.
DWORD WindowsOf(DWORD processId) {
    TWindowSearch search{processId};
    ::EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.Count;
}

TCounts CountsOf(const TLauncher& launcher) {
    TCounts counts;
    counts.Handles = HandleCountOf(launcher.ProcessId());
    counts.GdiObjects = GdiObjectsOf(launcher.Process());
    counts.UserObjects = std::max(::GetGuiResources(launcher.Process(), GR_USEROBJECTS),
                                  WindowsOf(launcher.ProcessId()));
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(launcher.Process(), &memory, sizeof memory);
    counts.WorkingSet = memory.WorkingSetSize;
    return counts;
}

// The counts once the launcher has settled. Wine makes a region, and now
// and then a device context, for a moment while it puts a window's drawing
// on the screen, which it does on its own time after the drawing: a count
// taken at that moment is one higher than the next. Such objects never
// last, so each count is the least of several, each taken after the
// launcher's thread has finished what it was sent; a leak shows in all.
TCounts SettledCountsOf(const TLauncher& launcher, HWND form) {
    TCounts settled = CountsOf(launcher);
    for (int look = 0; look < 8; ++look) {
        EXPECT_TRUE(RoundTrip(form)) << "the launcher took a message";
        const TCounts now = CountsOf(launcher);
        settled.Handles = std::min(settled.Handles, now.Handles);
        settled.GdiObjects = std::min(settled.GdiObjects, now.GdiObjects);
        settled.UserObjects = std::min(settled.UserObjects, now.UserObjects);
        settled.WorkingSet = std::min(settled.WorkingSet, now.WorkingSet);
    }
    return settled;
}

// Beside launcher.cfg lies a leftover of a process that still runs, this
// test's own, old enough to be looked at: each save searches the folder for
// leftovers and asks whether this one's owner runs, and keeps it.
TEST(LauncherFaultTest, TwoHundredLaunchesInARowLeakNothing) {
    TStartedLauncher started(kStored);
    ASSERT_NE(started.Form, nullptr);
    HWND button = started.Launcher.Control(L"Button1");
    const std::string leftover =
        "launcher.cfg." + std::to_string(::GetCurrentProcessId()) + ".7.tmp";
    started.Folder.Write(leftover, "/W640 /H480\r\n");
    const fs::path file = started.Folder.Path() / leftover;
    fs::last_write_time(file, fs::last_write_time(file) - 2min);
    // The game is missing, so each launch costs the launcher alone.
    for (int i = 0; i < 20; ++i) {
        testing_support::Ask(button, BM_CLICK, 0, 0);
    }
    const TCounts before = SettledCountsOf(started.Launcher, started.Form);
    ASSERT_GT(before.Handles, 0U);
    ASSERT_GT(before.WorkingSet, 0U);
    // Fonts, brushes, the banner; the form and its 21 controls.
    ASSERT_GT(before.GdiObjects, 0U);
    ASSERT_GT(before.UserObjects, 21U);
    for (int i = 0; i < 200; ++i) {
        testing_support::Ask(button, BM_CLICK, 0, 0);
    }
    const TCounts after = SettledCountsOf(started.Launcher, started.Form);
    EXPECT_LE(after.Handles, before.Handles);
    EXPECT_LE(after.WorkingSet, before.WorkingSet + (SIZE_T{1} << 20U));
    EXPECT_EQ(started.Folder.Read("launcher.cfg"), kStored);
    EXPECT_LE(after.GdiObjects, before.GdiObjects);
    EXPECT_LE(after.UserObjects, before.UserObjects);
    EXPECT_TRUE(started.Folder.Has(leftover)) << started.Folder.Listing();
}

// What else makes and frees GDI objects: density changes, each with fonts
// of its own; the size the window asks for at another density, measured
// with fonts made for it; the name field's label enabled and disabled; the
// whole window repainted, its panels, labels and banner with it.
TEST(LauncherFaultTest, DensityChangesAndRepaintsLeakNothing) {
    TStartedLauncher started(kStored);
    ASSERT_NE(started.Form, nullptr);
    HWND longNick = started.Launcher.Control(L"CheckBox6");
    const auto round = [&] {
        for (const int dpi : {144, 120, 96}) {
            RECT place{};
            ::GetWindowRect(started.Form, &place);
            ASSERT_TRUE(SendDensityChange(started.Launcher, started.Form, dpi, place));
        }
        SIZE size{};
        ASSERT_TRUE(AskWithData(started.Launcher, started.Form, 0x02E4 /* WM_GETDPISCALEDSIZE */,
                                192, &size, sizeof size));
        ASSERT_GT(size.cx, 0);
        Ask(longNick, BM_CLICK, 0, 0);
        Ask(longNick, BM_CLICK, 0, 0);
        ::RedrawWindow(started.Form, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        ASSERT_TRUE(WaitUntil([&] { return Painted(started.Form); })) << "the window was repainted";
    };
    for (int i = 0; i < 5; ++i) {
        round();
        ASSERT_FALSE(HasFatalFailure());
    }
    const TCounts before = SettledCountsOf(started.Launcher, started.Form);
    ASSERT_GT(before.GdiObjects, 0U);
    for (int i = 0; i < 50; ++i) {
        round();
        ASSERT_FALSE(HasFatalFailure());
    }
    const TCounts after = SettledCountsOf(started.Launcher, started.Form);
    EXPECT_LE(after.GdiObjects, before.GdiObjects);
    EXPECT_LE(after.UserObjects, before.UserObjects);
    EXPECT_LE(after.Handles, before.Handles);
}

} // namespace
