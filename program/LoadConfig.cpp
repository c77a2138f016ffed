// The executable's load configuration. The one field that matters here is
// DependentLoadFlags: with LOAD_LIBRARY_SEARCH_SYSTEM32 the loader takes
// even the DLLs the executable imports from the system folder only, never
// from the game's folder, which others may write to. lld fills the load
// configuration directory from this symbol; GNU ld leaves the directory
// empty, and the executable then relies on SetDefaultDllDirectories alone.

#include <windows.h>

#include <cstddef>

namespace {

// The 64-bit structure as Windows 8 defined it, 112 bytes; MinGW-w64's
// winnt.h names DependentLoadFlags "Reserved1" or not at all, depending on
// its version, so it is written out here.
struct TLoadConfiguration {
    DWORD Size;
    DWORD TimeDateStamp;
    WORD MajorVersion;
    WORD MinorVersion;
    DWORD GlobalFlagsClear;
    DWORD GlobalFlagsSet;
    DWORD CriticalSectionDefaultTimeout;
    ULONGLONG DeCommitFreeBlockThreshold;
    ULONGLONG DeCommitTotalFreeThreshold;
    ULONGLONG LockPrefixTable;
    ULONGLONG MaximumAllocationSize;
    ULONGLONG VirtualMemoryThreshold;
    ULONGLONG ProcessAffinityMask;
    DWORD ProcessHeapFlags;
    WORD CSDVersion;
    WORD DependentLoadFlags;
    ULONGLONG EditList;
    ULONGLONG SecurityCookie;
    ULONGLONG SEHandlerTable;
    ULONGLONG SEHandlerCount;
};

static_assert(offsetof(TLoadConfiguration, DependentLoadFlags) == 78);
static_assert(sizeof(TLoadConfiguration) == 112);

constexpr TLoadConfiguration SystemFolderOnly() {
    TLoadConfiguration configuration{};
    configuration.Size = sizeof configuration;
    configuration.DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return configuration;
}

} // namespace

// The name the linker looks for; it must not be mangled or discarded.
extern "C" [[gnu::used]] constinit const TLoadConfiguration _load_config_used = SystemFolderOnly();
