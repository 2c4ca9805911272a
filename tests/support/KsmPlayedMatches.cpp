/*
 * Plays whole darts matches through the match controller and two score grids without a window, so
 * that tests get matches stored by the program's own code. Register rows for the sides come first;
 * a match object then loads them, logs the match and ties the grids' events to the controller.
 * Each leg is fed visit by visit, and the event at its end stores it in the shared database, which
 * has to be open before anything here is called. The ready-made matches at the end are lists of
 * leg winners, worked out so that the last leg listed also ends the match.
 */
#include "support/KsmPlayedMatches.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSingleStats.h"
#include "support/KsmRegisterOnce.h"
#include "support/KsmSeeds.h"

#include <QDateTime>
#include <algorithm>

// ---- register rows ---------------------------------------------------------------------

namespace ksmtest {

namespace {

// Answers the id of the new row, which the callers hand on as the id of a side or an entry.
int insert(const QString& sql, const QVariantList& values) {
    KsmQuery q(SharedDb());
    q.run(sql, values);
    return static_cast<int>(q.lastInsertId());
}

// "Player1" .. "PlayerN" with the ids, missing ones 0.
void playerColumns(const QList<int>& players, int columns, QStringList& names, QVariantList& values) {
    for (int i = 0; i < columns; ++i) {
        names << QStringLiteral("Player%1").arg(i + 1);
        // 0 stands for an empty place, so a short list still fills its columns; players beyond the
        // last column are left out.
        values << (i < players.size() ? players[i] : 0);
    }
}

// Three columns give "?,?,?".
QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// The short name is the first three letters: "Coventry" gives "Cov".
int AddTeam(const QString& name) {
    return SeedTeam(SharedDb(), {.Name = name, .Shortname = name.left(3), .County = 0, .iDiv = 0});
}

int AddPlayer(const QString& first, const QString& last, int teamId, int playerType) {
    return SeedPlayer(SharedDb(), first, last, {.Team = teamId, .PlayerType = playerType, .Entry = 0});
}

int AddPair(int player1, int player2, const QString& displayName, int teamId) {
    // The pair's row holds the team's name beside its id, so the name is read from the register
    // here; a pair without a team (id 0) gets a null name.
    const QString team =
        teamId > 0 ? ScalarSql(SharedDb(), QStringLiteral("SELECT Name FROM Teams WHERE ID=?"), {teamId}).toString()
                   : QString();
    return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, "
                                 "Entry) VALUES (?, ?, 0, ?, ?, ?, 0)"),
                  {player1, player2, team, displayName, teamId});
}

int AddTeamEntry(const QString& displayName, const QList<int>& players, int playerType) {
    QStringList names;
    QVariantList values;
    playerColumns(players, 5, names, values);
    names << QStringLiteral("PlayerType") << QStringLiteral("TeamName") << QStringLiteral("Display");
    values << playerType << displayName << displayName;
    // The marks are counted from the finished list of names, so both lists have to grow together:
    // five players and three further columns make eight of each.
    return insert(QStringLiteral("INSERT INTO FourPersTeam (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')), placeholders(int(names.size()))),
                  values);
}

int AddCountyEntry(const QString& displayName, const QList<int>& players, int playerType) {
    QStringList names;
    QVariantList values;
    playerColumns(players, 13, names, values);
    names << QStringLiteral("PlayerType") << QStringLiteral("TeamName") << QStringLiteral("DisplayName")
          << QStringLiteral("Players") << QStringLiteral("Teamtype");
    // The Players column takes the true number of players, not the 13 columns filled; a side of
    // three stores 3 and ten zeros.
    values << playerType << displayName << displayName << int(players.size()) << 3;
    return insert(QStringLiteral("INSERT INTO CountyTeam (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')), placeholders(int(names.size()))),
                  values);
}

} // namespace ksmtest

// ---- the grids -------------------------------------------------------------------------------

// A grid whose darts question at a checkout is answered by the leg being played.
class KsmMatchPlay::Grid : public TScoreGridRules {
public:
    // Holds a reference, not a copy: PlayLeg sets the number of darts before each leg, and the
    // grid has to see the new value when it asks.
    explicit Grid(const int& checkoutDarts) : m_darts(checkoutDarts) {}

protected:
    // The answer is never below the least number of darts the grid allows: a leg that says 1 where
    // 2 are needed answers 2.
    int RunDartsDialog(int minDarts) override { return std::max(minDarts, m_darts); }

private:
    const int& m_darts;
};

// ---- a match played through the controller ------------------------------------------------------

KsmMatchPlay::KsmMatchPlay(const TSetupValues& Setup)
    : m_leftGrid(std::make_unique<Grid>(m_checkoutDarts)), m_rightGrid(std::make_unique<Grid>(m_checkoutDarts)),
      m_left(*m_leftGrid), m_right(*m_rightGrid) {
    // Each grid knows the other before the controller is built over the two.
    m_left.SetOpponentGrid(&m_right);
    m_right.SetOpponentGrid(&m_left);
    m_left.SidePos = ssLeft;
    m_right.SidePos = ssRight;
    m_match = std::make_unique<KsmMatchController>(m_left, m_right);
    m_match->ResetMatch();

    // The format, as the scoring window applies it.
    const auto type = static_cast<TGameType>(Setup.FGameType);
    for (TScoreGridRules* g : {&m_left, &m_right}) {
        g->SetGameFormat(Setup.FStartScore);
        g->GameType = type;
        g->MatchType = static_cast<TMatchType>(Setup.FMatchType);
        g->SetActive = IsSetPlayType(type);
        g->BestOfSets = Setup.FBestOfSets;
        g->BestOfLegs = Setup.FBestOfLegs;
        g->PlayerType = static_cast<TPlayerType>(Setup.FPlayerType);
    }
    m_left.StartedMatch = true;

    // The sides from the register.
    const TStartSides sides = LoadSetupSides(Setup, false);
    // Side 0 of the setup goes to the left grid and side 1 to the right, the same order in which
    // the teams are taken below.
    for (int i = 0; i < 2; ++i) {
        const TStartSide& s = sides.side[i];
        TScoreGridRules& g = i == 0 ? m_left : m_right;
        g.SetPlayerName(s.gridName);
        g.PlayerCountry = s.country;
        g.PlayerId = s.playerId;
        g.TeamId = s.teamId;
        g.PairPlayer1 = s.pairPlayer1;
        g.PairPlayer2 = s.pairPlayer2;
        g.TeamPlayer1 = s.teamPlayers[0];
        g.TeamPlayer2 = s.teamPlayers[1];
        g.TeamPlayer3 = s.teamPlayers[2];
        g.TeamPlayer4 = s.teamPlayers[3];
        g.TeamPlayer5 = s.teamPlayers[4];
    }
    m_match->LeftTeam = sides.team[0];
    m_match->RightTeam = sides.team[1];
    m_match->PlayOrder = sides.playOrder;
    m_match->LeftCountyTeam = sides.countyTeam[0];
    m_match->RightCountyTeam = sides.countyTeam[1];
    // A title given in the setup wins over the one made from the sides.
    m_match->MatchTitle = Setup.FTitle.isEmpty() ? sides.title : Setup.FTitle;
    m_orderTable = type == gtSixNations ? TKsmTeamOrder::SixNationsOrder : TKsmTeamOrder::TeamOfFourOrder;
    // Unless a test says otherwise, the first player of each team plays a deciding leg. The fields
    // can be changed between the making of the match and that leg, as playTeamOfFour does.
    if (m_match->LeftTeam && m_match->LeftTeam->FCount > 0) DecidingLeft = m_match->LeftTeam->GetPlayer(0)->FId;
    if (m_match->RightTeam && m_match->RightTeam->FCount > 0) DecidingRight = m_match->RightTeam->GetPlayer(0)->FId;

    const int id = AddMatchLog(m_match->MatchTitle, Setup.FMatchType, Setup.FStartScore,
                               QDateTime::currentDateTime(), Setup.FPlayerType, Setup.FGameType);
    // Both grids carry the id of the one log row. It is needed before the first leg, since storing
    // a leg and saving or loading the deciding players all go by this id.
    m_left.MatchId = m_right.MatchId = id;
    m_match->ThrowingSide = msLeft;
    BindMatch();
}

// Stands here because Grid is a complete type only in this file, after its definition above.
KsmMatchPlay::~KsmMatchPlay() = default;

// Gives the controller its ways to the statistics, the teams and the database, and leads each
// grid's events back to the controller. The lambdas hold this object's address, so it must stay
// where it is while the match lives.
void KsmMatchPlay::BindMatch() {
    KsmMatchController& m = *m_match;
    m.RecordVisit = [](TScoreGridRules& grid, int playerId, int score, int darts, bool adjust) {
        RecordVisitStats(grid, playerId, score, darts, 0, 0, 0, adjust);
        return true;
    };
    // Numbers count from 1 and the list from 0, so number 1 is GetPlayer(0). No team, or a number
    // outside it, answers 0.
    m.TeamPlayer = [this](int number, bool left) {
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
        if (!team || number < 1 || number > team->FCount) return 0;
        return team->GetPlayer(number - 1)->FId;
    };
    m.PlayOrderNumbers = [this] {
        const auto& order = m_match->PlayOrder;
        return order ? std::pair<int, int>{order->FPlayer1No, order->FPlayer2No} : std::pair<int, int>{0, 0};
    };
    // Read back from the match's log row, where DecidingLeg saved them, and not from the fields,
    // so the stored players are the ones that count.
    m.DecidingLegPlayers = [this] {
        TKsmTeamOrder order(SharedDb());
        order.LoadFromMatchLog(MatchId());
        return std::pair<int, int>{order.FPlayer1No, order.FPlayer2No};
    };
    for (TScoreGridRules* g : {&m_left, &m_right}) {
        // Taken by value into the handlers, since it differs for the two grids and is gone after
        // this turn of the loop.
        const int side = g == &m_left ? msLeft : msRight;
        g->OnScoreEntered = [this, side](TScoreGridRules&, int score) { m_match->ScoreEntered(side, score); };
        g->OnNoScore = [this](TScoreGridRules&) { m_match->NoScore(); };
        g->OnBeforeLegEnd = [this, side](TScoreGridRules&) { m_match->BeforeLegEnd(side); };
        // The three numbers left without a name are not needed: the record of the leg is built
        // from the darts, the checkout, the format, the date and the two backups.
        g->OnLegEnd = [this, side](TScoreGridRules&, int, int, int darts, int outshot, int format,
                                   const QDateTime& date, const TBackupRec& own, const TBackupRec& opp) {
            LegEnd(side, darts, outshot, format, date, own, opp);
        };
        g->OnSetEnd = [this](TScoreGridRules&, int, int) { m_match->RememberSetStart(); };
        g->OnChangeCountyplayer = [this](TScoreGridRules&, int setsPlayed) { NextCountyPlayers(setsPlayed); };
        g->OnTeamTieBreak = [this](TScoreGridRules&) { DecidingLeg(); };
    }
}

// The scoring window's leg end: the leg stored whole, then the players of
// the next team leg.
void KsmMatchPlay::LegEnd(int side, int darts, int outshot, int format, const QDateTime& date,
                          const TBackupRec& own, const TBackupRec& opp) {
    // The side passed in is the one whose grid reported the end of the leg.
    const TScoreGridRules& winner = side == msRight ? m_right : m_left;
    const bool teamLeg = winner.GameType == gtTeam || winner.GameType == gtSixNations;
    const TLegEndRecord leg = m_match->LegEndRecord(side, MatchId(), darts, outshot, format, date, own, opp);
    QVector<TLegStatsEntry> credited;
    try {
        StoreLegEnd(leg, m_left, m_right, &credited);
    } catch (const DbError& e) {
        ADD_FAILURE() << "leg " << own.FLegNum << " of match " << MatchId() << " was not stored: " << e.text().toStdString();
        // The mark tells the controller that the leg is not in the database. The return skips the
        // credits and the next play order, which belong to a stored leg alone.
        m_match->LegEndFailed = true;
        return;
    }
    // StoreLegEnd filled this list; the controller gets it only once the store has gone through.
    m_match->KeepLegCredits(credited);
    if (teamLeg) LoadLegPlayOrder();
}

void KsmMatchPlay::LoadLegPlayOrder() {
    // A leg number of 0 or less means there is no order to load, and the present one stays as it
    // is.
    const int leg = m_match->PlayOrderLeg();
    if (leg > 0 && m_match->PlayOrder) m_match->PlayOrder->LoadPlayOrder(leg, m_left.PlayerType, m_orderTable);
}

// The scoring window's change of county players after a game.
void KsmMatchPlay::NextCountyPlayers(int setsPlayed) {
    // The controller decides whether this game brings new players on; if not, both sides keep
    // theirs.
    if (!m_match->CountyPlayersChange(setsPlayed)) return;
    for (TScoreGridRules* g : {&m_left, &m_right}) {
        const std::shared_ptr<TKsmTeamData>& team = g == &m_left ? m_match->LeftCountyTeam : m_match->RightCountyTeam;
        // The number of sets played is also the list position of the next player: after one set it
        // is position 1, the second player. Past the end of the list the side gets an empty name
        // and the id 0.
        const TKsmPlayer* p = team && setsPlayed < team->FCount ? team->GetPlayer(setsPlayed) : nullptr;
        g->SetPlayerName(p ? p->FName : QString());
        g->PlayerId = p ? p->FId : 0;
    }
}

// The deciding leg of a team of four: its players are stored with the match
// and every visit goes to them.
void KsmMatchPlay::DecidingLeg() {
    // Saved first, while the grids still hold the ids of the players before the deciding leg; the
    // controller later asks for the pair from this stored row.
    SaveTieBreakPlayers(DecidingLeft, DecidingRight, MatchId(), m_left.PlayerId, m_right.PlayerId);
    // Crosswise: each grid has its own side's player as the first of the pair and the opponent's
    // as the second.
    m_left.PairPlayer1 = m_right.PairPlayer2 = DecidingLeft;
    m_right.PairPlayer1 = m_left.PairPlayer2 = DecidingRight;
    // With both numbers at 0 the order of the last team leg no longer names anyone for the visits
    // to come.
    if (m_match->PlayOrder) m_match->PlayOrder->FPlayer1No = m_match->PlayOrder->FPlayer2No = 0;
}

// Takes the next visit from the list of whichever side the controller says is to throw, until the
// leg number moves on. The lists have to fit the leg exactly: running out, a refused visit and
// visits left over each fail the test and answer false.
bool KsmMatchPlay::PlayLeg(const KsmLegVisits& Leg) {
    m_checkoutDarts = Leg.CheckoutDarts;
    // The number moves on inside EnterVisit, so the old one is kept to notice it; the messages add
    // 1 to it.
    const int legNum = m_left.LegNum;
    qsizetype next[2] = {0, 0};
    const QList<int>* visits[2] = {&Leg.Left, &Leg.Right};
    while (m_left.LegNum == legNum) {
        const int side = m_match->ThrowingSide == msRight ? 1 : 0;
        if (next[side] >= visits[side]->size()) {
            ADD_FAILURE() << (side ? "right" : "left") << " side has no visit left in leg " << legNum + 1;
            return false;
        }
        const int score = (*visits[side])[next[side]++];
        const KsmMatchController::TVisitResult r = m_match->EnterVisit(score);
        // The visit that ends a leg may come back as not accepted, so only a visit that did
        // neither counts as refused.
        if (!r.accepted && !r.legEnded) {
            ADD_FAILURE() << "visit " << score << " refused in leg " << legNum + 1;
            return false;
        }
    }
    if (next[0] != Leg.Left.size() || next[1] != Leg.Right.size()) {
        ADD_FAILURE() << "leg " << legNum + 1 << " ended before its last visit";
        return false;
    }
    return true;
}

bool KsmMatchPlay::PlayWonLeg(bool LeftWins, int WinnerVisits, int CheckoutDarts, int LoserScore) {
    // Who opens is asked at the time of the call, because it decides how many visits the loser
    // gets.
    return PlayLeg(WonLegVisits(m_left.GameFormat(), LeftWins, LeftOpens(), WinnerVisits, CheckoutDarts, LoserScore));
}

KsmLegVisits WonLegVisits(int StartScore, bool LeftWins, bool LeftOpens, int WinnerVisits, int CheckoutDarts,
                          int LoserScore) {
    KsmLegVisits leg;
    leg.CheckoutDarts = CheckoutDarts;
    QList<int>& winner = LeftWins ? leg.Left : leg.Right;
    QList<int>& loser = LeftWins ? leg.Right : leg.Left;
    const int before = WinnerVisits - 1;
    // Even scores that leave at least 40 for the checkout. From 501 in 5 visits: (501 - 40) / 4
    // gives 115, four of them make 460, and 41 is left. No visit goes above 180, so 3 visits make
    // 180, 180 and 141. A single visit would have to score the whole start score.
    const int score = before > 0 ? std::min(180, (StartScore - 40) / before) : 0;
    for (int i = 0; i < before; ++i) winner << score;
    winner << StartScore - before * score;
    // If the winner opened, the loser has thrown one visit less when the leg ends: 5 visits
    // against 4. If the loser opened, both have 5. PlayLeg relies on this count, as it allows no
    // visit to be left over.
    const int loserVisits = LeftWins == LeftOpens ? WinnerVisits - 1 : WinnerVisits;
    for (int i = 0; i < loserVisits; ++i) loser << LoserScore;
    return leg;
}

// ---- ready-made matches ----------------------------------------------------------------------

namespace {

TSetupValues setupOf(int matchType, int gameType, int legs, int sets, int side1, int side2, int playerType = 0) {
    TSetupValues s;
    s.FStartScore = 501;
    s.FMatchType = matchType;
    s.FGameType = gameType;
    s.FBestOfLegs = legs;
    s.FBestOfSets = sets;
    s.FPlayerType = playerType;
    s.FSide1Id = side1;
    s.FSide2Id = side2;
    return s;
}

// How one leg of a ready-made match goes: whether the left side wins it, in how many visits, and
// with how many darts in the last one.
struct Winner {
    bool left;
    int visits;
    int checkoutDarts = 3;
};

KsmPlayedMatch play(const TSetupValues& setup, const QList<Winner>& legs,
                    const std::function<void(KsmMatchPlay&)>& prepare = {}) {
    KsmMatchPlay m(setup);
    // Runs after the sides are loaded and before the first leg, so it can replace what the
    // constructor set, such as the deciding players.
    if (prepare) prepare(m);
    KsmPlayedMatch r;
    r.MatchId = m.MatchId();
    r.Title = m.Title();
    for (const Winner& w : legs) {
        // A leg that went wrong has already failed the test; the count holds only the legs played
        // to their end.
        if (!m.PlayWonLeg(w.left, w.visits, w.checkoutDarts)) break;
        ++r.Legs;
    }
    // The result is in sets where the format has them and in legs otherwise.
    const bool sets = IsSetPlayType(m.Left().GameType);
    r.LeftWon = sets ? m.Left().SetsWon : m.Left().LegsWon;
    r.RightWon = sets ? m.Right().SetsWon : m.Right().LegsWon;
    // Catches a list of legs too short for its format. The result is handed back all the same.
    EXPECT_TRUE(m.MatchOver()) << r.Title.toStdString();
    return r;
}

struct Singles {
    int ann, bob;
};

Singles addSinglesPlayers() {
    // Values in braces are worked out from left to right, so Ann and her team are entered before
    // Bob and his.
    return {ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"), ksmtest::AddTeam(QStringLiteral("Archers"))),
            ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"), ksmtest::AddTeam(QStringLiteral("Bakers")))};
}

// A team entry of `count` players "<first> <last> n"; a player an earlier
// match of the test entered is the same register row.
int addEntry(const QString& display, const QString& first, const QString& last, int count, int playerType,
             bool county = false) {
    QList<int> players;
    for (int i = 1; i <= count; ++i)
        players << ksmtest::RegisteredPlayer(first, QStringLiteral("%1 %2").arg(last).arg(i), 0, playerType);
    return county ? ksmtest::AddCountyEntry(display, players, playerType)
                  : ksmtest::AddTeamEntry(display, players, playerType);
}

} // namespace

KsmPlayedMatch PlaySinglesLegMatch() {
    const Singles p = addSinglesPlayers();
    // Best of three legs, won 2-1 by the left side; the first checkout takes two darts, the others
    // three.
    return play(setupOf(mtSingles, gtLegMatch, 3, 0, p.ann, p.bob), {{true, 5, 2}, {false, 6}, {true, 7}});
}

KsmPlayedMatch PlaySinglesSetMatch() {
    const Singles p = addSinglesPlayers();
    // Best of three sets of up to three legs: the first three legs give the left side a set by
    // 2-1, the next two give it the second by 2-0.
    return play(setupOf(mtSingles, gtSetMatch, 3, 3, p.ann, p.bob),
                {{true, 5}, {false, 6}, {true, 6}, {true, 5}, {true, 7}});
}

KsmPlayedMatch PlayLongNamesMatch() {
    const int left = ksmtest::AddPlayer(QStringLiteral("Zoë-Hélène"), QStringLiteral("Fairweather & Brontë-Smythe"),
                                        ksmtest::AddTeam(QStringLiteral("Ålesund & District Darts Club")));
    const int right = ksmtest::AddPlayer(QStringLiteral("François-Xavier"), QStringLiteral("Lindqvist-Ørsted & Søn"),
                                         ksmtest::AddTeam(QStringLiteral("Café & Bar Sint-Niklaas")));
    // Left wins 3-1 in a best of five; the names bring accents, hyphens and ampersands into
    // whatever shows or stores them.
    return play(setupOf(mtSingles, gtLegMatch, 5, 0, left, right), {{true, 4}, {false, 5}, {true, 4}, {true, 4}});
}

KsmPlayedMatch PlayPairsMatch() {
    const int coventry = ksmtest::AddTeam(QStringLiteral("Coventry"));
    const int fulham = ksmtest::AddTeam(QStringLiteral("Fulham"));
    const int left = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole"), coventry),
                                      ksmtest::AddPlayer(QStringLiteral("Dave"), QStringLiteral("Dunn"), coventry),
                                      QStringLiteral("Cole/Dunn"), coventry);
    const int right = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Eve"), QStringLiteral("Ellis"), fulham),
                                       ksmtest::AddPlayer(QStringLiteral("Fay"), QStringLiteral("Ford"), fulham),
                                       QStringLiteral("Ellis/Ford"), fulham);
    return play(setupOf(mtDoubles, gtLegMatch, 3, 0, left, right), {{true, 6}, {false, 5}, {true, 7}});
}

namespace {

// The team-of-four match of PlayTeamOfFourMatch between two entries.
KsmPlayedMatch playTeamOfFour(int left, int right) {
    QList<Winner> legs;
    // The left side wins the odd legs and the right side the even ones, so it stands 8-8 after 16
    // and the leg added below decides the match at 9-8.
    for (int leg = 1; leg <= 16; ++leg) legs << (leg % 2 == 1 ? Winner{true, 4} : Winner{false, 5});
    legs << Winner{true, 6};
    return play(setupOf(mtTeam, gtTeam, 17, 0, left, right), legs, [](KsmMatchPlay& m) {
        // The third player of the left team and the fourth of the right, unlike the default of the
        // first players, so a mix-up of the two would show.
        m.DecidingLeft = m.Controller().LeftTeam->GetPlayer(2)->FId;
        m.DecidingRight = m.Controller().RightTeam->GetPlayer(3)->FId;
    });
}

} // namespace

KsmPlayedMatch PlayTeamOfFourMatch() {
    const int lions = addEntry(QStringLiteral("Lions"), QStringLiteral("Leo"), QStringLiteral("Lamb"), 4, 0);
    const int tigers = addEntry(QStringLiteral("Tigers"), QStringLiteral("Tom"), QStringLiteral("Tate"), 4, 0);
    return playTeamOfFour(lions, tigers);
}

KsmPlayedMatch PlaySixNationsMatch(bool Women) {
    const int type = Women ? ptWomen : ptMen;
    const int perSide = Women ? 3 : 5;
    const QString who = Women ? QStringLiteral("Woman") : QStringLiteral("Man");
    const int england = addEntry(QStringLiteral("England"), QStringLiteral("Eng"), who, perSide, type);
    const int wales = addEntry(QStringLiteral("Wales"), QStringLiteral("Wal"), who, perSide, type);
    QList<Winner> legs;
    // The right side wins every third leg. Women play 9 legs, which end 6-3, and men 25, which end
    // 17-8.
    for (int leg = 1; leg <= (Women ? 9 : 25); ++leg) legs << (leg % 3 != 0 ? Winner{true, 4} : Winner{false, 5});
    return play(setupOf(mtTeam, gtSixNations, 0, 0, england, wales, type), legs);
}

KsmPlayedMatch PlayLongNamedSides(KsmLongSides kind) {
    const QString maximilian = QStringLiteral("Maximilian");
    const QString francois = QStringLiteral("François-Xavier");
    const QString habsburg = QStringLiteral("Schwarzenegger-Habsburg");
    const QString lindqvist = QStringLiteral("Lindqvist");
    switch (kind) {
    case KsmLongSides::Pairs: {
        const int leftClub = ksmtest::AddTeam(kLongClubLeft);
        const int rightClub = ksmtest::AddTeam(kLongClubRight);
        const int left = ksmtest::AddPair(ksmtest::AddPlayer(maximilian, habsburg, leftClub),
                                          ksmtest::AddPlayer(francois, lindqvist, leftClub),
                                          QStringLiteral("Schwarzenegger-Habsburg/Lindqvist"), leftClub);
        const int right = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Anne-Sophie"), habsburg, rightClub),
                                           ksmtest::AddPlayer(QStringLiteral("Jean-Baptiste"), lindqvist, rightClub),
                                           QStringLiteral("Schwarzenegger-Habsburg/Lindqvist"), rightClub);
        return play(setupOf(mtDoubles, gtLegMatch, 3, 0, left, right), {{true, 6}, {false, 5}, {true, 7}});
    }
    case KsmLongSides::TeamOfFour: {
        // Entered in a statement of its own, so the left side's rows come before the right side's.
        const int left = addEntry(kLongClubLeft, maximilian, habsburg, 4, 0);
        return playTeamOfFour(left, addEntry(kLongClubRight, francois, lindqvist, 4, 0));
    }
    case KsmLongSides::SuperLeague: {
        // The players of a club's entry belong to the club.
        const auto entry = [](const QString& club, const QString& first, const QString& last) {
            const int team = ksmtest::AddTeam(club);
            QList<int> players;
            for (int i = 1; i <= 3; ++i) players << ksmtest::AddPlayer(first, QStringLiteral("%1 %2").arg(last).arg(i), team);
            return ksmtest::AddCountyEntry(club, players);
        };
        const int left = entry(kLongClubLeft, maximilian, habsburg);
        const int right = entry(kLongClubRight, francois, lindqvist);
        // The legs make three sets: 2-0 to the left, 2-1 to the right and 2-1 to the left, so the
        // match ends 2-1 in sets.
        return play(setupOf(mtSingles, gtSuperLeague, 3, 3, left, right),
                    {{true, 5}, {true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}});
    }
    }
    return {};
}

KsmPlayedMatch PlayTieBreakLegMatch() {
    const int tia = ksmtest::AddPlayer(QStringLiteral("Tia"), QStringLiteral("Tate"));
    const int ugo = ksmtest::AddPlayer(QStringLiteral("Ugo"), QStringLiteral("Udall"));
    // Three legs would win a plain best of five, but with the tie-break set on both grids a lead
    // of one is not enough: the match goes through 3-2, 3-3 and 4-3 and ends at 5-3.
    return play(setupOf(mtSingles, gtLegMatch, 5, 0, tia, ugo),
                {{true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}, {true, 5}},
                [](KsmMatchPlay& m) { m.Left().TieBreak = m.Right().TieBreak = true; });
}

KsmPlayedMatch PlaySuperLeagueIndividualStats() {
    const int kent = addEntry(QStringLiteral("Kent"), QStringLiteral("Ken"), QStringLiteral("Kay"), 3, 0, true);
    const int essex = addEntry(QStringLiteral("Essex"), QStringLiteral("Ed"), QStringLiteral("East"), 3, 0, true);
    // One leg makes a set here. The third is played although the left side already has two, and
    // the match ends 2-1. The second leg is a long one of nine visits, which sets its figures
    // apart from the others.
    return play(setupOf(mtSingles, gtSuperLeague, 1, 3, kent, essex), {{true, 5}, {true, 9}, {false, 5}},
                [](KsmMatchPlay& m) { m.Left().PerSetStats = m.Right().PerSetStats = true; });
}

KsmPlayedMatch PlayCountyMatch() {
    const int kent = addEntry(QStringLiteral("Kent"), QStringLiteral("Ken"), QStringLiteral("Kay"), 3, 0, true);
    const int essex = addEntry(QStringLiteral("Essex"), QStringLiteral("Ed"), QStringLiteral("East"), 3, 0, true);
    // Three sets of 2-0, 1-2 and 2-1 seen from the left side, so each side wins at least one game.
    return play(setupOf(mtSingles, gtCounty, 3, 3, kent, essex),
                {{true, 5}, {true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}, {false, 5}, {true, 5}});
}
