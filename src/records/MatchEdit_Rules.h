#pragma once
// The match editor's rules without a window: the score file it reads and
// writes (header tags, leg lines, the header date), the legal visits and
// checkouts, the darts of a checkout, the spin steps of the best-of values
// and the file name proposed for a match.
//
// The editor grid itself (cells, recalculation, the checks at the end of an
// edit, legs added and removed) is TMatchEditModel in MatchEdit_Grid.h.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The score-file header as the editor reads it (the nine-tag layout).
struct TMdata {
    int BestOfLegs = 0;
    int BestOfSets = 0;
    QDateTime Date;
    int Competition = 0; // index into the competition names (GameTypeMatchNames)
    int LegsOrSets = 0;  // 0 legs, 1 sets
    int SideKind = 0;    // 0 singles, 1 pairs, 2 team
    int PlayerType = 0;
    int StartScore = 0;
    QString ThrowFirst; // "L" or "R"
};

// The characters after the n-th ">" of the line up to the next "<"; empty
// when the line has fewer.
QString GetTagValue(const QString& line, int n);

// A header date: the locale's short date with a four-digit year (or a
// two-digit one, read as 20yy) and, after a blank, its long time. Invalid
// when the text does not read.
QDateTime ParseScoreDate(const QString& text, const QLocale& locale = QLocale());

// Reads the header line; false with a message naming the date text when
// the date does not read. Numbers that are no numbers give 0, unmatched
// words index 0.
bool ParseScoreHeader(const QString& line, TMdata& data, QString& error);

// The lines after the header, each without its first two characters: the
// lines that began with "L," into `left`, all others into `right`.
void SplitLegLines(const QStringList& lines, QStringList& left, QStringList& right);

// One leg line: its visit scores (as written) followed, as the last item, by
// the darts of the leg (checkout darts + 3 x (visits - 1) with an "@", else
// 3 x visits).
QStringList ParseLegLine(const QString& line);

// A visit three darts can score: 0 to 180 but 163, 166, 169, 172, 173, 175,
// 176, 178 and 179.
bool IsLegalVisit(int score);
// A value that can be checked out: 2 to 158, 160, 161, 164, 167, 170.
bool IsLegalCheckout(int score);
// The fewest darts that finish a legal checkout (1 to 3).
int CheckoutMinDarts(int score);

// The game type a corrected match is stored again with: its legs or sets
// for singles, pairs and cricket, else its competition ("Team of 4" to
// "Premier League").
int EditGameType(int competition, int legsOrSets);

// The best-of spins step by 2 around 2 and 1: up from 1 gives 3, down from
// 3 gives 0.
int StepBestOf(int value, int steps);

// The score-file line of one side of a leg: "L," or "R,", each visit and
// ",", and for a side that won "@n darts" with n = darts mod 3 (3 for 0).
QString EditLegLine(const QString& side, const QStringList& visits, bool won, int darts);

// The file name proposed for a match: its title without blanks, "&" and
// ".", made safe as a file name in `folder`, with ".sce". The path lies
// inside `folder`.
QString ProposedScoreFileName(const QString& folder, const QString& title);
