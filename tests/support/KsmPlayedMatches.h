#pragma once
// Stored matches for the tests of reports and records: register rows, and
// matches played visit by visit through the widget-free match controller
// and stored exactly as the scoring window stores them (every visit into
// SingleStats, every leg end through StoreLegEnd: SavedLegs, DartsOut, the
// players' leg figures and the match score in Matchlog).
//
// Every routine works on the shared connection; the test opens it and
// creates the competition tables first (KsmReportMatchTest does both).
//
// Two ways to play:
//   - the ready-made matches (PlaySinglesLegMatch() ... PlayCountyMatch()),
//     each documented with its sides, format and legs, so a test can state
//     what a report of it must show;
//   - KsmMatchPlay for a match of a test's own: a set-up, then legs given
//     as each side's visits (PlayLeg) or as "who wins in how many visits"
//     (PlayWonLeg).

#include "match/KsmMatchController.h"
#include "match/KsmSetupValues.h"
#include "match/ScGridRules.h"
#include "support/KsmCompetitionDbTest.h"

#include <QList>
#include <QString>
#include <memory>

class TKsmTeamData;

// ---- register rows ---------------------------------------------------------------------

namespace ksmtest {

// A team (table Teams); returns its id.
int AddTeam(const QString& name);
// A player "First Last" of player type PlayerType in team TeamId; returns its id.
int AddPlayer(const QString& first, const QString& last, int teamId = 0, int playerType = 0);
// A pair of two players with its display name, in team TeamId; returns its id.
int AddPair(int player1, int player2, const QString& displayName, int teamId = 0);
// A team entry (table FourPersTeam: team of four and nations teams) with
// team name and display name DisplayName, its players in order (a fifth is
// a reserve for a team of four); returns its id.
int AddTeamEntry(const QString& displayName, const QList<int>& players, int playerType = 0);
// A county-type entry (table CountyTeam) of display name DisplayName with
// its players in set order; returns its id.
int AddCountyEntry(const QString& displayName, const QList<int>& players, int playerType = 0);

} // namespace ksmtest

// ---- one leg ---------------------------------------------------------------------------

// Both sides' visits of one leg, each in the order thrown. The side that
// opens the leg is the controller's choice (as in the scoring window); the
// visits of each side are taken in turn until one of them checks out.
struct KsmLegVisits {
    QList<int> Left;
    QList<int> Right;
    int CheckoutDarts = 3;  // darts used in the checkout visit (1 to 3)
};

// ---- a match played through the controller ----------------------------------------------

class KsmMatchPlay {
public:
    // Loads the sides of Setup from the register as a new scoring window
    // does (LoadSetupSides), gives both grids the format, the left side
    // starting, and logs the match (Matchlog).
    explicit KsmMatchPlay(const TSetupValues& Setup);
    ~KsmMatchPlay();
    KsmMatchPlay(const KsmMatchPlay&) = delete;
    KsmMatchPlay& operator=(const KsmMatchPlay&) = delete;

    int MatchId() const { return m_left.MatchId; }
    QString Title() const { return m_match->MatchTitle; }
    bool MatchOver() const { return m_left.MatchOver || m_right.MatchOver; }
    // Whether the left side throws first in the leg about to start.
    bool LeftOpens() const { return m_match->ThrowingSide == msLeft; }
    TScoreGridRules& Left() { return m_left; }
    TScoreGridRules& Right() { return m_right; }
    KsmMatchController& Controller() { return *m_match; }

    // The players a team-of-four match sends into its deciding leg (left
    // and right player ids), chosen when the leg before it leaves the
    // score level; by default each team's first player.
    int DecidingLeft = 0;
    int DecidingRight = 0;

    // Plays one leg; false, with a test failure, when a side runs out of
    // visits, a visit is refused or the leg does not end with the last visit.
    bool PlayLeg(const KsmLegVisits& Leg);
    // A leg won by the left side (LeftWins) or the right with WinnerVisits
    // visits, the last a checkout of CheckoutDarts darts; the loser scores
    // LoserScore a visit. See WonLegVisits.
    bool PlayWonLeg(bool LeftWins, int WinnerVisits, int CheckoutDarts = 3, int LoserScore = 26);

private:
    void BindMatch();
    void LegEnd(int side, int darts, int outshot, int format, const QDateTime& date, const TBackupRec& own,
                const TBackupRec& opp);
    void LoadLegPlayOrder();
    void NextCountyPlayers(int setsPlayed);
    void DecidingLeg();

    class Grid;
    int m_checkoutDarts = 3;  // the answer of the grids' darts question
    std::unique_ptr<Grid> m_leftGrid, m_rightGrid;
    TScoreGridRules& m_left;
    TScoreGridRules& m_right;
    std::unique_ptr<KsmMatchController> m_match;
    int m_orderTable = 0;
};

// The visits of a leg of StartScore that the winner finishes in
// WinnerVisits visits (all but the last of the same score, at most 180;
// the checkout at least 40) while the loser scores LoserScore a visit; the
// loser throws as often as the winner when he opens the leg, else once less.
KsmLegVisits WonLegVisits(int StartScore, bool LeftWins, bool LeftOpens, int WinnerVisits, int CheckoutDarts = 3,
                          int LoserScore = 26);

// ---- ready-made matches ------------------------------------------------------------------

// What a ready-made match is.
struct KsmPlayedMatch {
    int MatchId = 0;
    QString Title;         // the match log's title
    int Legs = 0;          // legs stored
    int LeftWon = 0;       // legs (sets, games in county matches) won
    int RightWon = 0;
};

// Singles, leg match, 501, best of 3 legs: "Ann Archer" (team "Archers")
// against "Bob Baker" ("Bakers"). Leg 1 Ann in 5 visits (the checkout with
// 2 darts: 14 darts), leg 2 Bob in 6 visits (18 darts), leg 3 Ann in 7
// visits (21 darts). Ann wins 2-1.
KsmPlayedMatch PlaySinglesLegMatch();

// Singles, set match, 501, best of 3 sets of best of 3 legs, the same
// players: set 1 Ann, Bob, Ann (legs in 5, 6 and 6 visits), set 2 Ann,
// Ann (5 and 7 visits). Ann wins 2-0 in sets, 5 legs.
KsmPlayedMatch PlaySinglesSetMatch();

// Pairs, leg match, 501, best of 3 legs: the pair "Cole/Dunn" (Carl Cole
// and Dave Dunn, team "Coventry") against "Ellis/Ford" (Eve Ellis and Fay
// Ford, team "Fulham"). Leg 1 Cole/Dunn in 6 visits, leg 2 Ellis/Ford in 5,
// leg 3 Cole/Dunn in 7. 2-1.
KsmPlayedMatch PlayPairsMatch();

// Team of four, 501, best of 17 legs: "Lions" (Leo Lamb 1 to 4) against
// "Tigers" (Tom Tate 1 to 4). The first 16 legs go by the team play order,
// the left side winning the odd legs in 4 visits and the right side the
// even ones in 5 (8-8); the deciding leg 17 is played by the third Lion
// and the fourth Tiger (stored in TeamMatchLog) and the Lion wins it in 6
// visits. 9-8 to the Lions.
KsmPlayedMatch PlayTeamOfFourMatch();

// Six nations, 501, played to the end (no best-of: 25 legs for men, 9 for
// women), by the nations play order: "England" against "Wales", men with
// five players a side ("Eng Man 1".."5", "Wal Man 1".."5"), women with
// three ("Eng Woman 1".."3", "Wal Woman 1".."3"). The left side wins every
// leg whose number is not a multiple of 3, in 4 visits; the right side the
// others in 5 visits: men 17-8, women 6-3.
KsmPlayedMatch PlaySixNationsMatch(bool Women);

// County, 501, 3 games (sets) of best of 3 legs: "Kent" (Ken Kay 1 to 3)
// against "Essex" (Ed East 1 to 3), each game by the next pair of players.
// Game 1 Kent 2-0, game 2 Essex 2-1, game 3 Kent 2-1 (legs in 5 visits by
// the winner). Kent wins 2-1 in games, 8 legs.
KsmPlayedMatch PlayCountyMatch();

// Singles, leg match, 501, best of 5 legs, played under the tie-break (won
// by two clear legs): "Tia Tate" against "Ugo Udall", the legs won by Tia,
// Ugo, Tia, Ugo, Tia (3-2 goes on), Ugo, Tia, Tia in 5 visits: 5-3 in leg 8.
KsmPlayedMatch PlayTieBreakLegMatch();

// Super League, 501, 3 games of best of 1 leg, with "Individual stats in
// SL and County" on (both grids keep each game's figures only): "Kent"
// (Ken Kay 1 to 3) against "Essex" (Ed East 1 to 3). Game 1 Ken Kay 1 in
// 5 visits (four tons of 115, checkout 41), game 2 Ken Kay 2 in 9 visits
// (eight of 57, checkout 45: no ton), game 3 Ed East 3 in 5 visits of tons;
// every losing visit scores 26. Kent wins 2-1 in games, 3 legs.
KsmPlayedMatch PlaySuperLeagueIndividualStats();

// Singles, leg match, 501, best of 5 legs, between two players of long
// names with accents and "&": "Zoë-Hélène Fairweather & Brontë-Smythe"
// (team "Ålesund & District Darts Club") against "François-Xavier
// Lindqvist-Ørsted & Søn" ("Café & Bar Sint-Niklaas"). Legs 1, 3 and 4
// Zoë-Hélène in 4 visits (three of 153 and a checkout of 42: a leg average
// of 125.25), leg 2 François-Xavier in 5. 3-1.
KsmPlayedMatch PlayLongNamesMatch();

// Names as a club's register holds them, with accents, hyphens and "&":
// the tests of prints and boards that must show a long name whole, smaller
// or cut with "…", never over its neighbour.
inline const QString kLongClubLeft = QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club");
inline const QString kLongClubRight = QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter");

// The kinds of match PlayLongNamedSides plays.
enum class KsmLongSides { Pairs, TeamOfFour, SuperLeague };

// A match between sides of long names, as its kind:
//  - Pairs: leg match, 501, best of 3: "Maximilian Schwarzenegger-Habsburg"
//    and "François-Xavier Lindqvist" of kLongClubLeft against "Anne-Sophie
//    Schwarzenegger-Habsburg" and "Jean-Baptiste Lindqvist" of
//    kLongClubRight, the legs as in PlayPairsMatch (2-1).
//  - TeamOfFour: the entries kLongClubLeft ("Maximilian
//    Schwarzenegger-Habsburg 1" to 4) and kLongClubRight ("François-Xavier
//    Lindqvist 1" to 4), the legs as in PlayTeamOfFourMatch (9-8).
//  - SuperLeague: 3 games of best of 3 legs between the entries
//    kLongClubLeft and kLongClubRight of three players each, named as in
//    the team of four and of the club's team, the legs as in
//    PlayCountyMatch (2-1 in games).
KsmPlayedMatch PlayLongNamedSides(KsmLongSides kind);

// ---- the test base -------------------------------------------------------------------------

// A fresh competition database for tests of played matches and their reports.
class KsmReportMatchTest : public KsmCompetitionDbTest {};
