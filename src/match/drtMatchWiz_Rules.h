#pragma once
// The rules of the match set-up wizard without its window: the state of every
// control that decides the format (category, start score, game type, players,
// legs and sets spins, match type, play-all box), the format presets, the two
// chosen sides and the title. Each handler keeps the set-up equal to the
// controls; the window shows this state after every handler and fills the
// side lists the rules ask for.

#include "match/KsmSetupValues.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The items of the wizard's match-type list.
enum TWizMatchType {
    wmSingles = 0,
    wmPairs = 1,
    wmTeamOf4 = 2,
    wmCounty = 3,
    wmSixNations = 4,
    wmSuperLeague = 5,
    wmCelticCup = 6,
    wmPremier = 7,
    wmCricket = 8
};

// What the two side lists hold.
struct TWizSideList {
    enum Kind {
        Players,      // players of the category
        MixedPairs,   // pairs of a mixed category, initials and last names
        TeamEntries,  // entries of a team table: listKind (TTeamListKind), players
    } kind = Players;
    int listKind = 0;
    int players = 0;
};

// How a picked side is read from the register.
enum TWizPickKind {
    wpPlayer,         // a player: caption his name, header his team
    wpPair,           // a pair: caption the players' initials, header the pair's name
    wpTeamOfFour,     // a team-of-four or six-nations entry: caption its team, header its name
    wpCountyTeam,     // a county or celtic-cup entry with players: caption its name, header its team
    wpSuperLeague,    // a super-league entry without players
};

// One side as its label shows it.
struct TWizSide {
    QString caption;
    QString header;
    int tag = 0;  // the side's id; 0 none
};

// What the player register is opened with from the wizard.
struct TWizRegisterLaunch {
    int listKind = 0;
    int count = 0;
};

class TMatchWizRules {
public:
    // The set-up the handlers keep equal to the controls.
    explicit TMatchWizRules(TSetupValues& setup);

    // The county formats by player type and option (games, best of legs).
    std::function<int(int playerType, int option)> CountyGames;
    std::function<int(int playerType, int option)> CountyLegs;
    // Both side lists are to be filled again; with `complain` an empty left
    // list is reported.
    std::function<void(bool complain)> OnReloadLists;

    // ---- the controls ------------------------------------------------------------
    int PlayerTypeIndex = 0;
    int StartScore = 501;
    bool StartScoreEnabled = true;
    int GameTypeIndex = 0;  // 0 "Legs", 1 "Sets"
    bool GameTypeEnabled = true;
    QStringList PlayersItems;
    int PlayersIndex = -1;
    bool PlayersEnabled = false;
    int Legs = 0;
    int LegsMin = 0;
    int LegsMax = 99;
    bool LegsEnabled = true;
    int Sets = 0;
    bool SetsEnabled = false;
    int MatchTypeIndex = wmSingles;
    bool PlayAllVisible = false;
    bool PlayAllChecked = false;
    QString PlayAllCaption;
    int TemplateIndex = 0;  // 0 "<choose template/level>"
    bool TemplateEnabled = true;
    bool PlayAgainstEnabled = true;
    bool ResumeEnabled = true;
    std::array<TWizSide, 2> Sides;
    QString Title;
    QString Summary;
    // True from creation until the last-used values are restored: list
    // reloads stay quiet.
    bool FirstLoad = true;
    // Super-league players of men, women, boys and girls.
    std::array<int, 4> SuperLeaguePlayers{7, 5, 7, 5};

    // ---- creation and the last-used values ---------------------------------------
    // Lists, defaults and the singles preset; both lists loaded quietly.
    void Create();
    // Each control that differs from the stored value is set and its change
    // handling run: category, start score, match type, game type, sets, legs,
    // players, and the play-all box in six nations. A preset that put 501
    // into the start score gives way to the stored one. The first load ends.
    void RestoreLastUsed(const TLastUsedValues& stored);
    // The values saved after a start.
    TLastUsedValues LastUsed() const;

    // ---- handlers ----------------------------------------------------------------
    void PlayerTypeChanged(int index);
    void StartScoreSpun(int value);
    void GameTypeChanged(int index);
    void MatchTypeChanged(int index);
    void PlayersChanged(int index);
    // Either arrow of either spin, with the value the spin moved to.
    void SpinClicked(bool setsSpin, int value);
    void PlayAllClicked(bool checked);
    void TemplateChanged(int index);
    void TitleChanged(const QString& text);
    // The recorded matches are listed: the start-score box shows 501 while
    // the set-up keeps the start score they were listed at, the one their
    // legs are played from.
    void RecordedMatchesListed();
    // The play-against panel is closed: the box shows the set-up's start
    // score again.
    void PlayAgainstClosed();

    // ---- sides -------------------------------------------------------------------
    TWizSideList SideList() const;
    TWizPickKind PickKind() const;
    // The message that refuses picking `id` for `side` (0 left, 1 right):
    // the other side already holds it. Empty when the pick is allowed.
    QString PickRefusal(int side, int id) const;
    // A pick the label shows and the set-up takes; then the title. A refused
    // pick changes nothing.
    bool PickSide(int side, int id, const QString& caption, const QString& header);
    // The label emptied with the header "TEAM", no id.
    void ClearSide(int side);
    // Both sides chosen and different.
    bool StartEnabled() const;
    bool BothSidesChosen() const { return Sides[0].tag != 0 && Sides[1].tag != 0; }
    // County only, for men and women: the error text when both sides are
    // chosen and their last two characters differ; empty otherwise.
    QString CountyTypeMismatch() const;
    // County, both sides chosen, after loading the entry just picked: a men's
    // first-division entry of match number 0 raises the legs to 7; otherwise
    // legs above 5 give the returned information text. The set-up takes the legs.
    QString CheckCountyLegs(int division, int entryPlayerType, int matchNo);

    // "Print order of play" for County and Six Nations.
    bool PrintEnabled() const;
    // "Print as scoresheet" is offered for County only.
    bool PrintAsScoresheetOffered() const { return MatchTypeIndex == wmCounty; }
    TWizRegisterLaunch RegisterLaunch() const;

    // The game type of a match-type item and a game-type item.
    static int GameTypeOf(int matchTypeIndex, int gameTypeIndex);
    static bool IsMixed(int playerType) { return playerType == 4 || playerType == 5; }
    // "J.Smith-A.Brown" of a pair's players.
    static QString PairCaption(const QString& first1, const QString& last1, const QString& first2,
                               const QString& last2);

private:
    void ApplyPreset(int value);
    void LegMatchStep();
    void SetMatchStep();
    void SinglesOrPairs(int gameType, bool pairs);
    void TeamOfFour();
    void County();
    void SixNations();
    void SuperLeague();
    void CelticCup();
    void Premier();
    void Cricket();
    void ResetMixed();
    void SetPlayers(const QStringList& items, int index, bool enabled);
    void SetStartScoreBox(int value);
    void StoreSpins();
    void ClearBothSides();
    void UpdateSummary();
    void Reload(bool complain);
    void FormatChanged(int gameType);

    TSetupValues& m_setup;
};
