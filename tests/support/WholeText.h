#pragma once

// launcher.cfg read whole, for tests: the text the launcher's reader gives
// character by character, joined up; and, to hold it against, the reading rules
// written out once more, plainly and on their own, applied to all the bytes
// at once.

#include "OptionTokens.h"
#include "SettingsFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The whole text of launcher.cfg, its lines joined by CR LF (empty when it
// is not valid UTF-8 after its mark). Throws TLaunchError when it cannot be
// opened.
std::u16string ReadSettingsText();

// The token as the reader builds it, one character at a time.
settings::TOptionToken TokenOf(std::u16string_view text);

// The bytes of a settings file in UTF-16 LE, with its mark: any text.
std::string Utf16File(std::u16string_view text);

// The text of the file's bytes by the rules: UTF-16 LE or BE or strict
// UTF-8 after their byte-order marks (empty when the UTF-8 is not strict),
// else the ANSI code page; a NUL ends the text; lines joined by CR LF.
std::u16string DecodeWholeText(std::string_view bytes);

// The runs of text between single spaces, as views into the text, so the
// text must outlive them. Two spaces in a row give an empty token, and a
// last token of a single character is dropped ("a b" gives "a" alone).
std::vector<std::u16string_view> SplitOptionTokens(std::u16string_view text);
// Views into a temporary would dangle.
std::vector<std::u16string_view> SplitOptionTokens(std::u16string&& text) = delete;

// The longest value the window takes from a file: the standard limit of a
// Windows edit box.
inline constexpr size_t kEditBoxLimit = 32767;

// The nine tests of one token in their order, each text value then cut to
// the edit box's limit.
void ApplyTokenByTheRules(settings::TLaunchSettings& settings, std::u16string_view token);

} // namespace testing_support
