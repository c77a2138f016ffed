// Any bytes as launcher.cfg: decoding and reading must neither crash nor
// leave a NUL or a stray line break in the text, and reading the settings
// token by token must agree with the text's whole token list.

#include "OptionTokens.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchFolder("launcher-fuzz-read");
    {
        std::ofstream file("launcher.cfg", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::u16string text = launch::ReadSettingsText();
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pairedBreak =
            (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ||
            (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r');
        if (text[i] == u'\0' || ((text[i] == u'\r' || text[i] == u'\n') && !pairedBreak)) {
            throw std::logic_error("the text holds a NUL or a lone line break");
        }
    }
    // Tokens applied as they are cut come to the same as the whole list.
    launch::TLaunchSettings listed{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    for (const auto token : launch::SplitOptionTokens(text)) {
        launch::ApplyOptionToken(listed, token);
    }
    launch::TLaunchSettings streamed{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    launch::ReadSettingsFile(streamed);
    if (!(streamed == listed)) {
        throw std::logic_error("reading the file and applying its token list differ");
    }
    return 0;
}
