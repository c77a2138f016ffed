/*
 * Turns text with mixed line breaks into lines joined by CR LF. Feed holds each break back until
 * another line begins, and its flags outlive the call, so a CR LF may be split between two pieces.
 * Finish alone can write the final break.
 */
#include "TextLines.h"

namespace settings {

namespace {

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

} // namespace

void TLineJoiner::BeginLine(std::u16string& joined) {
    if (pendingBreak_) {
        joined += u"\r\n";
        pendingBreak_ = false;
    }
    hasLines_ = true;
}

void TLineJoiner::Feed(std::u16string_view piece, std::u16string& joined) {
    while (!ended_ && !piece.empty()) {
        const char16_t first = piece.front();
        if (first == u'\n' && afterCr_) {
            afterCr_ = false;
            piece.remove_prefix(1);
            continue;
        }
        afterCr_ = false;
        // This comes before BeginLine, so a break still pending is dropped: "a", CR, NUL gives
        // just "a".
        if (first == u'\0') {
            ended_ = true;
            return;
        }
        BeginLine(joined);
        // A break is itself a line's start: CR CR "b" gives CR LF CR LF "b", two empty lines
        // first.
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
        joined += piece.substr(0, end);
        piece.remove_prefix(end);
    }
}

void TLineJoiner::Finish(TFinalBreak finalBreak, std::u16string& joined) const {
    if (hasLines_ && finalBreak == TFinalBreak::With) {
        joined += u"\r\n";
    }
}

std::u16string NormalizeLineBreaks(std::u16string_view text, TFinalBreak finalBreak) {
    std::u16string result;
    result.reserve(text.size() + 2);
    TLineJoiner lines;
    lines.Feed(text, result);
    lines.Finish(finalBreak, result);
    return result;
}

} // namespace settings
