#include "data/files/KsmTextFile.h"

#include <QStringDecoder>
#include <algorithm>

// Windows-1252 in 0x80..0x9F; the undefined bytes keep their own code.
static constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

namespace {

// A line of Windows-1252 text as older Windows programs wrote it: no
// control byte but the tab, no byte the code page leaves undefined, and
// mostly plain letters, the accented ones among them. Random bytes are half
// above 127 and one in eight a control byte, so a line of them is hardly
// ever taken for such text. A line that holds whole UTF-8 sequences beside
// bytes that do not decode (`utf8` is its reading as UTF-8) is UTF-8 with
// damage, not Windows-1252, whose accented letters hardly ever stand before
// the signs and symbols that such a sequence would be made of.
bool LooksLikeWindows1252(QByteArrayView line, const QString& utf8) {
    if (std::any_of(utf8.begin(), utf8.end(), [](QChar c) { return c.unicode() >= 0x80 && c != QChar(0xFFFD); }))
        return false;
    qsizetype letters = 0, high = 0;
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
        if (b >= 0x80) {
            if (b < 0xA0 && kCp1252High[b - 0x80] < 0xA0) return false;  // undefined in the code page
            ++high;
        } else if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') {
            ++letters;
        }
    }
    return high <= letters;
}

void AppendWindows1252(QString& text, QByteArrayView bytes) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
}

} // namespace

QString KsmDecodeTextFile(const QByteArray& bytes) {
    // Stateless: a sequence left unfinished at the end is an error too, so a
    // Windows-1252 file whose last byte is a letter above 127 is read as such.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    AppendWindows1252(text, bytes);
    return text;
}

namespace {

// The lines of `bytes` one by one onto `text`.
void AppendLines(QString& text, QByteArrayView bytes) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        bool high = false;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            high = high || static_cast<unsigned char>(bytes[end]) >= 0x80;
            ++end;
        }
        const QByteArrayView line = bytes.sliced(start, end - start);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        // A line that is neither keeps U+FFFD where its bytes do not decode.
        if (high && utf8.hasError() && LooksLikeWindows1252(line, decoded)) AppendWindows1252(text, line);
        else text += decoded;
        for (; end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n'); ++end)
            text += QLatin1Char(bytes[end]);
        start = end;
    }
}

} // namespace

QString KsmDecodeTextLines(const QByteArray& bytes, const std::function<void(qsizetype done)>& progress) {
    // A piece at a time, each ending at a line break: most pieces of most
    // files are valid UTF-8 whole, and the caller hears how far it got.
    constexpr qsizetype kPiece = 1 << 20;
    QString text;
    // A piece is decoded where it goes: decoded apart and then copied, a
    // national register's file went twice through memory long out of the
    // processor's caches (and through fresh memory for each piece). No
    // piece takes more characters than bytes, and the room asked for a
    // piece beyond that is given back before the next.
    text.reserve(bytes.size() + 16);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + kPiece, bytes.size());
        while (end < bytes.size() && bytes[end - 1] != '\n') ++end;
        const QByteArrayView piece = QByteArrayView(bytes).sliced(start, end - start);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const qsizetype used = text.size();
        text.resize(used + utf8.requiredSpace(piece.size()));
        const QChar* decodedEnd = utf8.appendToBuffer(text.data() + used, piece);
        text.resize(decodedEnd - text.constData());
        if (utf8.hasError()) {
            text.resize(used);
            AppendLines(text, piece);
        }
        start = end;
        if (progress) progress(start);
    }
    return text;
}

QString KsmQuoteField(const QString& s, const QString& specials) {
    const bool plain = std::none_of(s.begin(), s.end(), [&](QChar c) {
        return specials.contains(c) || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    if (plain) return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The end of the line break at `i` (CR LF counts as one).
qsizetype AfterLineBreak(const QString& text, qsizetype i) {
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? i + 2 : i + 1;
}

// Reads the record that starts at `start` into `line` (or only finds its
// end, when `line` is null); returns where the next one starts, or -1 when a
// quote is never closed or is closed before other text of its field (the
// caller then takes the line as it stands).
qsizetype ReadRecord(const QString& text, qsizetype start, const QString& separators, KsmDelimitedLine* line,
                     int& lineBreaksInside) {
    QString field;
    bool quoted = false;
    bool fieldStart = true;
    lineBreaksInside = 0;
    qsizetype i = start;
    while (i < text.size()) {
        const QChar c = text[i];
        if (quoted) {
            if (c != QLatin1Char('"')) {
                if (IsLineBreak(c)) {
                    ++lineBreaksInside;
                    const qsizetype next = AfterLineBreak(text, i);
                    if (line) field += text.mid(i, next - i);
                    i = next;
                } else {
                    if (line) field += c;
                    ++i;
                }
            } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                if (line) field += c;
                i += 2;
            } else {
                quoted = false;
                ++i;
                // The closing quote ends the field.
                if (i < text.size() && !separators.contains(text[i]) && !IsLineBreak(text[i])) return -1;
            }
            continue;
        }
        if (IsLineBreak(c)) {
            if (line) {
                line->fields << field;
                line->raw = text.mid(start, i - start);
            }
            return AfterLineBreak(text, i);
        }
        const bool separator = separators.contains(c);
        if (line) line->endsWithSeparator = separator;
        if (separator) {
            if (line) line->fields << field;
            field.clear();
            fieldStart = true;
        } else if (c == QLatin1Char('"') && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else {
            // The plain characters up to the field's end are taken at once:
            // one at a time, a national register's file spent a sixth of
            // its import here.
            qsizetype end = i + 1;
            while (end < text.size() && !IsLineBreak(text[end]) && !separators.contains(text[end])) ++end;
            if (line) field += QStringView(text).sliced(i, end - i);
            fieldStart = false;
            i = end;
            continue;
        }
        ++i;
    }
    if (quoted) return -1;
    if (line) {
        line->fields << field;
        line->raw = text.mid(start);
    }
    return text.size();
}

// The end of the record at `start` and the line number after it: a record
// with a broken quote is its own line alone.
qsizetype RecordEnd(const QString& text, qsizetype start, const QString& separators, KsmDelimitedLine* line,
                    int& lineNo) {
    int inside = 0;
    const qsizetype next = ReadRecord(text, start, separators, line, inside);
    if (next >= 0) {
        lineNo += 1 + inside;
        return next;
    }
    // A broken quote would swallow the lines after it: the record is its
    // own line alone, and reading goes on with the next one.
    qsizetype end = start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    if (line) {
        *line = KsmDelimitedLine();
        line->raw = text.mid(start, end - start);
        line->fields << line->raw;
        line->brokenQuote = true;
    }
    ++lineNo;
    return end < text.size() ? AfterLineBreak(text, end) : end;
}

} // namespace

bool KsmDelimitedReader::Next(KsmDelimitedLine& line) {
    if (m_start >= m_text.size()) return false;
    line = KsmDelimitedLine();
    const int lineNo = m_lineNo;
    m_start = RecordEnd(m_text, m_start, m_separators, &line, m_lineNo);
    line.lineNo = lineNo;  // a broken quote's record is made anew
    return true;
}

void KsmDelimitedReader::ReadAt(qsizetype position, KsmDelimitedLine& line) const {
    line = KsmDelimitedLine();
    int lineNo = 0;
    RecordEnd(m_text, position, m_separators, &line, lineNo);
}

int KsmDelimitedReader::Count() const {
    int records = 0;
    int lineNo = m_lineNo;
    for (qsizetype start = m_start; start < m_text.size(); ++records)
        start = RecordEnd(m_text, start, m_separators, nullptr, lineNo);
    return records;
}

QList<KsmDelimitedLine> KsmSplitDelimited(const QString& text, const QString& separators) {
    QList<KsmDelimitedLine> lines;
    KsmDelimitedReader reader(text, separators);
    KsmDelimitedLine line;
    while (reader.Next(line)) lines << line;
    return lines;
}
