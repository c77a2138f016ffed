#pragma once

// Appending decoded text in bulk: computed units, short runs gathered, and
// bytes through a code page's table. Resizing a text first and writing into
// it would fill it with zeros at a cost per character as high as decoding
// it, and appending each short run by itself costs a call: a settings file
// may be huge, so the units go through a small buffer on the stack.

#include "UnitBlocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

// Appends count units, the i-th of them unitAt(i).
template <typename TUnitAt> void AppendUnits(std::u16string& text, size_t count, TUnitAt unitAt) {
    std::array<char16_t, 1024> buffer;
    for (size_t done = 0; done < count;) {
        const size_t now = std::min(count - done, buffer.size());
        for (size_t k = 0; k < now; ++k) {
            buffer[k] = unitAt(done + k);
        }
        text.append(buffer.data(), now);
        done += now;
    }
}

// Gathers units on the stack and appends them to a text a buffer at a
// time: appending each short run by itself would cost more than the run.
class TUnitWriter {
  public:
    explicit TUnitWriter(std::u16string& text) : text_(text) {}
    TUnitWriter(const TUnitWriter&) = delete;
    TUnitWriter& operator=(const TUnitWriter&) = delete;
    ~TUnitWriter() = default;

    void Put(std::u16string_view units) {
        if (units.size() > buffer_.size() - used_) {
            Flush();
            if (units.size() > buffer_.size()) {
                text_.append(units);
                return;
            }
        }
        std::copy(units.begin(), units.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += units.size();
    }
    // What is gathered goes to the text: call it before the text is read.
    void Flush() {
        text_.append(buffer_.data(), used_);
        used_ = 0;
    }

  private:
    std::u16string& text_;
    std::array<char16_t, 1024> buffer_;
    size_t used_ = 0;
};

// The characters of a code page that has one byte for each, by byte.
using TByteTable = std::array<char16_t, 256>;

inline void AppendByTable(std::string_view bytes, const TByteTable& table, std::u16string& text) {
    std::array<char16_t, 1024> buffer;
    while (!bytes.empty()) {
        const size_t now = std::min(bytes.size(), buffer.size());
        size_t k = 0;
        for (; k + kBlockUnits <= now; k += kBlockUnits) {
            // Every Windows ANSI code page keeps ASCII as it is: blocks of
            // it are only widened.
            if (!WidenAscii(bytes.data() + k, buffer.data() + k)) {
                for (size_t b = k; b < k + kBlockUnits; ++b) {
                    buffer[b] = table[static_cast<unsigned char>(bytes[b])];
                }
            }
        }
        for (; k < now; ++k) {
            buffer[k] = table[static_cast<unsigned char>(bytes[k])];
        }
        text.append(buffer.data(), now);
        bytes.remove_prefix(now);
    }
}

} // namespace settings
