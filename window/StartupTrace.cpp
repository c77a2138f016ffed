// The traced build's timestamps: milliseconds since the process was created,
// appended to startup-trace.txt in the current folder once the launcher is
// idle, one "milliseconds step" line each in UTF-8, and a blank line after
// them.

#include "StartupTrace.h"

#include "FileTime.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace window {

namespace {

struct TStep {
    std::wstring Name;
    ULONGLONG Time;
};

std::vector<TStep>& Steps() {
    static std::vector<TStep> steps;
    return steps;
}

ULONGLONG Now() {
    FILETIME time{};
    ::GetSystemTimePreciseAsFileTime(&time);
    return os::Ticks100ns(time);
}

} // namespace

void TraceStartup(std::wstring_view step, std::wstring_view control) {
    std::wstring name(control);
    if (!name.empty()) {
        name += L": ";
    }
    name += step;
    Steps().push_back({name, Now()});
}

void TraceIdle() {
    static bool done = false;
    MSG message{};
    if (done || ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE) {
        return;
    }
    done = true;
    TraceStartup(L"idle");
    FILETIME created{};
    FILETIME unused{};
    ::GetProcessTimes(::GetCurrentProcess(), &created, &unused, &unused, &unused);
    const ULONGLONG start = os::Ticks100ns(created);
    FILE* out = _wfopen(L"startup-trace.txt", L"a");
    if (out == nullptr) {
        return;
    }
    for (const auto& step : Steps()) {
        // UTF-8, since the names hold Cyrillic.
        std::string name(step.Name.size() * 3, '\0');
        name.resize(static_cast<size_t>(
            ::WideCharToMultiByte(CP_UTF8, 0, step.Name.data(), static_cast<int>(step.Name.size()),
                                  name.data(), static_cast<int>(name.size()), nullptr, nullptr)));
        std::fprintf(out, "%.2f %s\n", static_cast<double>(step.Time - start) / 10000.0,
                     name.c_str());
    }
    std::fputs("\n", out);
    std::fclose(out);
}

} // namespace window
