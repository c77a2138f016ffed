#include "TextLines.h"

namespace launch {

std::u16string NormalizeLineBreaks(std::u16string_view text, TFinalBreak finalBreak) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string result;
    result.reserve(text.size() + 2);
    size_t start = 0;
    while (start < text.size()) {
        if (start > 0) {
            result += u"\r\n";
        }
        size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        result.append(text, start, end - start);
        start = end + 1;
        if (end < text.size() && text[end] == u'\r' && start < text.size() &&
            text[start] == u'\n') {
            ++start;
        }
    }
    if (!text.empty() && finalBreak == TFinalBreak::With) {
        result += u"\r\n";
    }
    return result;
}

} // namespace launch
