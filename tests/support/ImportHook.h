#pragma once

// A function of the test's own in place of a system function that this
// executable imports, for as long as the hook lives: the test sets what the
// system answers (its clock, the process id) or records the calls the code
// under test makes, in the order it makes them.

#include <windows.h>

namespace testing_support {

class TImportHook {
  public:
    // Fails the test when the executable does not import the function.
    TImportHook(const char* dll, const char* function, void* replacement);
    TImportHook(const TImportHook&) = delete;
    TImportHook& operator=(const TImportHook&) = delete;
    ~TImportHook();

    // The system's own function, for a replacement that passes calls on.
    template <typename TFunction> [[nodiscard]] TFunction Original() const {
        return reinterpret_cast<TFunction>(original_);
    }

  private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

} // namespace testing_support
