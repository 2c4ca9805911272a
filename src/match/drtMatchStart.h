#pragma once
// The rules of a match start, without windows or stores: the summary line of
// a set-up, the confirmation text, the format of a round-robin fixture, who
// starts, the title made from the sides, and what a side shows once loaded.

#include "match/KsmSetupValues.h"
#include "match/ScGridTypes.h"

#include <QDateTime>
#include <QString>
#include <array>

// Game type 8 of the wizard: cricket, scored in its own window.
constexpr int kCricketGameType = 8;

// The summary line of a set-up: the long form is the head ("Mens: Singles
// 501") and the tail (". Best of 5 legs. "); the short form is the tail
// without its ". " and "." ("Best of 5 legs").
QString DescribeSetup(const QString& playerTypeText, const QString& matchTypeText, const TSetupValues& setup,
                      bool shortForm);
// The wizard's texts of a player type (0..5) and of a match type (0..2);
// empty outside.
QString PlayerTypeText(int playerType);
QString MatchTypeText(int matchType);
// DescribeSetup with the wizard's texts of the set-up's own types.
QString DescribeSetup(const TSetupValues& setup, bool shortForm);

// "Is this correct ?" after the long summary, with "PLAYING AGINST THE
// COMPUTER" and a line break in front when a template is chosen or the
// match is played against a recorded one (start mode 5).
QString ConfirmationText(const TSetupValues& setup);
// Whether a start mode starts a match after the confirmation question
// (1 and 5); 6 resumes without a question; any other starts nothing.
bool StartModeAsks(int startMode);

// The leg file a play-against start writes: "yyyyMMddhhmm.mpl" of `when`
// (minutes after the hour) in `folder`.
QString ReplayLegsFileName(const QString& folder, const QDateTime& when);

// "Who starts the match ?": the side that starts for the answer (mrYes for
// "Left side"; anything else, a closed box too, lets the right side start).
int StartingSideOf(int answer);
// County matches offer "Right side" as the default answer.
bool RightSideIsDefault(int gameType);

// The title of a match from its sides' names when none was given.
QString SidesTitle(const QString& left, const QString& right);
// Leg matches with a leg count offer the tie-break button when the
// Settings\Tiebreaklegs switch is on.
bool OffersTieBreak(int gameType, int bestOfLegs, bool tieBreakSetting);
// The county counters show for men, women, boys and girls with Showlegs\ShowTL.
bool ShowsCountyCounters(int playerType, bool showSetting);

// The format of a round-robin fixture.
struct TFixtureFormat {
    TMatchType matchType = mtSingles;
    TGameType gameType = gtLegMatch;
};
// Kind 0 singles; 1, 2 and 3 pairs; 4 team. A set match when sets are
// given, else a leg match; singles of an even leg count without sets are
// premier league.
TFixtureFormat FixtureFormat(int kind, int bestOfLegs, int bestOfSets);
// Who starts a fixture: 0 ask, 1 the left side, any other the right side.
enum TFixtureStarter { fsAsk, fsLeft, fsRight };
TFixtureStarter FixtureStarter(int whoStarts);

// What one side of a new scoring window shows and carries, as its loader
// made it from the register.
struct TStartSide {
    QString caption;       // the player label's caption
    QString header;        // the player label's header
    bool labelAbove = false;  // pairs: the caption above its header
    int labelTag = 0;      // the side's id
    QString gridName;      // the grid's PlayerName
    QString country;       // the grid's PlayerCountry
    int playerId = 0;
    int teamId = 0;
    int pairPlayer1 = 0, pairPlayer2 = 0;
    std::array<int, 5> teamPlayers{};
    QString fullName;      // LeftFullName / RightFullName
    bool setsSoundName = false;
    QString soundName;     // only with setsSoundName
    QString titleName;     // this side's part of a made title
};
