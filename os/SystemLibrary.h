#pragma once

#include "UniqueHandle.h"

#include <windows.h>

namespace os {

// A function that a DLL exports, or null when the DLL (null) or the function
// is missing; for functions that only newer Windows have.
template <typename TFunction> TFunction ExportedBy(HMODULE module, const char* name) {
    return module != nullptr ? reinterpret_cast<TFunction>(
                                   reinterpret_cast<void*>(::GetProcAddress(module, name)))
                             : nullptr;
}

// A DLL loaded by hand, from the system folder only, never from the game's
// folder that others may write to; freed with its owner.
class TSystemLibrary {
  public:
    explicit TSystemLibrary(const wchar_t* name)
        : module_(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

    // The exported function, or null when the DLL or the function is missing.
    template <typename TFunction> [[nodiscard]] TFunction Find(const char* name) const {
        return ExportedBy<TFunction>(module_.get(), name);
    }

  private:
    static void Release(HMODULE module) { ::FreeLibrary(module); }

    TUnique<HMODULE, Release> module_;
};

// A function of a system DLL, looked up once, with the DLL it keeps loaded;
// null when either is missing. A function-local static of this loads the
// DLL on the function's first use, not at start, which it would slow down.
template <typename TFunction> class TSystemFunction {
  public:
    TSystemFunction(const wchar_t* library, const char* name)
        : library_(library), function_(library_.Find<TFunction>(name)) {}

    [[nodiscard]] TFunction get() const { return function_; }

  private:
    TSystemLibrary library_;
    TFunction function_;
};

} // namespace os
