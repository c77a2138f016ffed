// Start-up time and peak working set of Launcher.exe against the baseline,
// run alternately: StartupBench LAUNCHER BASELINE GAME_FOLDER RUNS
// Prints one line per program: name, median milliseconds, median peak bytes.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TSample {
    double Milliseconds;
    SIZE_T PeakWorkingSet;
};

HWND FindVisibleWindow(DWORD processId, const wchar_t* className) {
    HWND found = nullptr;
    while ((found = ::FindWindowExW(nullptr, found, className, nullptr)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(found, &owner);
        if (owner == processId && ::IsWindowVisible(found) != FALSE) {
            return found;
        }
    }
    return nullptr;
}

TSample Measure(const std::wstring& program, const wchar_t* className, const std::wstring& folder) {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER end{};
    ::QueryPerformanceFrequency(&frequency);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", program.c_str());
        std::exit(1);
    }
    HWND window = nullptr;
    while ((window = FindVisibleWindow(process.dwProcessId, className)) == nullptr) {
        ::Sleep(1);
    }
    ::WaitForInputIdle(process.hProcess, 10000);
    ::QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                static_cast<double>(frequency.QuadPart),
            memory.PeakWorkingSetSize};
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: StartupBench LAUNCHER BASELINE GAME_FOLDER RUNS\n");
        return 2;
    }
    const int runs = _wtoi(argv[4]);
    std::vector<double> launcherTimes;
    std::vector<double> baselineTimes;
    std::vector<SIZE_T> launcherPeaks;
    std::vector<SIZE_T> baselinePeaks;
    // One warm-up each, so that neither pays for a cold cache alone.
    Measure(argv[1], L"TForm1", argv[3]);
    Measure(argv[2], L"TBaseline", argv[3]);
    for (int i = 0; i < runs; ++i) {
        const TSample launcher = Measure(argv[1], L"TForm1", argv[3]);
        const TSample baseline = Measure(argv[2], L"TBaseline", argv[3]);
        launcherTimes.push_back(launcher.Milliseconds);
        launcherPeaks.push_back(launcher.PeakWorkingSet);
        baselineTimes.push_back(baseline.Milliseconds);
        baselinePeaks.push_back(baseline.PeakWorkingSet);
    }
    std::printf("launcher %.1f %zu\n", Median(launcherTimes), Median(launcherPeaks));
    std::printf("baseline %.1f %zu\n", Median(baselineTimes), Median(baselinePeaks));
    return 0;
}
