// The LRC lyric reader: one lyric file becomes the lyric timeline that the preview, the album player and
// the video production search once a tick, and the lookup they use.
//
// Text. A byte-order mark decides the encoding of a lyric file: UTF-8, UTF-16 little-endian or UTF-16
// big-endian (the mark is dropped). Without one, text that is valid UTF-8 is UTF-8, and only text that is
// not is read as GBK, the encoding the program's own files come in. Short GBK texts can happen to be
// valid UTF-8 too, but rarely (their pairs must also fall into UTF-8's narrow patterns), while reading
// UTF-8 as GBK garbles every accent, tone mark, Greek or Cyrillic letter. A file that is valid in none
// of these, or holds a NUL byte without a mark (UTF-16 without its mark), is no lyric text: reading
// the file refuses it; parsing its bytes replaces what cannot be decoded and never fails.
//
// Lines end at CR LF, LF or CR. A line whose last character is "]" is an information line ([ti:…],
// [offset:…], or a time tag with no text); every other line is a lyric line whose tags are taken from
// right to left: each "[" pairs with the nearest "]" after it, its tag is the text between them and its
// text runs from that "]" to the end of the line as it stands, after which the line is cut before the
// "[". A tag directly followed by the tag found before it shares that tag's text, so
// "[00:01.00][00:05.00]Hello" gives (00:05.00, Hello) then (00:01.00, Hello), and
// "[00:01.00]Hi[00:05.00]Yo" gives (00:05.00, Yo) then (00:01.00, Hi). A "[" with no "]" after it is
// text. Rows whose tag begins with "ti", "ar", "al" or "by" are moved to the information lines; the
// information lines whose second and third characters are one of those give the rows tag/text at the
// end ("[ti:Song]" gives ti / Song). Positions count characters, not bytes.
//
// The timeline is not sorted. Everything here is reentrant: parse and look up from any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumiset {

// Lyric files are a few kilobytes; the bound keeps a runaway file from being read whole.
constexpr qint64 kMaxLyricFileSize = 1024 * 1024;

struct LyricTimelineRow {
    QString tag; // "01:23.45", or "ti", "ar", "al", "by" for the information rows
    QString text;
    bool operator==(const LyricTimelineRow&) const = default;
};

struct LyricTimeline {
    // rows[0] is always {"00:00", ""}: at the start of a song the lyric line is emptied.
    QList<LyricTimelineRow> rows;
};

struct LyricText {
    QString text;    // decoded by the rule above; what its encoding cannot decode is replaced
    QString problem; // empty when the bytes are valid text; else why they are not, to follow a file name
};

// The text of a lyric file, decoded by the rule above.
LyricText DecodeLyricText(const QByteArray& fileBytes);

LyricTimeline ParseLyricText(const QString& text);
// ParseLyricText of the decoded bytes, even when they are not valid text.
LyricTimeline ParseLyrics(const QByteArray& fileBytes);

// Throws Error naming the file when it is missing, not a regular file, unreadable, larger than
// kMaxLyricFileSize or not valid text in any encoding of the rule above.
LyricTimeline ReadLyricFile(const QString& path);

// The text of the first row whose tag begins with `mmss` ("01:23"), letter case ignored; nullopt when
// none does (the lyric line then keeps what it shows). Only two-digit minutes and seconds are ever
// found, and the information rows never are.
std::optional<QString> LookupLyric(const LyricTimeline& timeline, const QString& mmss);

} // namespace lumiset
