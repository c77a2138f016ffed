#pragma once

#include <utility>

namespace os {

template <typename T> constexpr T NullHandle() {
    return nullptr;
}

// Sole owner of one handle of the system: movable, never copied, released once.
// `Invalid` gives the value the API uses for "no handle" (null for most,
// INVALID_HANDLE_VALUE for files, -1 for descriptors).
template <typename T, auto Release, T (*Invalid)() = NullHandle<T>> class TUnique {
  public:
    TUnique() = default;
    explicit TUnique(T handle) : handle_(handle) {}
    TUnique(const TUnique&) = delete;
    TUnique& operator=(const TUnique&) = delete;
    TUnique(TUnique&& other) noexcept : handle_(other.release()) {}
    TUnique& operator=(TUnique&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~TUnique() { reset(); }

    [[nodiscard]] T get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid(); }
    T release() { return std::exchange(handle_, Invalid()); }
    void reset(T handle = Invalid()) {
        const T old = std::exchange(handle_, handle);
        if (old != Invalid()) {
            Release(old);
        }
    }

  private:
    T handle_ = Invalid();
};

} // namespace os
