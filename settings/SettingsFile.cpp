#include "SettingsFile.h"

#include "OptionTokens.h"
#include "SafeFile.h"

#include <algorithm>

namespace settings {

void WriteSettingsFile(std::u16string_view line) {
    ReplaceWholeFile(kSettingsFileName, EncodeSettingsText(NormalizeLineBreaks(line)),
                     TMissingFile::Refuse);
}

void ReadSettingsFile(TLaunchSettings& settings) {
    // Invalid UTF-8 anywhere in the file makes its text empty, which changes
    // nothing: the tokens count only once the whole file is known to be good.
    TLaunchSettings found = settings;
    TOptionTokenReader tokens(found);
    if (ReadSettingsText(tokens)) {
        settings = std::move(found);
    }
}

namespace {

void Pass(std::u16string_view text, TTextSink& sink) {
    if (!text.empty()) {
        sink.Feed(text);
    }
}

} // namespace

bool ReadSettingsText(TTextSink& sink, size_t pieceSize) {
    const TOpenedFile opened = OpenForReading(kSettingsFileName);
    std::uint64_t left = opened.Size; // bytes the file's size still promises
    // No more room than the file needs: most are a line long.
    std::string bytes(static_cast<size_t>(std::max<std::uint64_t>(
                          std::min<std::uint64_t>(opened.Size, pieceSize), 1)),
                      '\0');
    TSettingsDecoder decoder;
    TLineJoiner lines;
    std::u16string decoded;
    std::u16string joined;
    bool failed = false;
    for (bool finished = false; !finished;) {
        // Where a read stops short, the bytes that the file's size promised
        // come as zeros, which end the text.
        const auto want = static_cast<size_t>(std::min<std::uint64_t>(bytes.size(), left));
        size_t got = 0;
        if (want > 0 && !failed) {
            platform::TResult<size_t> read = platform::Read(opened.File, {bytes.data(), want});
            got = read ? *read : 0;
            failed = got == 0;
        }
        if (got == 0) {
            std::fill_n(bytes.data(), want, '\0');
            got = want;
        }
        left -= got;
        finished = got == 0;
        // The bytes are decoded a part at a time, so that the text in hand
        // stays small however large the pieces read.
        for (std::string_view rest(bytes.data(), got); !finished && !rest.empty();) {
            const std::string_view part = rest.substr(0, kDecodePiece);
            rest.remove_prefix(part.size());
            decoded.clear();
            finished = !decoder.Decode(part, decoded);
            Pass(lines.Join(decoded, joined), sink);
        }
        if (finished) {
            decoded.clear();
            decoder.Decode({}, decoded, true);
            Pass(lines.Join(decoded, joined), sink);
        }
    }
    sink.Finish();
    return decoder.Valid();
}

} // namespace settings
