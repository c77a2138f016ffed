// The application's error report and the small rules around it, in this
// process: the box's lifetime against a pending quit, its text, its caption
// and the launcher's folder.

#include "Application.h"
#include "ProcessWindows.h"
#include "ShellStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

HWND WaitForBox(const std::wstring& caption) {
    for (int i = 0; i < 3000; ++i) {
        HWND box =
            testing_support::FindWindowOf(::GetCurrentProcessId(), L"#32770", caption.c_str(),
                                          testing_support::TVisibility::Shown);
        if (box != nullptr) {
            return box;
        }
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// A thread that shows a report, joined however the test ends: a box it
// still shows then is closed first.
class TReporter {
  public:
    template <typename TShow>
    explicit TReporter(TShow show)
        : finished_(std::make_shared<std::atomic<bool>>(false)),
          thread_([finished = finished_, show] {
              show();
              *finished = true;
          }) {}
    TReporter(const TReporter&) = delete;
    TReporter& operator=(const TReporter&) = delete;
    ~TReporter() {
        // A minute's patience; past it the thread is left to the process's end,
        // and the test has failed.
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!*finished_ && std::chrono::steady_clock::now() < limit) {
            if (HWND box =
                    testing_support::FindWindowOf(::GetCurrentProcessId(), L"#32770", nullptr)) {
                ::PostMessageW(box, WM_CLOSE, 0, 0);
            }
            std::this_thread::sleep_for(20ms);
        }
        if (!*finished_) {
            ADD_FAILURE() << "the report's thread did not end within a minute of its box closing";
            thread_.detach();
        }
    }

    // Waits up to a minute for the thread to end; false when it did not.
    [[nodiscard]] bool Join() {
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!*finished_ && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(5ms);
        }
        if (!*finished_) {
            return false;
        }
        thread_.join();
        return true;
    }

  private:
    // Shared with the thread, which may outlive this when it never ends.
    std::shared_ptr<std::atomic<bool>> finished_;
    std::jthread thread_;
};

TEST(ErrorReportTest, StaysUpWhileAQuitIsPendingAndKeepsTheQuit) {
    bool quitAfter = false;
    WPARAM exitCode = 0;
    TReporter reporter([&] {
        ::PostQuitMessage(3);
        window::ShowErrorReport(nullptr, L"Planted failure");
        MSG quit{};
        quitAfter = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        exitCode = quit.wParam;
    });
    // The caption is the executable's name without its extension.
    HWND box = WaitForBox(L"window_unit_tests");
    ASSERT_NE(box, nullptr) << "no report box stands";
    // The box's loop takes a message, and then another: a quit it took in
    // between would have closed it.
    DWORD_PTR ignored = 0;
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(::SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored), 0);
    }
    EXPECT_TRUE(::IsWindow(box) && ::IsWindowVisible(box)) << "the box must wait for the player";
    wchar_t text[64] = {};
    ::GetWindowTextW(::GetDlgItem(box, 0xFFFF), text, 64);
    EXPECT_STREQ(text, L"Planted failure.");
    testing_support::Ask(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(reporter.Join()) << "the report's thread ended once its box was closed";
    EXPECT_TRUE(quitAfter);
    EXPECT_EQ(exitCode, 3U);
}

// The icon a message box shows, in a static control of its own; null
// when it shows none.
HICON IconOf(HWND box) {
    HWND icon = nullptr;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM found) {
            if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icon));
    return icon != nullptr ? reinterpret_cast<HICON>(testing_support::Ask(icon, STM_GETICON, 0, 0))
                           : nullptr;
}

TEST(ErrorReportTest, ShowsTheErrorIconAndOnlyAnOkButton) {
    TReporter reporter([] { window::ShowErrorReport(nullptr, L"Planted failure"); });
    HWND box = WaitForBox(L"window_unit_tests");
    ASSERT_NE(box, nullptr) << "no report box stands";
    // The system's icons are shared: the box shows the very one asked for.
    EXPECT_EQ(IconOf(box), ::LoadIconW(nullptr, IDI_ERROR));
    EXPECT_NE(::GetDlgItem(box, IDOK), nullptr);
    for (const int other : {IDCANCEL, IDYES, IDNO, IDRETRY, IDABORT, IDIGNORE}) {
        EXPECT_EQ(::GetDlgItem(box, other), nullptr) << "a button of id " << other;
    }
    testing_support::Ask(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(reporter.Join()) << "the report's thread ended once its box was closed";
}

TEST(ErrorReportTest, SentencesGetAFullStopUnlessTheyEndBelowIt) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Stream write error", L"Stream write error."},
        {L"Already ends.", L"Already ends."},
        {L"Ends in a space ", L"Ends in a space "},
        {L"Cannot open file \"x\"", L"Cannot open file \"x\""},
        {L"(parenthesis)", L"(parenthesis)"},
        {L"Ends in a digit 5", L"Ends in a digit 5."},
        {L"Кириллица", L"Кириллица."},
        {L"", L""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(window::ReportText(message), shown);
    }
}

TEST(ApplicationTitleTest, IsTheExecutablesNameCutAtTheFirstDotInLowerCaseAfterItsFirstLetter) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Games\\LAUNCHER.EXE", L"Launcher"},
        {L"C:\\Games\\Launcher.exe", L"Launcher"},
        {L"Z:\\game\\GAME.LAUNCHER.EXE", L"Game"},
        {L"C:\\launcher", L"launcher"},
        {L"C:\\ЛАУНЧЕР.EXE", L"Лаунчер"},
        {L"C:\\x.exe", L"x"},
        {L"C:\\.exe", L""},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(window::ApplicationTitleOf(path), title);
    }
}

TEST(FolderOfTest, DropsTheLastBackslashExceptAtADriveRoot) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Games\\Worms\\Launcher.exe", L"C:\\Games\\Worms"},
        {L"C:\\Launcher.exe", L"C:\\"},
        {L"\\\\server\\share\\Launcher.exe", L"\\\\server\\share"},
        {L"Launcher.exe", L""},
        // As short as a drive root, but a folder of two letters.
        {L"ab\\Launcher.exe", L"ab"},
    };
    for (const auto& [path, folder] : cases) {
        std::wstring found;
        EXPECT_NO_THROW(found = window::FolderOf(path));
        EXPECT_EQ(found, folder);
    }
}

} // namespace
