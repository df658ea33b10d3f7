// The LRC reader: lyric files in GBK, UTF-8 or UTF-16 with time and information tags, brackets that may
// not pair. Valid UTF-8 must come out of the decoder exactly as it went in.
#include "audio/LrcReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

// Valid UTF-8 by its own definition (RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF), written apart from the reader so that it checks the reader rather than repeats it.
bool isValidUtf8(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size;) {
        const uint8_t lead = data[i];
        size_t length = 0;
        uint32_t lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        uint32_t code = lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool hasNul(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = lumiset::fuzz::InputBytes(data, size);
    const lumiset::LyricText decoded = lumiset::DecodeLyricText(bytes);
    // Text with a NUL byte is refused whatever it is; any other valid UTF-8 is read unchanged, less the
    // byte-order mark in front.
    if (isValidUtf8(data, size) && !hasNul(data, size)) {
        const bool marked = bytes.startsWith("\xEF\xBB\xBF");
        if (!decoded.problem.isEmpty() || decoded.text.toUtf8() != (marked ? bytes.mid(3) : bytes))
            std::abort();
    }

    const lumiset::LyricTimeline timeline = lumiset::ParseLyrics(bytes);
    // Every timeline starts with the empty row that the start of a song finds.
    if (timeline.rows.isEmpty() || timeline.rows[0].tag != QLatin1String("00:00") ||
        lumiset::LookupLyric(timeline, QStringLiteral("00:00")) != QString())
        std::abort();
    for (const lumiset::LyricTimelineRow& row : timeline.rows)
        (void)lumiset::LookupLyric(timeline, row.tag.left(5));
    return 0;
}
