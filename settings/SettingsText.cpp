#include "SettingsText.h"

#include "SettingsFile.h"

#include <algorithm>
#include <span>

namespace settings {

TSettingsText::TSettingsText(size_t pieceSize)
    : file_(kSettingsFileName), bytes_(std::max<size_t>(pieceSize, 1), '\0') {}

std::u16string_view TSettingsText::Next() {
    joined_.clear();
    while (joined_.empty() && !finished_) {
        decoded_.clear();
        const std::string_view bytes = file_.Read(std::span(bytes_));
        if (bytes.empty() || !decoder_.Decode(bytes, decoded_)) {
            decoder_.Finish(decoded_);
            finished_ = true;
        }
        lines_.Feed(decoded_, joined_);
    }
    return joined_;
}

} // namespace settings
