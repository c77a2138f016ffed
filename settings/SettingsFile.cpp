#include "SettingsFile.h"

#include "OptionTokens.h"
#include "SafeFile.h"

#include <algorithm>

namespace settings {

void WriteSettingsFile(std::u16string_view line) {
    const std::u16string text = NormalizeLineBreaks(line, TFinalBreak::With);
    ReplaceWholeFile(kSettingsFileName, EncodeSettingsText(text));
}

void CheckSettingsFile() {
    OpenForReading(kSettingsFileName);
}

void ReadSettingsFile(TLaunchSettings& settings) {
    TSettingsText text;
    // Invalid UTF-8 anywhere in the file makes its text empty, which changes
    // nothing: the tokens count only once the whole file is known to be good.
    TLaunchSettings found = settings;
    TOptionTokenReader tokens(found);
    for (auto piece = text.Next(); !piece.empty(); piece = text.Next()) {
        tokens.Feed(piece);
    }
    tokens.Finish();
    if (text.Valid()) {
        settings = std::move(found);
    }
}

TSettingsText::TSettingsText(size_t pieceSize) : bytes_(std::max<size_t>(pieceSize, 1), '\0') {
    TOpenedFile opened = OpenForReading(kSettingsFileName);
    file_ = std::move(opened.File);
    left_ = opened.Size;
}

std::u16string_view TSettingsText::Next() {
    joined_.clear();
    while (joined_.empty() && !finished_) {
        // Where a read stops short, the bytes that the file's size promised
        // come as zeros, which end the text.
        const auto want = static_cast<size_t>(std::min<std::uint64_t>(bytes_.size(), left_));
        size_t got = 0;
        if (want > 0 && !failed_) {
            try {
                got = platform::Read(file_, {bytes_.data(), want});
            } catch (const platform::TSystemError&) {
            }
            failed_ = got == 0;
        }
        if (got == 0) {
            std::fill_n(bytes_.data(), want, '\0');
            got = want;
        }
        left_ -= got;
        decoded_.clear();
        finished_ = got == 0 || !decoder_.Decode({bytes_.data(), got}, decoded_);
        if (finished_) {
            decoder_.Decode({}, decoded_, true);
        }
        lines_.Feed(decoded_, joined_);
    }
    return joined_;
}

} // namespace settings
