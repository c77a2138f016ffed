/*
 * Streams text to a sink with its line breaks turned into CR LF. A break is only noted when met
 * and sent once another line begins, so pieces must be fed in text order and Finish called last.
 * The state kept between calls lets a CR LF split over two pieces count as one break.
 */
#include "TextLines.h"

namespace launch {

namespace {

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

} // namespace

void TLineJoiner::BeginLine() {
    if (pendingBreak_) {
        sink_(u"\r\n");
        pendingBreak_ = false;
    }
    hasLines_ = true;
}

void TLineJoiner::Feed(std::u16string_view piece) {
    while (!ended_ && !piece.empty()) {
        const char16_t first = piece.front();
        if (first == u'\n' && afterCr_) {
            afterCr_ = false;
            piece.remove_prefix(1);
            continue;
        }
        afterCr_ = false;
        if (first == u'\0') {
            ended_ = true;
            return;
        }
        // A break begins a line too: the second LF of "a\n\nb" sends the CR LF owed for the first,
        // which keeps the empty line.
        BeginLine();
        if (first == u'\r' || first == u'\n') {
            pendingBreak_ = true;
            afterCr_ = first == u'\r';
            piece.remove_prefix(1);
            continue;
        }
        size_t end = 1;
        while (end < piece.size() && !IsLineEnd(piece[end])) {
            ++end;
        }
        sink_(piece.substr(0, end));
        piece.remove_prefix(end);
    }
}

void TLineJoiner::Finish(TFinalBreak finalBreak) {
    if (hasLines_ && finalBreak == TFinalBreak::With) {
        sink_(u"\r\n");
    }
}

std::u16string NormalizeLineBreaks(std::u16string_view text, TFinalBreak finalBreak) {
    std::u16string result;
    result.reserve(text.size() + 2);
    TLineJoiner lines([&](std::u16string_view piece) { result += piece; });
    lines.Feed(text);
    lines.Finish(finalBreak);
    return result;
}

} // namespace launch
