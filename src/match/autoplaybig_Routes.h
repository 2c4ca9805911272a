#pragma once
// What the replay opponent says for each dart of a visit: the finishing
// routes for every checkout it can hit, and a scoring route for every visit
// score it can throw without finishing. Every route's darts add up to its
// score.

#include <QMap>
#include <QString>
#include <QVector>
#include <array>

using TDartTexts = std::array<QString, 3>;

// The text of a missed dart, and of one that fell out of the board.
extern const QString kNoScoreDart;
extern const QString kBounceOutDart;

// The three dart texts of a visit of `score` with `pointsLeft` left before it.
TDartTexts ReplayDartTexts(int score, int pointsLeft);

// One finishing route for each checkout of 41..170 that three darts can make.
const QMap<int, TDartTexts>& CheckoutRoutes();

// A scoring route: used for `score` while the points left are below
// `leftBelow` (0: for any points left, taken when no other row applies).
struct TScoringRoute {
    int score = 0;
    int leftBelow = 0;
    TDartTexts darts;
};
// The rows for 1..162, 165, 168, 170, 171, 174, 177 and 180, with a second
// row for 25, 30 and 99.
const QVector<TScoringRoute>& ScoringRoutes();

// The points of one dart text (0 for a miss or a bounce-out); -1 for a text
// that is no dart.
int DartTextValue(const QString& text);
// Whether the text is a double (or the bull): a dart that can finish.
bool IsFinishingDart(const QString& text);
