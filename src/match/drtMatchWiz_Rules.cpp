/*
 * Keeps the choices of a match set-up dialog consistent and copies them into the set-up values as
 * they change. A change of format runs one path: correct the indexes, apply the preset for legs,
 * sets, players and enabled controls, then rebuild the summary. The summary is described from the
 * set-up, so the preset has to be stored before it. List indexes and set-up fields hold much of
 * the same state twice, and a handler that changes one has to change the other. Choosing sides
 * comes last, since a new player or match type clears them.
 */
#include "match/drtMatchWiz_Rules.h"

#include "match/ScGridTypes.h"
#include "match/drtMatchStart.h"
#include "data/base/drtUtils_Text.h"

#include <algorithm>

namespace {
const QString kLeftSide = QStringLiteral("LEFT SIDE");
const QString kRightSide = QStringLiteral("RIGHT SIDE");
constexpr int kMinStart = 201;
constexpr int kMaxStart = 3001;
} // namespace

TMatchWizRules::TMatchWizRules(TSetupValues& setup) : m_setup(setup) {}

// ---- creation and the last-used values --------------------------------------------

void TMatchWizRules::Create() {
    // Keeps the reloads quiet until RestoreLastUsed has finished.
    FirstLoad = true;
    PlayerTypeIndex = 0;
    GameTypeIndex = 0;
    MatchTypeIndex = wmSingles;
    m_setup.FPlayerType = 0;
    m_setup.FGameType = 0;
    m_setup.FMatchType = 0;
    StartScore = 501;
    m_setup.FStartScore = 501;
    Legs = Sets = 0;
    TemplateIndex = 0;
    // The preset reads the player and match type indexes, so they are set above first.
    ApplyPreset(wmSingles);
    UpdateSummary();
    Reload(false);
    ClearBothSides();
}

// Replays the stored values through the same handlers as a user's choices, skipping those that
// already match. The order matters: the player type decides the preset's numbers, and the match
// type preset resets the game type, legs and sets, so those are restored after it.
void TMatchWizRules::RestoreLastUsed(const TLastUsedValues& stored) {
    if (stored.FPlayerType != PlayerTypeIndex && stored.FPlayerType >= 0 && stored.FPlayerType <= 5)
        PlayerTypeChanged(stored.FPlayerType);
    // A stored 100 becomes 201 here, so the comparisons below use a score the box can hold.
    const int start = std::clamp(stored.FStartFrom, kMinStart, kMaxStart);
    if (start != StartScore) StartScoreSpun(start);
    if (stored.FMatchType != MatchTypeIndex && stored.FMatchType >= wmSingles && stored.FMatchType <= wmCricket)
        MatchTypeChanged(stored.FMatchType);
    if (stored.FGameType != GameTypeIndex && (stored.FGameType == 0 || stored.FGameType == 1))
        GameTypeChanged(stored.FGameType);
    if (stored.FSets != Sets) SpinClicked(true, stored.FSets);
    if (stored.FLegs != Legs) SpinClicked(false, stored.FLegs);
    if (stored.FPlayers != PlayersIndex) PlayersChanged(stored.FPlayers);
    // This has to follow the match type, because the six-nations preset unticks the box.
    if (MatchTypeIndex == wmSixNations && stored.FPlayAll != PlayAllChecked) PlayAllClicked(stored.FPlayAll);
    // The pairs, team and six-nations presets put 501 into the box; the
    // stored start score is what was chosen last.
    if (StartScoreEnabled && start != StartScore) StartScoreSpun(start);
    FirstLoad = false;
}

TLastUsedValues TMatchWizRules::LastUsed() const {
    TLastUsedValues v;
    v.FPlayAll = PlayAllChecked;
    v.FMatchType = MatchTypeIndex;
    v.FPlayers = PlayersIndex;
    v.FPlayerType = PlayerTypeIndex;
    v.FLegs = Legs;
    v.FSets = Sets;
    v.FGameType = GameTypeIndex;
    v.FStartFrom = StartScore;
    return v;
}

// ---- handlers ----------------------------------------------------------------------

int TMatchWizRules::GameTypeOf(int matchTypeIndex, int gameTypeIndex) {
    // From teams of four to cricket the match type index is also the game type number, and the
    // choice between legs and sets is ignored.
    if (matchTypeIndex >= wmTeamOf4 && matchTypeIndex <= wmCricket) return matchTypeIndex;
    return gameTypeIndex == 1 ? gtSetMatch : gtLegMatch;
}

void TMatchWizRules::FormatChanged(int gameType) {
    m_setup.FPlayerType = PlayerTypeIndex;
    // The indexes are corrected before ApplyPreset reads them. Mixed players get pairs; a set
    // match stays one, while a special format such as county becomes a leg match.
    if (IsMixed(PlayerTypeIndex)) {
        MatchTypeIndex = wmPairs;
        if (gameType > gtSetMatch) {
            // The list shows what is played: a leg match.
            gameType = gtLegMatch;
            GameTypeIndex = 0;
        }
    }
    ApplyPreset(gameType);
    UpdateSummary();
}

void TMatchWizRules::PlayerTypeChanged(int index) {
    if (index < 0) return;
    PlayerTypeIndex = index;
    // The chosen sides belong to the previous category, so they go before the lists are reloaded
    // for the new one.
    ClearBothSides();
    FormatChanged(GameTypeOf(MatchTypeIndex, GameTypeIndex));
    Reload(true);
}

void TMatchWizRules::GameTypeChanged(int index) {
    if (index < 0) return;
    GameTypeIndex = index;
    FormatChanged(GameTypeOf(MatchTypeIndex, GameTypeIndex));
}

void TMatchWizRules::StartScoreSpun(int value) {
    StartScore = std::clamp(value, kMinStart, kMaxStart);
    m_setup.FStartScore = StartScore;
    UpdateSummary();
}

// Only the box goes to 501. The set-up keeps its own score, and PlayAgainstClosed takes the box
// back to it.
void TMatchWizRules::RecordedMatchesListed() { StartScore = 501; }

void TMatchWizRules::PlayAgainstClosed() { StartScore = m_setup.FStartScore; }

void TMatchWizRules::MatchTypeChanged(int index) {
    if (index < wmSingles || index > wmCricket) return;
    MatchTypeIndex = index;
    // Reset before ApplyPreset: with index 1 left over, choosing pairs would be taken for a set
    // match.
    GameTypeIndex = 0;
    PlayAllVisible = false;
    // Without this, a mixed category would make ApplyPreset turn the singles just chosen back into
    // pairs.
    if (index == wmSingles || index == wmPremier || index == wmCricket) ResetMixed();
    ApplyPreset(index);
    if (index == wmSixNations) {
        PlayAllCaption = QStringLiteral("Best of %1").arg(LegsText(Legs));
        PlayAllVisible = true;
    } else if (index == wmCelticCup && PlayerTypeIndex != 0 && PlayerTypeIndex != 1) {
        // Girls, type 3, were given 7 sets by the preset above and keep them although the type
        // becomes 0.
        PlayerTypeIndex = 0;  // the sets of the category chosen stay
        m_setup.FPlayerType = 0;
    }
    UpdateSummary();
    Reload(true);
    // A title made from the previous sides no longer fits, since the sides are cleared too.
    TitleChanged(QString());
    ClearBothSides();
}

void TMatchWizRules::PlayersChanged(int index) {
    if (index < 0 || index >= PlayersItems.size()) return;
    PlayersIndex = index;
    // A county option fixes both legs and games, so both are looked up by its position and not
    // read from the list's text.
    if (MatchTypeIndex == wmCounty) {
        Legs = CountyLegs(PlayerTypeIndex, index);
        Sets = CountyGames(PlayerTypeIndex, index);
    } else if (MatchTypeIndex == wmSuperLeague) {
        bool ok = false;
        // Here the entry is the number itself: "8" gives 8, and a text that is no number gives 3.
        const int n = PlayersItems[index].toInt(&ok);
        Sets = ok ? n : 3;
    }
    StoreSpins();
    UpdateSummary();
    // SideList passes Sets on for county and super league, so the lists depend on the number just
    // chosen.
    Reload(true);
}

void TMatchWizRules::SpinClicked(bool setsSpin, int value) {
    int& spin = setsSpin ? Sets : Legs;
    spin = setsSpin ? std::clamp(value, 0, 99) : std::clamp(value, LegsMin, LegsMax);
    // The new value is compared with the stored leg count only to tell the direction: 18 after 17
    // gives 33, 32 after 33 gives 17. A value equal to the stored one also gives 17.
    if (m_setup.FMatchType == mtTeam) {
        // Teams play best of 17 or best of 33.
        spin = spin > m_setup.FBestOfLegs ? 33 : 17;
    } else {
        // Best of 2 becomes 3 except in the premier league, whose lower limit is 2. A 1 becomes 0,
        // meaning unlimited, except in the super league.
        if (spin == 2 && m_setup.FGameType != gtPremier) spin = 3;
        if (spin == 1 && m_setup.FGameType != gtSuperLeague) spin = 0;
        if (setsSpin && Sets == 0) Legs = 5;
        // Game type index 1 needs a leg count, so 0 becomes 3. This is checked after a change of
        // sets as well.
        if (Legs == 0 && GameTypeIndex == 1) Legs = 3;
    }
    StoreSpins();
    UpdateSummary();
}

void TMatchWizRules::PlayAllClicked(bool checked) {
    PlayAllChecked = checked;
    // Ticked stores the leg count as a best-of match; unticked stores 0, which DescribeSetup words
    // as playing all legs.
    m_setup.FBestOfLegs = checked ? Legs : 0;
    m_setup.FBestOfSets = 0;
    UpdateSummary();
}

void TMatchWizRules::TemplateChanged(int index) {
    TemplateIndex = index;
    // Only the header changes; caption and tag stay, so choosing a template does not count as
    // picking a side.
    Sides[1].header = index > 0 ? QStringLiteral("COMPUTER OPPONENT") : kRightSide;
}

void TMatchWizRules::TitleChanged(const QString& text) {
    Title = text;
    m_setup.FTitle = text;
}

// ---- presets -----------------------------------------------------------------------

void TMatchWizRules::ApplyPreset(int value) {
    // Limits and switches are opened again before every preset, so that the premier league's 2..36
    // or the controls cricket disables do not outlive a change of format.
    LegsMin = 0;
    LegsMax = 99;
    TemplateEnabled = PlayAgainstEnabled = StartScoreEnabled = ResumeEnabled = true;
    GameTypeEnabled = value == 0 || value == 1;
    switch (value) {
    case wmTeamOf4: TeamOfFour(); break;
    case wmCounty: County(); break;
    // Returning here skips StoreSpins, which would store the 25 or 9 legs as a best-of count.
    case wmSixNations: SixNations(); return;  // all legs are played until the play-all box is used
    case wmSuperLeague: SuperLeague(); break;
    case wmCelticCup: CelticCup(); break;
    case wmPremier: Premier(); break;
    case wmCricket: Cricket(); break;
    default: {
        // The value 1 means pairs when it comes from the match type list and a set match when it
        // is a game type. GameTypeIndex tells them apart, as MatchTypeChanged has set it to 0.
        const int gameType = value == 1 && GameTypeIndex == 1 ? gtSetMatch : gtLegMatch;
        if (gameType == gtLegMatch) LegMatchStep();
        else SetMatchStep();
        const bool pairs = IsMixed(PlayerTypeIndex) || MatchTypeIndex == wmPairs;
        if (pairs) MatchTypeIndex = wmPairs;
        SinglesOrPairs(gameType, pairs);
        break;
    }
    }
    StoreSpins();
}

void TMatchWizRules::LegMatchStep() {
    Legs = Sets = 0;
    LegsEnabled = true;
    SetsEnabled = false;
    SetPlayers({IsMixed(PlayerTypeIndex) ? QStringLiteral("2") : QStringLiteral("1")}, 0, false);
    m_setup.FGameType = gtLegMatch;
}

void TMatchWizRules::SetMatchStep() {
    Legs = 5;
    Sets = 0;
    LegsEnabled = SetsEnabled = true;
    if (IsMixed(PlayerTypeIndex)) SetPlayers({QStringLiteral("2")}, 0, false);
    PlayersEnabled = false;
    m_setup.FGameType = gtSetMatch;
}

// Runs after LegMatchStep or SetMatchStep and has the last word on legs, sets, players and game
// type, so a default changed only in those steps would not show.
void TMatchWizRules::SinglesOrPairs(int gameType, bool pairs) {
    if (!pairs) ResetMixed();
    Legs = gameType == gtSetMatch ? 5 : 0;
    Sets = 0;
    LegsEnabled = true;
    SetsEnabled = gameType == gtSetMatch;
    SetPlayers({pairs ? QStringLiteral("2") : QStringLiteral("1")}, 0, false);
    SetStartScoreBox(501);
    m_setup.FMatchType = pairs ? mtDoubles : mtSingles;
    m_setup.FGameType = gameType;
}

void TMatchWizRules::TeamOfFour() {
    ResetMixed();
    // The smaller of the two counts SpinClicked allows for teams.
    Legs = 17;
    Sets = 0;
    LegsEnabled = true;
    SetsEnabled = false;
    GameTypeIndex = 0;
    SetPlayers({QStringLiteral("4")}, 0, false);
    SetStartScoreBox(501);
    m_setup.FMatchType = mtTeam;
    m_setup.FGameType = gtTeam;
}

void TMatchWizRules::County() {
    // A mixed category is replaced first, because legs, games and the number of options are all
    // looked up by player type.
    ResetMixed();
    Legs = CountyLegs(PlayerTypeIndex, 0);
    Sets = CountyGames(PlayerTypeIndex, 0);
    LegsEnabled = true;
    SetsEnabled = false;
    // With index 1, SpinClicked turns 0 legs into 3 instead of leaving them unlimited.
    GameTypeIndex = 1;
    // Men and women choose between two formats, boys and girls between three.
    QStringList games;
    for (int option = 0; option < (PlayerTypeIndex < 2 ? 2 : 3); ++option)
        games << QString::number(CountyGames(PlayerTypeIndex, option));
    SetPlayers(games, 0, games.size() > 1);
    m_setup.FMatchType = mtSingles;
    m_setup.FGameType = gtCounty;
}

void TMatchWizRules::SixNations() {
    ResetMixed();
    const bool even = PlayerTypeIndex % 2 == 0;
    // Five players a side meet in 25 legs, three in 9, matching the count DescribeSetup works out
    // for itself.
    Legs = even ? 25 : 9;
    Sets = 0;
    LegsEnabled = SetsEnabled = false;
    GameTypeIndex = 0;
    SetPlayers({even ? QStringLiteral("5") : QStringLiteral("3")}, 0, false);
    SetStartScoreBox(501);
    m_setup.FMatchType = mtTeam;
    m_setup.FGameType = gtSixNations;
    m_setup.FBestOfLegs = 0;
    m_setup.FBestOfSets = 0;
    m_setup.FTwelveLegs = false;
    PlayAllChecked = false;
    PlayAllCaption = QStringLiteral("Best of %1").arg(LegsText(Legs));
}

void TMatchWizRules::SuperLeague() {
    ResetMixed();
    Legs = 5;
    Sets = SuperLeaguePlayers[std::clamp(PlayerTypeIndex, 0, 3)];
    LegsEnabled = true;
    SetsEnabled = false;
    GameTypeIndex = 1;
    QStringList players;
    for (int n = 3; n <= 12; ++n) players << QString::number(n);
    // Preselects the entry for Sets, for example position 5 for 8 players. Sets must lie within
    // 3..12, as indexOf gives -1 for anything else.
    SetPlayers(players, static_cast<int>(players.indexOf(QString::number(Sets))), true);
    m_setup.FMatchType = mtSingles;
    m_setup.FGameType = gtSuperLeague;
}

void TMatchWizRules::CelticCup() {
    ResetMixed();
    Legs = 5;
    // Decided after ResetMixed, so a mixed category counts as type 0 and gets 13.
    Sets = PlayerTypeIndex % 2 == 0 ? 13 : 7;
    LegsEnabled = SetsEnabled = false;
    GameTypeIndex = 1;
    SetPlayers({QString::number(Sets)}, 0, false);
    m_setup.FMatchType = mtSingles;
    m_setup.FGameType = gtCelticCup;
}

void TMatchWizRules::Premier() {
    ResetMixed();
    Legs = 14;
    Sets = 0;
    // SpinClicked clamps to these limits, so a premier league match cannot become unlimited.
    LegsMin = 2;
    LegsMax = 36;
    LegsEnabled = true;
    SetsEnabled = false;
    GameTypeIndex = 0;
    SetPlayers({QStringLiteral("1")}, 0, false);
    m_setup.FMatchType = mtSingles;
    m_setup.FGameType = gtPremier;
}

void TMatchWizRules::Cricket() {
    ResetMixed();
    Legs = Sets = 0;
    LegsMax = 999;
    LegsEnabled = true;
    SetsEnabled = false;
    GameTypeIndex = 0;
    SetPlayers({QStringLiteral("1")}, 0, false);
    // Switched off only now, because ApplyPreset enables them all before it calls this.
    // RestoreLastUsed checks the start score switch and then leaves the score alone.
    StartScoreEnabled = false;
    TemplateIndex = 0;
    TemplateEnabled = PlayAgainstEnabled = ResumeEnabled = false;
    m_setup.FMatchType = mtSingles;
    m_setup.FGameType = kCricketGameType;
}

void TMatchWizRules::ResetMixed() {
    // Other categories pass through untouched, so presets can call this without losing the choice
    // of women, boys or girls.
    if (!IsMixed(PlayerTypeIndex)) return;
    PlayerTypeIndex = 0;
    m_setup.FPlayerType = 0;
}

void TMatchWizRules::SetPlayers(const QStringList& items, int index, bool enabled) {
    PlayersItems = items;
    PlayersIndex = index;
    PlayersEnabled = enabled;
}

void TMatchWizRules::SetStartScoreBox(int value) {
    // The set-up plays what the box shows.
    StartScore = value;
    m_setup.FStartScore = value;
}

void TMatchWizRules::StoreSpins() {
    m_setup.FBestOfLegs = Legs;
    m_setup.FBestOfSets = Sets;
    // Derived from Legs, so it goes stale if Legs changes without a call to this or
    // CheckCountyLegs.
    m_setup.FTwelveLegs = Legs == 12;
}

void TMatchWizRules::UpdateSummary() {
    // The match text comes from the set-up's type and not from MatchTypeIndex, which runs on to
    // cricket, past the three texts MatchTypeText knows.
    Summary = DescribeSetup(PlayerTypeText(PlayerTypeIndex), MatchTypeText(m_setup.FMatchType), m_setup, false);
}

void TMatchWizRules::Reload(bool complain) {
    // During the first load the lists are still reloaded, but the callback is told not to
    // complain. Without a callback nothing happens.
    if (OnReloadLists) OnReloadLists(complain && !FirstLoad);
}

// ---- sides ---------------------------------------------------------------------------

void TMatchWizRules::ClearBothSides() {
    Sides[0] = {QString(), kLeftSide, 0};
    Sides[1] = {QString(), kRightSide, 0};
    m_setup.FSide1Id = m_setup.FSide2Id = 0;
}

TWizSideList TMatchWizRules::SideList() const {
    TWizSideList l;
    // Mixed players are tested before the match type, as in PickKind and RegisterLaunch; a new
    // match type has to be considered in all three.
    if (IsMixed(PlayerTypeIndex)) {
        l.kind = TWizSideList::MixedPairs;
        return l;
    }
    const auto entries = [&l](int listKind, int players) {
        l.kind = TWizSideList::TeamEntries;
        l.listKind = listKind;
        l.players = players;
    };
    switch (MatchTypeIndex) {
    case wmTeamOf4: entries(0, 0); break;
    case wmCounty: entries(3, Sets); break;
    case wmSixNations: entries(1, 0); break;
    case wmSuperLeague: entries(4, Sets); break;
    case wmCelticCup: entries(2, 0); break;
    case wmPairs: entries(5, 0); break;
    default: break;
    }
    return l;
}

TWizPickKind TMatchWizRules::PickKind() const {
    if (IsMixed(PlayerTypeIndex)) return wpPair;
    switch (MatchTypeIndex) {
    case wmPairs: return wpPair;
    case wmTeamOf4:
    case wmSixNations: return wpTeamOfFour;
    case wmCounty:
    case wmCelticCup: return wpCountyTeam;
    case wmSuperLeague: return wpSuperLeague;
    default: return wpPlayer;
    }
}

QString TMatchWizRules::PickRefusal(int side, int id) const {
    // Id 0 stands for no side, so two empty sides do not count as the same team.
    if (id == 0 || id != Sides[side == 0 ? 1 : 0].tag) return QString();
    return MatchTypeIndex == wmSuperLeague ? QStringLiteral("Sorry, it's not allowed to have the same teams on both sides !")
                                           : QStringLiteral("Sorry, it's not allowed to have the same team on both sides !");
}

bool TMatchWizRules::PickSide(int side, int id, const QString& caption, const QString& header) {
    // The check comes before any change, so a refused pick leaves both sides, the set-up and the
    // title as they were.
    if (side < 0 || side > 1 || !PickRefusal(side, id).isEmpty()) return false;
    Sides[side] = {caption, header, id};
    (side == 0 ? m_setup.FSide1Id : m_setup.FSide2Id) = id;
    // Teams of four are named by their headers, the other formats by their captions. The title is
    // remade at each pick, so by captions it ends in " v " until the right side is chosen.
    const bool byHeaders = MatchTypeIndex == wmTeamOf4 || MatchTypeIndex == wmSixNations;
    TitleChanged(byHeaders ? SidesTitle(Sides[0].header, Sides[1].header)
                           : SidesTitle(Sides[0].caption, Sides[1].caption));
    return true;
}

void TMatchWizRules::ClearSide(int side) {
    if (side < 0 || side > 1) return;
    // The title is left alone here; the next successful pick replaces it.
    Sides[side] = {QString(), QStringLiteral("TEAM"), 0};
    (side == 0 ? m_setup.FSide1Id : m_setup.FSide2Id) = 0;
}

bool TMatchWizRules::StartEnabled() const {
    return BothSidesChosen() && Sides[0].tag != Sides[1].tag;
}

QString TMatchWizRules::CountyTypeMismatch() const {
    if (MatchTypeIndex != wmCounty || PlayerTypeIndex > 1) return QString();
    const QString& left = Sides[0].caption;
    const QString& right = Sides[1].caption;
    // The last two characters carry the team type: "North A" and "South B" differ in " A" and "
    // B". With a caption still empty there is nothing to compare.
    if (left.isEmpty() || right.isEmpty() || left.right(2) == right.right(2)) return QString();
    return QStringLiteral("Teams: ") + left + QLatin1Char('-') + right + QStringLiteral("\r\n") +
           QStringLiteral("Teams not same type !!") + QStringLiteral("\r\n") +
           QStringLiteral("If this is just a test, ignore this message.") + QStringLiteral("\r\n") +
           QStringLiteral("Normally it is A against A and B against B teams.");
}

QString TMatchWizRules::CheckCountyLegs(int division, int entryPlayerType, int matchNo) {
    QString message;
    if (division == 1 && entryPlayerType == 0 && matchNo == 0) {
        // Raises 5 to 7 but leaves 9 alone, without a message. In the other cases more than 5 legs
        // brings a warning, yet the count is kept.
        Legs = std::max(Legs, 7);
    } else if (Legs > 5) {
        message = QStringLiteral("The number of legs is set to higher than expected (best of %1 pr. set).").arg(Legs) +
                  QStringLiteral("\r\n") + QStringLiteral("Please check the match settings.");
    }
    m_setup.FBestOfLegs = Legs;
    m_setup.FTwelveLegs = Legs == 12;
    UpdateSummary();
    return message;
}

bool TMatchWizRules::PrintEnabled() const { return MatchTypeIndex == wmCounty || MatchTypeIndex == wmSixNations; }

TWizRegisterLaunch TMatchWizRules::RegisterLaunch() const {
    // The second value is Sets for county and super league and 0 for the rest.
    if (IsMixed(PlayerTypeIndex)) return {1, 0};
    switch (MatchTypeIndex) {
    case wmPairs: return {1, 0};
    case wmTeamOf4: return {3, 0};
    case wmCounty: return {6, Sets};
    case wmSixNations: return {4, 0};
    case wmSuperLeague: return {5, Sets};
    case wmCelticCup: return {7, 0};
    default: return {0, 0};
    }
}

QString TMatchWizRules::PairCaption(const QString& first1, const QString& last1, const QString& first2,
                                    const QString& last2) {
    const auto one = [](const QString& first, const QString& last) {
        // Anna West and Ben East become "A.West-B.East"; an empty first name leaves just the dot
        // before the last name.
        return first.left(1) + QLatin1Char('.') + last;
    };
    return one(first1, last1) + QLatin1Char('-') + one(first2, last2);
}
