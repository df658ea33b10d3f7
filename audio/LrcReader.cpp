#include "audio/LrcReader.h"

#include "core/Error.h"
#include "core/FileAccess.h"
#include "core/IniFile.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>
#include <array>

namespace lumiset {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");
const std::array<QLatin1StringView, 4> kInformationTags{QLatin1StringView("ti"), QLatin1StringView("ar"),
                                                        QLatin1StringView("al"), QLatin1StringView("by")};

// GBK by its byte structure: single bytes up to 0x80 (0x80 is the euro sign), and pairs of a lead byte
// 0x81..0xFE and a trail byte 0x40..0xFE other than 0x7F.
bool isValidGbk(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead <= 0x80) {
            ++i;
            continue;
        }
        if (lead == 0xFF || i + 1 == n)
            return false;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
        i += 2;
    }
    return true;
}

LyricText decodeUtf8(const QByteArray& bytes) {
    // The decoder's own dropping of a mark would take a second one, which is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    LyricText decoded{decoder.decode(bytes), QString()};
    if (decoder.hasError())
        decoded.problem = QStringLiteral("不是有效的 UTF-8 文本");
    return decoded;
}

LyricText decodeUtf16(const QByteArray& bytes, QSysInfo::Endian order) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = order == QSysInfo::LittleEndian ? QChar(qFromLittleEndian<quint16>(data + 2 * i))
                                                  : QChar(qFromBigEndian<quint16>(data + 2 * i));
    // An odd byte at the end is half a unit; a surrogate without its pair is half a character.
    if (bytes.size() % 2 != 0 || !text.isValidUtf16())
        return {text, QStringLiteral("不是有效的 UTF-16 文本")};
    return {text, QString()};
}

QStringList splitLines(const QString& text) {
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    QStringList lines = unified.split(u'\n');
    // A line end closes the last line; it does not open another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isInformationTag(QStringView tag) {
    for (const QLatin1StringView name : kInformationTags)
        if (tag.startsWith(name))
            return true;
    return false;
}

// Appends the tagged rows of one lyric line, right to left.
void takeTags(const QString& line, QList<LyricTimelineRow>& rows) {
    qsizetype end = line.size(); // the line as it stands: cut before every tag taken
    qsizetype close = -1;        // the nearest "]" after the current position, within the line
    qsizetype previousOpen = -1; // the "[" of the tag taken before, with its text
    QString previousText;
    for (qsizetype p = line.size() - 1; p >= 0; --p) {
        if (line[p] == u']') {
            close = p;
            continue;
        }
        if (line[p] != u'[' || close < 0)
            continue;
        const QString tag = line.mid(p + 1, close - p - 1);
        const QString text = close + 1 == previousOpen ? previousText : line.mid(close + 1, end - close - 1);
        rows.append({tag, text});
        end = p;
        close = -1;
        previousOpen = p;
        previousText = text;
    }
}

// An information line such as "[ti:Song]" gives the row ti / Song: the second and third characters
// are the tag, the fifth up to the one before the last the text. Other information lines give none.
std::optional<LyricTimelineRow> informationRow(const QString& line) {
    const QList<uint> chars = line.toUcs4(); // positions count characters, not UTF-16 units
    const auto slice = [&chars](qsizetype from, qsizetype count) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) + from, count);
    };
    if (chars.size() < 3)
        return std::nullopt;
    const QString tag = slice(1, 2);
    if (!isInformationTag(tag))
        return std::nullopt;
    const qsizetype textLength = chars.size() - 5;
    return LyricTimelineRow{tag, textLength > 0 ? slice(4, textLength) : QString()};
}

} // namespace

LyricText DecodeLyricText(const QByteArray& fileBytes) {
    if (fileBytes.startsWith(kUtf8Bom))
        return decodeUtf8(fileBytes.mid(kUtf8Bom.size()));
    if (fileBytes.startsWith(kUtf16LeBom))
        return decodeUtf16(fileBytes.mid(kUtf16LeBom.size()), QSysInfo::LittleEndian);
    if (fileBytes.startsWith(kUtf16BeBom))
        return decodeUtf16(fileBytes.mid(kUtf16BeBom.size()), QSysInfo::BigEndian);
    LyricText utf8 = decodeUtf8(fileBytes);
    if (fileBytes.contains('\0'))
        return {utf8.problem.isEmpty() ? utf8.text : DecodeGbk(fileBytes),
                QStringLiteral("含有空字符，不是 UTF-8 或 GBK 文本（UTF-16 文本须以字节顺序标记开头）")};
    if (utf8.problem.isEmpty())
        return utf8;
    if (isValidGbk(fileBytes))
        return {DecodeGbk(fileBytes), QString()};
    return {DecodeGbk(fileBytes), QStringLiteral("既不是 UTF-8 也不是 GBK 编码的文本")};
}

LyricTimeline ParseLyricText(const QString& text) {
    QStringList informationLines;
    QList<LyricTimelineRow> tagged;
    for (const QString& line : splitLines(text)) {
        if (line.endsWith(u']'))
            informationLines.append(line);
        else
            takeTags(line, tagged);
    }

    QList<LyricTimelineRow> timeRows;
    for (const QLatin1StringView name : kInformationTags)
        for (const LyricTimelineRow& row : tagged)
            if (row.tag.startsWith(name))
                informationLines.append(u'[' + row.tag + u']');
    for (const LyricTimelineRow& row : tagged)
        if (!isInformationTag(row.tag))
            timeRows.append(row);

    LyricTimeline timeline;
    timeline.rows.append({QStringLiteral("00:00"), QString()});
    timeline.rows.append(timeRows);
    for (const QString& line : informationLines)
        if (const std::optional<LyricTimelineRow> row = informationRow(line))
            timeline.rows.append(*row);
    return timeline;
}

LyricTimeline ParseLyrics(const QByteArray& fileBytes) {
    return ParseLyricText(DecodeLyricText(fileBytes).text);
}

LyricTimeline ReadLyricFile(const QString& path) {
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path, kMaxLyricFileSize);
    } catch (const Error& e) {
        throw Error(QStringLiteral("歌词文件无法读取: %1").arg(e.message()));
    }
    const LyricText decoded = DecodeLyricText(bytes);
    if (!decoded.problem.isEmpty())
        throw Error(
            QStringLiteral("歌词文件无法读取: %1 %2").arg(QDir::toNativeSeparators(path), decoded.problem));
    return ParseLyricText(decoded.text);
}

std::optional<QString> LookupLyric(const LyricTimeline& timeline, const QString& mmss) {
    if (mmss.isEmpty())
        return std::nullopt;
    for (const LyricTimelineRow& row : timeline.rows)
        if (row.tag.startsWith(mmss, Qt::CaseInsensitive))
            return row.text;
    return std::nullopt;
}

} // namespace lumiset
