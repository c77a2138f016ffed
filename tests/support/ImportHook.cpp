/*
 * Redirects calls that the executable makes through its import address table. The constructor
 * finds the function's slot by walking the loaded image's import descriptors, keeps the address
 * found there and writes the replacement; the destructor writes the old address back. Calls that
 * do not go through this executable's table are unaffected.
 */
#include "ImportHook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testing_support {

namespace {

// Image headers give positions as offsets from the load address, not as pointers.
template <typename T> T* At(BYTE* base, DWORD offset) {
    return reinterpret_cast<T*>(base + offset);
}

// The executable's import address table entry of the function, or null.
void** SlotOf(const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = At<IMAGE_NT_HEADERS>(base, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = At<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress);
         module->Name != 0; ++module) {
        if (::lstrcmpiA(At<char>(base, module->Name), dll) != 0) {
            continue;
        }
        // The two arrays run in parallel: the first still holds the names, while the loader has
        // overwritten the second with addresses. Both must advance together, so that a match at
        // entry 3 yields slot 3.
        auto* names = At<IMAGE_THUNK_DATA>(base, module->OriginalFirstThunk);
        auto* slots = At<IMAGE_THUNK_DATA>(base, module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                At<IMAGE_IMPORT_BY_NAME>(base, static_cast<DWORD>(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

void Put(void** slot, void* function) {
    DWORD protection = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = function;
    ::VirtualProtect(slot, sizeof *slot, protection, &protection);
}

} // namespace

TImportHook::TImportHook(const char* dll, const char* function, void* replacement)
    : slot_(SlotOf(dll, function)) {
    // The slot stays null here, which tells the destructor that there is nothing to restore.
    if (slot_ == nullptr) {
        ADD_FAILURE() << "this executable does not import " << function << " from " << dll;
        return;
    }
    original_ = *slot_;
    Put(slot_, replacement);
}

TImportHook::~TImportHook() {
    if (slot_ != nullptr) {
        Put(slot_, original_);
    }
}

} // namespace testing_support
