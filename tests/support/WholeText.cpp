#include "WholeText.h"

#include <algorithm>

namespace testing_support {

std::u16string ReadSettingsText(size_t pieceSize) {
    settings::TSettingsText text(pieceSize);
    std::u16string whole;
    for (auto piece = text.Next(); !piece.empty(); piece = text.Next()) {
        whole += piece;
    }
    return text.Valid() ? whole : std::u16string();
}

std::u16string DecodeWholeText(std::string_view bytes) {
    settings::TSettingsDecoder decoder;
    std::u16string text;
    decoder.Decode(bytes, text);
    decoder.Decode({}, text, true);
    return decoder.Valid() ? settings::NormalizeLineBreaks(text, settings::TFinalBreak::Without)
                           : std::u16string();
}

std::vector<std::u16string_view> SplitOptionTokens(std::u16string_view text) {
    // The text is read as if one space followed it, which ends the last token.
    const size_t length = text.size() + 1;
    std::vector<std::u16string_view> tokens;
    tokens.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u' ')) + 1);
    size_t start = 0;
    while (length - start > 2) {
        const size_t space = std::min(text.find(u' ', start), text.size());
        tokens.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    return tokens;
}

} // namespace testing_support
