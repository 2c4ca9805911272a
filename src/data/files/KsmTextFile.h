#pragma once
// Text files the program reads and writes: UTF-8 written; when read, bytes
// that are not valid UTF-8 are taken as Windows-1252 (files of older Windows
// programs). Delimited lines (player and pair lists) quote a field only when
// it holds a separator, a double quote or a line break.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString KsmDecodeTextFile(const QByteArray& bytes);

// The same for a file read line by line (imports), each line on its own, so
// that neither a damaged line nor a file of mixed origin turns the reading
// of the others: a line that is valid UTF-8 is UTF-8; another is
// Windows-1252 when it reads as text of that code page (no control byte but
// the tab, no undefined byte, not more bytes above 127 than plain letters,
// no whole UTF-8 sequence beside the bytes that do not decode);
// a line that is neither keeps U+FFFD (KsmUndecodedChar) where its bytes do
// not decode, for the caller to refuse it. `progress`, when given, hears
// how many bytes are decoded, now and then.
QString KsmDecodeTextLines(const QByteArray& bytes, const std::function<void(qsizetype done)>& progress = {});
constexpr char16_t KsmUndecodedChar = 0xFFFD;

// `s` as it stands when it holds none of `specials` (nor a quote or a line
// break); else between double quotes with its quotes doubled.
QString KsmQuoteField(const QString& s, const QString& specials);

struct KsmDelimitedLine {
    QString raw;                      // the line as it stands in the file
    QStringList fields;               // always at least one field
    bool endsWithSeparator = false;   // the line's last character (outside quotes) is a separator
    int lineNo = 0;                   // the file's line (from 1) where the record begins
    // A quote of the line is never closed, or closed before the end of its
    // field: `fields` is the raw line alone and the record must not be read.
    bool brokenQuote = false;
};

// Splits text into lines at line breaks and into fields at any of
// `separators` outside double quotes; a quoted field may hold separators,
// doubled quotes and line breaks, and ends at its closing quote. A record
// with a broken quote is its own line alone (marked brokenQuote), and the
// lines after it are read as they stand.
QList<KsmDelimitedLine> KsmSplitDelimited(const QString& text, const QString& separators);

// The same records one at a time, for a file too large to hold all its
// records at once (a player file of a national register). `text` must
// outlive the reader.
class KsmDelimitedReader {
public:
    KsmDelimitedReader(const QString& text, const QString& separators) : m_text(text), m_separators(separators) {}
    // The next record into `line`; false after the last.
    bool Next(KsmDelimitedLine& line);
    // How many records the text holds, counted without reading their
    // fields; the reader's place does not move.
    int Count() const;
    // Where the record the next Next reads begins.
    qsizetype Position() const { return m_start; }
    // The record that begins at `position` (a Position() of this reader)
    // read again, as Next read it; the reader's place does not move.
    void ReadAt(qsizetype position, KsmDelimitedLine& line) const;

private:
    const QString& m_text;
    QString m_separators;
    qsizetype m_start = 0;
    int m_lineNo = 1;
};
