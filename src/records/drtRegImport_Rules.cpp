/*
 * Turns a downloaded ranking page into rows of name and country, and gives the text rules for
 * importing them. RankingPages supplies the path and cell widths of a page; DecodeRankingResponse
 * makes text of the received bytes, DecodeHtmlEntities puts in the accented letters, and
 * ParseRankingPage scans the result line by line, cleaning each cell with CleanRankingText. The
 * names and countries can then go through SplitFullName and CountryShortName. Nothing is kept
 * between calls except constant tables and compiled patterns.
 */
#include "records/drtRegImport_Rules.h"

#include "data/base/drtUtils_Text.h"
#include "data/files/KsmTextFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <optional>

namespace {

// One replacement: the entity as it stands in the page, with "&" and ";", and the UTF-16 code of
// its letter. The table has no entity for "<", so decoding before the scan cannot add a false end
// to a cell.
struct Entity {
    const char* name;
    char16_t letter;
};

// The order matters: "&amp;" first, so that an escaped ampersand before an
// entity name still ends as the letter.
constexpr std::array<Entity, 70> kEntities{{
    {"&amp;", 0x26},    {"&acute;", 0xB4},  {"&Agrave;", 0xC0}, {"&Acirc;", 0xC2},  {"&Auml;", 0xC4},
    {"&AElig;", 0xC6},  {"&Egrave;", 0xC8}, {"&Ecirc;", 0xCA},  {"&Igrave;", 0xCC}, {"&Icirc;", 0xCE},
    {"&ETH;", 0xD0},    {"&Ograve;", 0xD2}, {"&Ocirc;", 0xD4},  {"&Ouml;", 0xD6},   {"&Oslash;", 0xD8},
    {"&Uacute;", 0xDA}, {"&Uuml;", 0xDC},   {"&agrave;", 0xE0}, {"&acirc;", 0xE2},  {"&auml;", 0xE4},
    {"&aelig;", 0xE6},  {"&egrave;", 0xE8}, {"&ecirc;", 0xEA},  {"&igrave;", 0xEC}, {"&icirc;", 0xEE},
    {"&eth;", 0xF0},    {"&ograve;", 0xF2}, {"&ocirc;", 0xF4},  {"&ouml;", 0xF6},   {"&oslash;", 0xF8},
    {"&uacute;", 0xFA}, {"&uuml;", 0xFC},   {"&thorn;", 0xFE},  {"&pound;", 0xA3},  {"&laquo;", 0xAB},
    {"&shy;", 0xAD},    {"&macr;", 0xAF},   {"&raquo;", 0xBB},  {"&middot;", 0xB7}, {"&iquest;", 0xBF},
    {"&Aacute;", 0xC1}, {"&Atilde;", 0xC3}, {"&Aring;", 0xC5},  {"&Ccedil;", 0xC7}, {"&Eacute;", 0xC9},
    {"&Euml;", 0xCB},   {"&Iacute;", 0xCD}, {"&Iuml;", 0xCF},   {"&Ntilde;", 0xD1}, {"&Oacute;", 0xD3},
    {"&Otilde;", 0xD5}, {"&Ugrave;", 0xD9}, {"&Ucirc;", 0xDB},  {"&Yacute;", 0xDD}, {"&szlig;", 0xDF},
    {"&aacute;", 0xE1}, {"&atilde;", 0xE3}, {"&aring;", 0xE5},  {"&ccedil;", 0xE7}, {"&eacute;", 0xE9},
    {"&euml;", 0xEB},   {"&iacute;", 0xED}, {"&iuml;", 0xEF},   {"&ntilde;", 0xF1}, {"&oacute;", 0xF3},
    {"&otilde;", 0xF5}, {"&ugrave;", 0xF9}, {"&ucirc;", 0xFB},  {"&yacute;", 0xFD}, {"&yuml;", 0xFF},
}};

const QString kNameMarker = QStringLiteral("COLOR=#800000>");

// The text after the marker up to the next "<" of a line that begins with
// the cell of `width`; nothing for any other line.
std::optional<QString> CellText(const QString& line, int width) {
    // The cell has to open the line; a leading blank already makes it another line.
    if (!line.startsWith(QStringLiteral("<TD WIDTH=%1").arg(width))) return std::nullopt;
    const qsizetype at = line.indexOf(kNameMarker);
    if (at < 0) return std::nullopt;
    const qsizetype from = at + kNameMarker.size();
    const qsizetype end = line.indexOf(QLatin1Char('<'), from);
    if (end < 0) return std::nullopt;
    // "COLOR=#800000>Wales<" gives "Wales". With nothing between the marker and "<" the result is
    // an empty text, which still counts as a cell, unlike nullopt.
    return line.mid(from, end - from);
}

// The character set a response's header or its page names; empty when none.
QByteArray DeclaredCharset(const QByteArray& head, const QByteArray& body) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_:.\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The header comes first, so its character set wins over the page's own. Only the first 4096
    // bytes of the page are searched. Latin-1 maps every byte to one character, so the search
    // works before the real character set is known.
    for (const QByteArray& part : {head, body.left(4096)}) {
        const QRegularExpressionMatch m = charset.match(QString::fromLatin1(part));
        if (m.hasMatch()) return m.captured(1).toLatin1();
    }
    return {};
}

} // namespace

const QList<TRankingPage>& RankingPages() {
    // Built at the first call and then kept, so callers may hold on to the reference.
    static const QList<TRankingPage> pages{
        {QStringLiteral("Download WDF rankings (men)"), QStringLiteral("wdf/WDF-RM.html"), 192, 287, 0},
        {QStringLiteral("Download BDO rankings (men)"), QStringLiteral("bdo/BDO2009-10-RM.html"), 192, 287, 0},
        {QStringLiteral("Download WDF ranking (women)"), QStringLiteral("wdf/WDF-RW.html"), 220, 259, 1},
        {QStringLiteral("Download BDO ranking (women)"), QStringLiteral("bdo/BDO2009-10-RW.html"), 220, 259, 1},
    };
    return pages;
}

QString RankingPagePath(int page) {
    // Checked first because operator[] must not be given an index outside the list. Page 2 gives
    // "/aa_darts/ranking_wdf/WDF-RW.html".
    if (page < 0 || page >= RankingPages().size()) return {};
    return QStringLiteral("/aa_darts/ranking_") + RankingPages()[page].PathSuffix;
}

QString DecodeHtmlEntities(const QString& text) {
    QString s = text;
    // Case has to count, since "&Eacute;" and "&eacute;" are different letters. Each pass runs
    // over the result of the one before, which is why the table's order shows in the outcome.
    for (const Entity& e : kEntities)
        s.replace(QLatin1String(e.name), QString(QChar(e.letter)), Qt::CaseSensitive);
    return s;
}

QString DecodeRankingResponse(const QByteArray& response) {
    QByteArray head;
    QByteArray body = response;
    // A response starts with its status line; a bare page does not.
    if (response.startsWith("HTTP/")) {
        // The headers end at the first blank line: four bytes to skip with CRLF, two with bare LF.
        // When neither is found, head stays empty and the whole response is treated as the page.
        qsizetype end = response.indexOf("\r\n\r\n");
        qsizetype skip = 4;
        if (end < 0) {
            end = response.indexOf("\n\n");
            skip = 2;
        }
        if (end >= 0) {
            head = response.left(end);
            body = response.mid(end + skip);
        }
    }
    const QByteArray charset = DeclaredCharset(head, body);
    if (!charset.isEmpty()) {
        // An unknown character set name makes the decoder invalid, and bytes that do not fit a
        // known one set its error flag. Both cases drop the declaration and fall through to the
        // general text decoding below.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(body);
            if (!decoder.hasError()) return text;
        }
    }
    return KsmDecodeTextFile(body);
}

QList<TRankingRow> ParseRankingPage(const QString& text, int nameWidth, int countryWidth) {
    // "\r\n" has to stand first, or each CRLF would split into two breaks with an empty line
    // between. The scan skips by line count and would then land on the wrong lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(breaks);
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QStringLiteral(">1<"), Qt::CaseInsensitive)) ++i;
    QList<TRankingRow> rows;
    if (i >= lines.size()) return rows;
    const QString firstRank = QStringLiteral("FACE=\"Arial\" COLOR=#800000>1<");
    bool nameFound = false;
    bool countryFound = false;
    QString name;
    // Stops before the last line because the rank step just below moves on by one and lines[i] is
    // read right after it.
    while (i < lines.size() - 1) {
        if (lines[i].contains(firstRank, Qt::CaseInsensitive)) ++i;
        if (!nameFound) {
            if (const auto n = CellText(lines[i], nameWidth)) {
                name = *n;
                nameFound = true;
                // Moves on so that the country is looked for on the very next line in the same
                // round. This step can pass the last line, hence the size test that follows.
                ++i;
            }
        }
        if (nameFound && i < lines.size()) {
            if (const auto c = CellText(lines[i], countryWidth)) {
                rows.append({CleanRankingText(name), CleanRankingText(*c)});
                countryFound = true;
                i += 3;
            }
        }
        // Until a country cell completes the row, the name found is kept over the lines between.
        if (nameFound && countryFound) nameFound = countryFound = false;
        ++i;
    }
    return rows;
}

QString CleanRankingText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Ordinary and no-break blanks are not control characters and pass unchanged; of the
        // control characters only the spacing ones leave a blank, so words parted by a tab stay
        // apart.
        if (c.category() != QChar::Other_Control) clean += c;
        else if (c.isSpace()) clean += QLatin1Char(' ');
    }
    return clean;
}

TSplitName SplitFullName(const QString& text) {
    TSplitName r;
    r.Name = text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        // Placeholders keep both parts filled; the text itself is still in Name.
        r.FirstName = QStringLiteral("Firstname");
        r.LastName = QStringLiteral("Lastname");
    } else {
        r.FirstName = text.left(blank);
        // Only the first blank splits: "One Two Three" gives "One" and "Two Three".
        r.LastName = text.mid(blank + 1);
    }
    return r;
}

QString CountryShortName(const QString& country) {
    QString s = country;
    // Removed before the cut, as "U.S.A." would otherwise end as "U.S".
    s.remove(QLatin1Char('.'));
    return s.left(3).toUpper();
}

bool MatchesImportFilter(const QString& text, const QString& mask) {
    QString m = mask;
    // "smi" becomes "smi*" and so finds texts that begin with it; an empty mask becomes "*" and
    // lets every row through. A mask with its own "*" is left alone, so "*son" asks for the
    // ending.
    if (!m.contains(QLatin1Char('*'))) m += QLatin1Char('*');
    // "*" and "?" are the only wildcards; everything else stands for itself.
    QString pattern;
    for (const QChar c : m) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // Anchored so that the mask has to cover the whole text and not just a part of it. The dot
    // option lets the wildcards match line breaks as well.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

QString ImportedPlayersText(const TImportedCounts& counts) {
    QString text = CountText(counts.Total(), QStringLiteral("player"), QStringLiteral("players")) +
                   QStringLiteral(" imported");
    // With only new players the total says it all. With Added 2 and Updated 3 the total is 5 and
    // both parts follow the colon.
    if (counts.Updated == 0) return text;
    const QString added = counts.Added == 0
                              ? QStringLiteral("no new player added")
                              : CountText(counts.Added, QStringLiteral("new player"), QStringLiteral("new players")) +
                                    QStringLiteral(" added");
    return text + QStringLiteral(": ") + added + QStringLiteral(", ") +
           CountText(counts.Updated, QStringLiteral("register player"), QStringLiteral("register players")) +
           QStringLiteral(" updated");
}
