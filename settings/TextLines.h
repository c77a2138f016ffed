#pragma once

#include <string>
#include <string_view>

namespace settings {

enum class TFinalBreak { Without, With };

// Cuts a text into lines the way the settings file is written and read, as
// it arrives piece by piece, and gives its lines with CR LF between them:
// CR, LF and CR LF each end a line, a final break adds no empty line, and a
// NUL ends the text. An empty text has no lines at all.
class TLineJoiner {
  public:
    // Appends to `joined` what the piece adds to the lines.
    void Feed(std::u16string_view piece, std::u16string& joined);
    // With TFinalBreak::With the last line gets its CR LF too.
    void Finish(TFinalBreak finalBreak, std::u16string& joined) const;

  private:
    void BeginLine(std::u16string& joined);

    bool ended_ = false;        // a NUL came
    bool hasLines_ = false;     // at least one line began
    bool pendingBreak_ = false; // a line ended; CR LF follows if another does
    bool afterCr_ = false;      // an LF now completes a CR LF
};

// The whole text's lines joined by CR LF, and followed by it when asked.
std::u16string NormalizeLineBreaks(std::u16string_view text, TFinalBreak finalBreak);

} // namespace settings
