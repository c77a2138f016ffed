// The reader's speed and memory as launcher.cfg grows: files of 1 KB, 1 MB,
// 16 MB and 1 GiB of option tokens, 16 MB of spaces (a token boundary at
// every character), 1 GiB of zero bytes (a text that ends at once), files
// of 16 MB and 1 GiB of one letter (one endless token), of line feeds (one
// token of CR LFs), of line ends mixed with short tokens, of tokens in
// UTF-16 and of tokens with a Cyrillic name
// in UTF-8, and an empty file.
// Reports MB/s, and the peak of heap memory per file byte and in bytes.

#include "SettingsFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every heap block is counted: the live total and its highest mark.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void Count(size_t size) {
    const size_t live = gLive += size;
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}

enum class TContent { Tokens, Spaces, Zeros, Letter, LineFeeds, Mixed, Utf16, Utf8 };

// The file's bytes, a mebibyte of them: the largest file repeats them.
std::string Chunk(TContent content) {
    const std::string line = "/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo ";
    std::string chunk;
    switch (content) {
    case TContent::Tokens:
        while (chunk.size() < (1U << 20)) {
            chunk += line;
        }
        break;
    case TContent::Utf8:
        // A Cyrillic name among ASCII tokens.
        while (chunk.size() < (1U << 20)) {
            chunk += "/W1024 /H768 /NAME:\xD0\x93\xD0\xB8\xD0\xB7\xD0\xBC\xD0\xBE ";
        }
        break;
    case TContent::Utf16:
        while (chunk.size() < (1U << 20)) {
            for (const char c : line) {
                chunk += c;
                chunk += '\0';
            }
        }
        break;
    case TContent::Spaces:
        chunk.assign(1U << 20, ' ');
        break;
    case TContent::Zeros:
        chunk.assign(1U << 20, '\0');
        break;
    case TContent::Letter:
        chunk.assign(1U << 20, 'a');
        break;
    case TContent::LineFeeds:
        chunk.assign(1U << 20, '\n');
        break;
    case TContent::Mixed:
        while (chunk.size() < (1U << 20)) {
            chunk += "\r\n\n\r/H1:/W nosound\r \n";
        }
        break;
    }
    chunk.resize(1U << 20);
    return chunk;
}

size_t PrepareFile(size_t bytes, TContent content) {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / "launcher-bench";
        fs::create_directories(path);
        fs::current_path(path);
        return path;
    }();
    const std::string chunk = Chunk(content);
    std::ofstream file(folder / "launcher.cfg", std::ios::binary | std::ios::trunc);
    // A byte-order mark takes the place of the first bytes.
    if (content == TContent::Utf16) {
        file << "\xFF\xFE";
    } else if (content == TContent::Utf8) {
        file << "\xEF\xBB\xBF";
    }
    for (size_t left = bytes - static_cast<size_t>(file.tellp()); left > 0;) {
        const size_t now = std::min(left, chunk.size());
        file.write(chunk.data(), static_cast<std::streamsize>(now));
        left -= now;
    }
    return bytes;
}

void ReadSettings(benchmark::State& state, TContent content) {
    const size_t bytes = PrepareFile(static_cast<size_t>(state.range(0)), content);
    size_t peak = 0;
    for (auto _ : state) {
        settings::TLaunchSettings settings;
        settings.Resolution = u"680x480";
        settings.Refresh = u"60 Гц";
        const size_t before = gLive.load();
        gPeak = before;
        settings::ReadSettingsFile(settings);
        peak = std::max(peak, gPeak.load() - before);
        benchmark::DoNotOptimize(settings);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["peak_per_byte"] =
        static_cast<double>(peak) / static_cast<double>(std::max<size_t>(bytes, 1));
}

BENCHMARK_CAPTURE(ReadSettings, Tokens, TContent::Tokens)
    ->Arg(0)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Spaces, TContent::Spaces)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Zeros, TContent::Zeros)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Letter, TContent::Letter)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, LineFeeds, TContent::LineFeeds)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Mixed, TContent::Mixed)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Utf16, TContent::Utf16)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadSettings, Utf8, TContent::Utf8)
    ->Arg(16 << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);

} // namespace

// NOLINTBEGIN(misc-new-delete-overloads): sized and unsized deletes both count
void* operator new(size_t size) {
    // Room for the block's size in front of it, so that delete can count it.
    auto* block = static_cast<size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *block = size;
    Count(size);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    gLive -= *block;
    std::free(block);
}

void operator delete(void* pointer, size_t /*size*/) noexcept {
    operator delete(pointer);
}
// NOLINTEND(misc-new-delete-overloads)

BENCHMARK_MAIN();
