/*
 * Builds the text of score files and parses it back. For writing, the header functions and
 * ScoreFileLegLine each give one line, and WriteScoreFile joins the lines into bytes. For reading,
 * ReadScoreFile decodes the file and ParseScoreFile skips the header and takes the leg lines in
 * pairs, with lineScores reading the numbers. The two header layouts share their first three and
 * last three tags and differ in those between. The parser stops at the first damaged line and
 * hands over its list only when every pair has passed.
 */
#include "data/files/drtScoreFile.h"

#include "data/base/drtUtils_Constants.h"
#include "data/base/drtUtils_Dates.h"
#include "data/files/KsmTextFile.h"
#include "match/ScGridText.h"
#include "platform/KsmDurable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// An index outside the list gives an empty text, so the header keeps its tag, with nothing in it,
// and the number of tags stays the same.
QString upperName(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names.at(index).toUpper() : QString();
}

// The locale's short date and long time; the date alone at midnight.
QString dateText(const QDateTime& when) {
    if (!when.isValid()) return {};
    if (when.time() == QTime(0, 0)) return ShortDateText(when.date());
    return ShortDateLongTimeText(when);
}

// No value may hold a tag bracket: the match editor finds the values by
// counting ">".
QString tagValue(QString s) {
    s.remove(QLatin1Char('<'));
    s.remove(QLatin1Char('>'));
    return s;
}

QString tag(const QString& name, const QString& value) {
    // Both texts go into one arg call, which fills the places in a single pass: a "%1" inside the
    // value is not taken for a place of its own.
    return QStringLiteral("<%1>%2</%1>").arg(name, tagValue(value));
}

QString headerStart(const TScoreFileHeader& h) {
    return tag(QStringLiteral("BOLEGS"), QString::number(h.BestOfLegs)) +
           tag(QStringLiteral("BOSETS"), QString::number(h.BestOfSets)) +
           tag(QStringLiteral("DATE"), dateText(h.Date));
}

QString headerEnd(const TScoreFileHeader& h) {
    return tag(QStringLiteral("PLAYERTYPE"), upperName(PlayerTypeNames, h.PlayerType)) +
           tag(QStringLiteral("STARTFROM"), QString::number(h.StartFrom)) +
           tag(QStringLiteral("THROWFIRST"), h.LeftStarted ? QStringLiteral("L") : QStringLiteral("R"));
}

// The visit items of one line (its "@" tail already cut); false with the
// offending item when one is not a whole number.
bool lineScores(const QString& body, QList<int>& scores, QString& bad) {
    QStringList items = body.split(QLatin1Char(','));
    // Written lines end with a comma, so "60,45," splits into "60", "45" and an empty item, which
    // is dropped here. Only that last one is: an empty item in the middle, as in "60,,45", fails
    // as no number. An empty body gives no scores and is accepted.
    if (!items.isEmpty() && items.last().trimmed().isEmpty()) items.removeLast();
    for (const QString& item : items) {
        bool ok = false;
        const int v = item.trimmed().toInt(&ok);
        if (!ok) {
            bad = item;
            return false;
        }
        scores << v;
    }
    return true;
}

} // namespace

QString ScoreFileHeaderA(const TScoreFileHeader& h) {
    return headerStart(h) + tag(QStringLiteral("GAMETYPE"), upperName(GameTypeNames, h.GameType)) +
           tag(QStringLiteral("MATCHTYPE"), upperName(GameTypeMatchNames, h.MatchType)) + headerEnd(h);
}

// Folds match type and game type into one index for GameTypeMatchNames. Match type 1 gives 1
// whatever the game type is; match type 2 gives 4 for game type 4 and otherwise 2. For other match
// types, game types 0 and 1 both give 0 and the rest pass through, so match type 0 with game type
// 3 gives 3.
int ScoreFileCompetition(int matchType, int gameType) {
    if (matchType == 1) return 1;
    if (matchType == 2) return gameType == 4 ? 4 : 2;
    return gameType == 0 || gameType == 1 ? 0 : gameType;
}

// The same tag means different things in the two layouts: GameTypeMatchNames fills MATCHTYPE in
// layout A but GAMETYPE here, and the match type moves to MATCHTYPEX with a list of its own.
QString ScoreFileHeaderB(const TScoreFileHeader& h) {
    return headerStart(h) +
           tag(QStringLiteral("GAMETYPE"),
               upperName(GameTypeMatchNames, ScoreFileCompetition(h.MatchType, h.GameType))) +
           tag(QStringLiteral("MATCHTYPE"), h.SetActive ? QStringLiteral("SETS") : QStringLiteral("LEGS")) +
           tag(QStringLiteral("MATCHTYPEX"), upperName(MatchTypeNames, h.MatchType)) + headerEnd(h);
}

QString ScoreFileLegLine(bool leftSide, const QString& gridText, bool won, int dartsUsed) {
    QString line = leftSide ? QStringLiteral("L,") : QStringLiteral("R,");
    for (const QString& score : GridTextScores(gridText, TGridEmptyCell::Skip))
        line += score + QLatin1Char(',');
    if (won) {
        // Visits before the last count three darts each, so the remainder is what the checkout
        // took: 14 darts give 2, while 15 give 0, which stands for a full visit of 3.
        const int lastVisit = dartsUsed % 3;
        line += QStringLiteral("@%1 darts").arg(lastVisit == 0 ? 3 : lastVisit);
    }
    return line;
}

bool ParseScoreFile(const QString& text, QList<TScoreFileLeg>& legs, QString& error) {
    // CR LF must come first in the pattern, or each such line end would count as two breaks with
    // an empty line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // The line break that ends the file leaves one empty item after it. It has to go before the
    // lines are counted, or a whole file would fail the test for pairs below.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 3) {
        error = QStringLiteral("The score file holds no legs: it needs a header line and two lines per leg.");
        return false;
    }
    // Every leg is two lines; a file cut short ends with the first of them.
    if ((lines.size() - 1) % 2 != 0) {
        // A header and five leg lines make 6 lines: 5 is odd, and 6 / 2 = 3 names the third leg as
        // the one cut short.
        error = QStringLiteral("Line %1 of the score file: the file ends inside leg %2, whose second line is "
                               "missing. Nothing was imported.")
                    .arg(lines.size())
                    .arg(lines.size() / 2);
        return false;
    }
    QList<TScoreFileLeg> read;
    const int legCount = static_cast<int>((lines.size() - 1) / 2);
    for (int leg = 0; leg < legCount; ++leg) {
        TScoreFileLeg l;
        bool haveLeft = false, haveRight = false;
        int winners = 0;
        for (int k = 0; k < 2; ++k) {
            const int lineNo = 1 + leg * 2 + k;  // 0-based
            QString line = lines.at(lineNo);
            // The mark is cut off before the scores are read, because "@2 darts" after the last
            // comma would otherwise be refused as an item that is no number.
            const qsizetype at = line.indexOf(QLatin1Char('@'));
            if (at >= 0) {
                const QString tail = line.mid(at + 1);
                const qsizetype end = tail.indexOf(QStringLiteral(" darts"));
                // The mark is written whole: one without " darts" was cut.
                if (end < 0) {
                    error = QStringLiteral("Line %1 of the score file: its checkout mark \"@%2\" is cut short. "
                                           "Nothing was imported.")
                                .arg(lineNo + 1)
                                .arg(tail);
                    return false;
                }
                bool ok = false;
                const int n = tail.left(end).trimmed().toInt(&ok);
                // A mark without a readable number still counts as a winner's mark; only its darts
                // become 0.
                l.CheckoutDarts = ok ? n : 0;
                line.truncate(at);
                ++winners;
            }
            // The prefix, not the position in the pair, picks the list, so the two lines may come
            // in either order. The two flags keep a second line of the same side from adding to a
            // list already filled.
            const bool left = line.startsWith(QStringLiteral("L,"));
            if (left ? haveLeft : haveRight) {
                error = QStringLiteral("Line %1 of the score file: leg %2 has two lines for the %3 side.")
                            .arg(lineNo + 1)
                            .arg(leg + 1)
                            .arg(left ? QStringLiteral("left") : QStringLiteral("right"));
                return false;
            }
            (left ? haveLeft : haveRight) = true;
            QString bad;
            if (!lineScores(line.mid(2), left ? l.Left : l.Right, bad)) {
                error = QStringLiteral("Line %1 of the score file: \"%2\" is not a score.").arg(lineNo + 1).arg(bad);
                return false;
            }
        }
        // Each stored leg has one winner, whose line carries the "@" mark:
        // the legs the marks count must be the legs the lines hold.
        if (winners != 1) {
            // The line reported is the second of the pair: 1 + 0 * 2 + 2 = 3 for the first leg.
            error = QStringLiteral("Line %1 of the score file: leg %2 has %3 winner's marks (\"@n darts\"); "
                                   "a complete leg has one. Nothing was imported.")
                        .arg(1 + leg * 2 + 2)
                        .arg(leg + 1)
                        .arg(winners == 0 ? QStringLiteral("no") : QString::number(winners));
            return false;
        }
        read << l;
    }
    legs = read;
    return true;
}

bool ReadScoreFile(const QString& fileName, QList<TScoreFileLeg>& legs, QString& error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the score file \"%1\". %2").arg(fileName, f.errorString());
        return false;
    }
    return ParseScoreFile(KsmDecodeTextFile(f.readAll()), legs, error);
}

bool WriteScoreFile(const QString& fileName, const QStringList& lines, QString& error) {
    // The whole content is joined first, so that it goes out in one WriteWholeFile call.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + QByteArrayLiteral("\r\n");
    QString why;
    if (!ksm::WriteWholeFile(fileName, bytes, &why)) {
        error = QStringLiteral("Cannot create file \"%1\": %2.").arg(fileName, why);
        return false;
    }
    return true;
}
