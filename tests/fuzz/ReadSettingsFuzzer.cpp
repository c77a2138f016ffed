// Any bytes as launcher.cfg: decoding and reading must neither crash nor
// leave a NUL or a stray line break in the text; the file read must give
// the text of all its bytes decoded at once by the rules, and reading
// the settings token by token must agree with the reading rules applied to
// the text's whole token list. The byte 0x01 followed by another stands for
// a run of 33,000 of that one, so that tokens grow past what an edit box
// holds and what the reader keeps of a token.

#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "ShownSettings.h"
#include "WholeText.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchFolder("launcher-fuzz-read");
    std::string bytes;
    int runs = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && i + 1 < size && runs < 2) {
            bytes.append(33000, static_cast<char>(data[++i]));
            ++runs;
        } else {
            bytes += static_cast<char>(data[i]);
        }
    }
    std::ofstream("launcher.cfg", std::ios::binary | std::ios::trunc) << bytes;
    const std::u16string text = testing_support::DecodeWholeText(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pairedBreak =
            (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ||
            (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r');
        if (text[i] == u'\0' || ((text[i] == u'\r' || text[i] == u'\n') && !pairedBreak)) {
            throw std::logic_error("the text holds a NUL or a lone line break");
        }
    }
    if (testing_support::ReadSettingsText() != text) {
        throw std::logic_error("the file's text differs from its text by the rules");
    }
    // Tokens applied as they are cut come to the same as the whole list.
    settings::TLaunchSettings listed = testing_support::ShownAtStart();
    for (const auto token : testing_support::SplitOptionTokens(text)) {
        testing_support::ApplyTokenByTheRules(listed, token);
    }
    settings::TLaunchSettings streamed = testing_support::ShownAtStart();
    settings::ReadSettingsFile(streamed);
    if (!(streamed == listed)) {
        throw std::logic_error("reading the file and applying its token list differ");
    }
    return 0;
}
