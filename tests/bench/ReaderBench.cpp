// The reader's cost as launcher.cfg grows, against reading the same bytes
// plainly. Files of 1 KB, 1 MB and 16 MB of option tokens.

#include "SettingsFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void PrepareFile(size_t bytes) {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / "launcher-bench";
        fs::create_directories(path);
        fs::current_path(path);
        return path;
    }();
    std::string content;
    while (content.size() < bytes) {
        content += "/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo ";
    }
    content.resize(bytes);
    std::ofstream(folder / "launcher.cfg", std::ios::binary | std::ios::trunc) << content;
}

void ReadSettings(benchmark::State& state) {
    PrepareFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        launch::TLaunchSettings settings;
        settings.Resolution = u"680x480";
        settings.Refresh = u"60 Гц";
        launch::ReadSettingsFile(settings);
        benchmark::DoNotOptimize(settings);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Opening the file and reading all its bytes into memory, nothing more.
void ReadPlainly(benchmark::State& state) {
    PrepareFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in("launcher.cfg", std::ios::binary);
        std::string bytes(static_cast<size_t>(state.range(0)), '\0');
        in.read(bytes.data(), state.range(0));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ReadSettings)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadPlainly)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
