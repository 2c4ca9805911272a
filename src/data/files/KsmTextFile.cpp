#include "data/files/KsmTextFile.h"

#include <QStringDecoder>
#include <algorithm>

// Windows-1252 in 0x80..0x9F; the undefined bytes keep their own code.
static constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString KsmDecodeTextFile(const QByteArray& bytes) {
    // Stateless: a sequence left unfinished at the end is an error too, so a
    // Windows-1252 file whose last byte is a letter above 127 is read as such.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString KsmDecodeTextLines(const QByteArray& bytes) {
    QStringDecoder whole(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = whole.decode(bytes);
    if (!whole.hasError()) return text;
    // Count the lines of each kind; CR and LF are bytes of their own in
    // both encodings, so the lines are the same in either reading.
    qsizetype utf8Lines = 0, brokenLines = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        bool high = false;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            high = high || static_cast<unsigned char>(bytes[end]) >= 0x80;
            ++end;
        }
        if (high) {
            QStringDecoder line(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString decoded = line.decode(QByteArrayView(bytes.constData() + start, end - start));
            ++(line.hasError() ? brokenLines : utf8Lines);
        }
        start = end + 1;
    }
    if (utf8Lines == 0 || utf8Lines < brokenLines) return KsmDecodeTextFile(bytes);
    return text;  // the decoder put U+FFFD where bytes do not decode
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
            if (line) field += c;
            fieldStart = false;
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
