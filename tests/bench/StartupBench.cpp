// Start-up time and peak working set of programs run in turn, each until a
// window of its class is visible and the program idle:
//   StartupBench GAME_FOLDER RUNS NAME CLASS PROGRAM [NAME CLASS PROGRAM ...]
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
    // A launcher.cfg of several GiB is read before the window shows: the
    // limit only ends a program that never shows one.
    constexpr ULONGLONG kPatience = 10ULL * 60 * 1000;
    const ULONGLONG deadline = ::GetTickCount64() + kPatience;
    HWND window = nullptr;
    while ((window = FindVisibleWindow(process.dwProcessId, className)) == nullptr) {
        if (::GetTickCount64() > deadline) {
            std::fprintf(stderr, "no visible window of class %ls from %ls within %llu s\n",
                         className, program.c_str(), kPatience / 1000);
            ::TerminateProcess(process.hProcess, 1);
            std::exit(1);
        }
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
    if (argc < 6 || (argc - 3) % 3 != 0) {
        std::fprintf(stderr, "usage: StartupBench GAME_FOLDER RUNS NAME CLASS PROGRAM ...\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int runs = _wtoi(argv[2]);
    struct TProgram {
        const wchar_t* Name;
        const wchar_t* ClassName;
        std::wstring Path;
        std::vector<double> Times;
        std::vector<SIZE_T> Peaks;
    };
    std::vector<TProgram> programs;
    for (int i = 3; i + 2 < argc; i += 3) {
        programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}, {}});
    }
    // The pointer waits in the desktop's far corner, away from every
    // program's window: a window that appears under it, as the centred
    // launcher would on this display, also handles a mouse move and
    // redraws the control it hovers over, which a window elsewhere does not.
    ::SetCursorPos(
        ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
        ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    // One warm-up each, so that none pays for a cold cache alone.
    for (auto& program : programs) {
        Measure(program.Path, program.ClassName, folder);
    }
    for (int run = 0; run < runs; ++run) {
        for (auto& program : programs) {
            const TSample sample = Measure(program.Path, program.ClassName, folder);
            program.Times.push_back(sample.Milliseconds);
            program.Peaks.push_back(sample.PeakWorkingSet);
        }
    }
    for (const auto& program : programs) {
        std::printf("%ls %.1f %zu\n", program.Name, Median(program.Times), Median(program.Peaks));
    }
    return 0;
}
