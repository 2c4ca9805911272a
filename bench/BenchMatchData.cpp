/*
 * Makes a large database of invented players, teams and matches once, keeps it beside the program
 * and hands out its path, its figures or a copy. MatchDataFile is the way in: it generates the
 * file when it is missing and reads the figures back once per process, and the two functions after
 * it rely on it. The Generator writes the register first, then plays the matches leg by leg with a
 * seeded random source and stores each leg, checkout and total as it arises. Names, team numbers
 * and pairs follow from the ids by fixed formulas that several methods repeat.
 */
#include "BenchMatchData.h"

#include "BenchEnv.h"

#include "data/db/drtDbTables.h"
#include "data/db/drtUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Raise when the generated rows or the program's read indexes change, so an
// old file is made again.
constexpr int kGeneratorVersion = 5;

// Men have the player ids 1 to Men and ladies the ids that follow, so with 1000 men the first lady
// is player 1001.
struct Sizes {
    int Men, Ladies, Teams, Matches;
};
// KSM_BENCH_SCALE=national: a national federation's register of 100,000
// players in 5,000 teams and ten times the club's matches (about 640 MB).
bool national() { return !g_smoke && qgetenv("KSM_BENCH_SCALE") == "national"; }
// The smoke sizes win over the environment variable, since national() is false while g_smoke is
// set.
Sizes sizes() {
    if (g_smoke) return Sizes{60, 12, 6, 150};
    return national() ? Sizes{91000, 9000, 5000, 107580} : Sizes{1000, 100, 50, 10758};
}

// The kinds of match, by share of the log.
enum class Kind { Legs, Sets, Premier, Ladies, Pairs, Team };
// The bounds are running sums: 80 in a hundred are Legs, 8 Sets, 2 Premier, 5 Ladies, 4 Pairs and
// 1 Team. A draw of 92 is past 90 and below 95, so Ladies.
Kind kindOf(std::mt19937& rnd) {
    const int r = static_cast<int>(rnd() % 100);
    if (r < 80) return Kind::Legs;
    if (r < 88) return Kind::Sets;
    if (r < 90) return Kind::Premier;
    if (r < 95) return Kind::Ladies;
    if (r < 99) return Kind::Pairs;
    return Kind::Team;
}

void exec(QSqlQuery& q) {
    if (!q.exec()) {
        std::fprintf(stderr, "match data: %s\n", qPrintable(q.lastError().text()));
        std::abort();
    }
}

// Values go to the question marks by position, so each list must follow the column order of its
// prepared statement.
void bindAll(QSqlQuery& q, const QVariantList& values) {
    for (const QVariant& v : values) q.addBindValue(v);
    exec(q);
}

// One side's visits of a leg and what they add up to.
struct LegSide {
    QString Grid;
    // Points and Left add up to 501 after every visit; Outshot stays 0 for the side that loses the
    // leg.
    int Points = 0, Darts = 0, Left = 501, Tons = 0, TonPlus = 0, Maxs = 0, Outshot = 0;
    bool Won = false;
};

// Out of a hundred visits about 2 score 180, 6 score 140 to 179, 15 score 100 to 139 and the other
// 77 score 20 to 99.
int visitScore(std::mt19937& rnd) {
    const int r = static_cast<int>(rnd() % 100);
    if (r < 2) return 180;
    if (r < 8) return 140 + static_cast<int>(rnd() % 40);
    if (r < 23) return 100 + static_cast<int>(rnd() % 40);
    return 20 + static_cast<int>(rnd() % 80);
}

// A leg of 501 between two sides, `first` throwing first; both sides'
// visits as the score grid stores them ("score;left;").
std::array<LegSide, 2> playLeg(std::mt19937& rnd, int first) {
    std::array<LegSide, 2> s;
    // The loop has no bound of its own: it ends when a side checks out, which the turn count below
    // makes certain.
    for (int turn = 0;; ++turn) {
        // With `first` 1, turn 0 belongs to side 1 and turn 1 to side 0.
        LegSide& me = s[static_cast<size_t>((first + turn) % 2)];
        int score = visitScore(rnd);
        // What three darts can finish on a double: 170 at most, without the totals below that have
        // no such finish, and 2 at least.
        const bool finishing = me.Left <= 170 && me.Left != 169 && me.Left != 168 && me.Left != 166 &&
                               me.Left != 165 && me.Left != 163 && me.Left != 162 && me.Left != 159 && me.Left > 1;
        int darts = 3;
        // A side that can finish does so in 35 of 100 visits, and without fail from turn 61 on,
        // which keeps a leg from dragging. The random number is drawn only when a finish is
        // possible.
        if (finishing && (rnd() % 100 < 35 || turn > 60)) {
            score = me.Left;
            darts = 1 + static_cast<int>(rnd() % 3);
            me.Won = true;
            me.Outshot = score;
        } else if (score >= me.Left - 1) {
            // A visit may not leave 1 or less: with 40 left, 38 counts and leaves 2, while 39 or
            // more scores nothing. The three darts are still counted, and Left stays at 2 or above
            // until the leg is won.
            score = 0;  // bust
        }
        me.Left -= score;
        me.Points += score;
        me.Darts += darts;
        // A visit falls in one class only, so a 180 is not a TonPlus as well. A checkout counts
        // too: 121 is also one of the Tons.
        if (score == 180) ++me.Maxs;
        else if (score >= 140) ++me.TonPlus;
        else if (score >= 100) ++me.Tons;
        // A first visit of 60 is written as "60;441;".
        me.Grid += QStringLiteral("%1;%2;").arg(score).arg(me.Left);
        if (me.Won) return s;
    }
}

// The running figures of one side of a match.
struct SideTotals {
    int Id = 0;        // the competitor of the leg rows (player, pair or team entry)
    QString Name, Team;
    int TeamId = 0;
    // LegsWon runs over the whole match, SetLegs over the current set only; playMatch puts it back
    // to 0 for both sides when a set is won.
    int Points = 0, Darts = 0, Legs = 0, LegsWon = 0, Sets = 0, SetLegs = 0;
    int Tons = 0, TonPlus = 0, Maxs = 0, BestShot = 0, Throws = 0;
};

// One player's figures of a team match: the legs he threw.
struct PlayerTotals {
    int Points = 0, Darts = 0, Legs = 0, LegsWon = 0, Tons = 0, TonPlus = 0, Maxs = 0, BestShot = 0;
};

// A team-of-four match: the games of the play order, then a deciding leg at
// eight all.
constexpr int kTeamGames = 16;
// Nine legs are more than half of seventeen: a match can end before the sixteen games are played,
// and at eight all the next leg decides it.
constexpr int kTeamFirstTo = 9;

// Used for one Run on a database that already has its tables, since the constructor prepares its
// statements against them. The seed is fixed, so the same sizes give the same rows; a draw added,
// dropped or moved changes everything generated after it and calls for a new kGeneratorVersion.
class Generator {
public:
    explicit Generator(const QSqlDatabase& db)
        : m_db(db), m_rnd(20260101), m_match(db), m_leg(db), m_stats(db), m_out(db), m_hits(db), m_deciding(db) {
        m_match.prepare(QStringLiteral("INSERT INTO Matchlog (ID, Title, TheDate, Matchtype, LegFormat, PlayerType, "
                                       "GameType, LegSetL, LegsetR) VALUES (?,?,?,?,501,?,?,?,?)"));
        // FTonColor, FGameFormat, FLegStartPoints and FSaveStats are literals in the VALUES;
        // playMatch binds the other columns in this order.
        m_leg.prepare(QStringLiteral(
            "INSERT INTO SavedLegs (FRowCount, FTonColor, FPlayerName, FPlayerNameLen, FCountry, FCountryLen, "
            "GridText, GridTextLen, FPlayerId, FIsSetActive, FBestOfLegs, FBestOfSets, FTotalPoints, FTotalDarts, "
            "FLegsWon, FSetsWon, FDartsUsed, FTotalInLeg, FGameFormat, FGameType, FMatchType, FLegStartPoints, "
            "FCurrentPos, FPointsLeft, FHighestOutshot, FBestLeg, FTonPlus, FMaximums, FTons, FGameShot, FSaveStats, "
            "FSide, FScoreside, FMatchId, FLegNum, FStartedMatch, FTeamId) "
            "VALUES (?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,501,?,?,501,?,?,?,?,?,?,?,?,1,?,?,?,?,?,?)"));
        m_stats.prepare(QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, PlayerType, Points, Deror, "
                                       "LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot, MatchType) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
        m_out.prepare(QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, "
                                     "MatchId, MatchType, LegNum) VALUES (?,?,?,?,501,?,?,?,?)"));
        m_hits.prepare(QStringLiteral("INSERT INTO Hits (MatchId, PlayerId, ThrowsOnDouble, Hits, Legnum) "
                                      "VALUES (?,?,?,?,1)"));
        // The deciding leg is stored as match number 17, the one after the games of the play
        // order.
        m_deciding.prepare(QStringLiteral("INSERT INTO TeamMatchLog (MatchId, MatchNo, Player1, Player2, TeamId1, "
                                          "TeamId2) VALUES (?,17,?,?,?,?)"));
        // The team games' players by number, as every new database holds them.
        QSqlQuery order(m_db);
        if (!order.exec(QStringLiteral("SELECT MatchNo, Player1, Player2 FROM TeamPlayorder ORDER BY ID"))) std::abort();
        while (order.next()) {
            const int game = order.value(0).toInt();
            // A 0 marks a game not yet filled, so the first row of a game wins and later ones with
            // the same number are passed over, as are numbers outside 1 to 16.
            if (game >= 1 && game <= kTeamGames && m_playOrder[size_t(game)][0] == 0)
                m_playOrder[size_t(game)] = {order.value(1).toInt(), order.value(2).toInt()};
        }
        // A game without players would later index an entry at -1, so an incomplete play order
        // stops the run here.
        for (int game = 1; game <= kTeamGames; ++game)
            if (m_playOrder[size_t(game)][0] == 0) std::abort();
    }

    TBenchMatchData Run() {
        const Sizes n = sizes();
        // The register comes first: the matches take their names, team ids and entries from the
        // lists it fills.
        register_(n);
        QDateTime when(QDate(2019, 1, 5), QTime(19, 30));
        for (int id = 1; id <= n.Matches; ++id) {
            // Each match starts 3 to 8 whole hours after the one before, so the dates rise with
            // the match ids.
            when = when.addSecs(3600 * (3 + static_cast<int>(m_rnd() % 6)));
            playMatch(id, kindOf(m_rnd), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), n);
        }
        return {n.Men, n.Ladies, n.Matches, m_legRows};
    }

private:
    // Writes teams, players, pairs and team entries, and fills the lists that turn a number into
    // an id. The teams must come before the rest, which store the ids the database gave them.
    void register_(const Sizes& n) {
        QSqlQuery team(m_db), player(m_db), pair(m_db);
        // Beside the counties every new database has.
        team.prepare(QStringLiteral("INSERT INTO Teams (Name, Shortname, County, iDiv) VALUES (?,?,0,0)"));
        // Team numbers start at 1; this filler lets them index the list directly.
        m_teamIds.push_back(0);
        for (int t = 1; t <= n.Teams; ++t) {
            bindAll(team, {QStringLiteral("Harbour Arms %1").arg(t), QStringLiteral("H%1").arg(t, 2, 10, QLatin1Char('0'))});
            // The id is read back because the table may already hold rows, so team 1 need not have
            // ID 1.
            m_teamIds.push_back(team.lastInsertId().toInt());
        }
        player.prepare(QStringLiteral("INSERT INTO Players (ID, Name, FirstName, LastName, Team, PlayerType, Player, "
                                      "Soundfile, Suf, Paid, Entry) VALUES (?,?,?,?,?,?,'','','',0,?)"));
        for (int p = 1; p <= n.Men + n.Ladies; ++p) {
            const bool lady = p > n.Men;
            const QString first = QStringLiteral("%1%2").arg(lady ? QStringLiteral("Anna") : QStringLiteral("Ben")).arg(p);
            // Multiplying by 7919 modulo 100003 scatters the surnames out of id order: player 1 is
            // Walker7919 and player 13 Walker2944. Both numbers are prime, so no surname repeats
            // within these sizes. singlesSide builds the same name and must follow any change.
            const QString last = QStringLiteral("Walker%1").arg(p * 7919 % 100003);
            // Players go round the teams: of 50 teams, player 1 gets team 2, player 49 team 50 and
            // player 50 team 1. The last value, Entry, starts again from 1 for the ladies.
            bindAll(player, {p, first + QLatin1Char(' ') + last, first, last, m_teamIds[size_t(1 + p % n.Teams)],
                             lady ? 1 : 0, lady ? p - n.Men : p});
            // Pushed in id order, so player p is found at index p - 1.
            m_teamOf.push_back(1 + p % n.Teams);
        }
        // Has to follow both inserts, as it fills the keys of teams and players alike.
        KeyRegisterNames(m_db);
        // The pairs of the pairs matches: neighbours in the register.
        pair.prepare(QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, "
                                    "Paid, Entry) VALUES (?,?,?,0,?,?,?,0,?)"));
        // Pair k is men 2k - 1 and 2k, so pair 3 is players 5 and 6. playMatch works the names and
        // the players' rows out of the pair's id by the same rule.
        m_pairs = n.Men / 2;
        for (int k = 1; k <= m_pairs; ++k)
            bindAll(pair, {k, 2 * k - 1, 2 * k, QStringLiteral("Harbour Arms %1").arg(1 + (2 * k - 1) % n.Teams),
                           QStringLiteral("Ben%1 & Ben%2").arg(2 * k - 1).arg(2 * k),
                           m_teamIds[size_t(1 + (2 * k - 1) % n.Teams)], k});
        // Each team's entry for team matches: four of its men, every other
        // team with a fifth, a reserve who plays no leg.
        QSqlQuery entry(m_db);
        entry.prepare(QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, Player5, "
                                     "PlayerType, TeamName, Display, TeamID) VALUES (?,?,?,?,?,?,0,?,?,?)"));
        // Filler for entry 0, so that entry t is found at index t.
        m_entries.push_back({});
        for (int t = 1; t <= n.Teams; ++t) {
            std::array<int, 5> players{};
            // Steps of n.Teams keep the players within the entry's own team: with 50 teams, entry
            // 3 gets 52, 102, 152 and 202, which the rule for players above puts in team 3. A
            // missing fifth player stays 0.
            for (int k = 0; k < (t % 2 == 0 ? 5 : 4); ++k) players[size_t(k)] = t - 1 + (k + 1) * n.Teams;
            bindAll(entry, {t, players[0], players[1], players[2], players[3], players[4],
                            QStringLiteral("Harbour Arms %1").arg(t), teamDisplay(t), m_teamIds[size_t(t)]});
            m_entries.push_back(players);
        }
    }

    // The register and the leg rows of team matches both take the name from here, so they agree.
    static QString teamDisplay(int entry) { return QStringLiteral("Harbour %1 A").arg(entry); }

    // Works a player's name and team out of the id with the formulas of register_, without a
    // query.
    SideTotals singlesSide(int playerId, const Sizes& n) const {
        SideTotals s;
        s.Id = playerId;
        const bool lady = playerId > n.Men;
        s.Name = QStringLiteral("%1%2 Walker%3").arg(lady ? QStringLiteral("Anna") : QStringLiteral("Ben")).arg(playerId)
                     .arg(playerId * 7919 % 100003);
        const int t = m_teamOf[static_cast<size_t>(playerId - 1)];
        s.TeamId = m_teamIds[size_t(t)];
        s.Team = QStringLiteral("Harbour Arms %1").arg(t);
        return s;
    }

    // Answers an id from `from` to `from + count - 1`; count must not be 0.
    int randomPlayer(int from, int count) { return from + static_cast<int>(m_rnd() % static_cast<unsigned>(count)); }

    // Chooses two different opponents, plays legs until one side has enough, and writes each leg's
    // rows at once with the totals so far. The match row and the statistics follow after the loop,
    // when the result is known. The kind decides the type numbers, how the match is won and who is
    // credited.
    void playMatch(int id, Kind kind, const QString& date, const Sizes& n) {
        int matchType = 0, gameType = 0, playerType = 0;
        std::array<SideTotals, 2> side;
        const bool team = kind == Kind::Team;
        if (kind == Kind::Pairs) {
            matchType = 1;
            const int a = 1 + static_cast<int>(m_rnd() % static_cast<unsigned>(m_pairs));
            int b = 1 + static_cast<int>(m_rnd() % static_cast<unsigned>(m_pairs));
            // Nobody plays himself: on an equal draw the next pair is taken, and after the last
            // one, 500 of 500, comes pair 1.
            if (b == a) b = a % m_pairs + 1;
            for (int i = 0; i < 2; ++i) {
                const int p = i == 0 ? a : b;
                side[size_t(i)].Id = p;
                side[size_t(i)].Name = QStringLiteral("Ben%1 & Ben%2").arg(2 * p - 1).arg(2 * p);
                // In a pairs match the team id of the leg rows is the pair's own id, not one from
                // Teams.
                side[size_t(i)].TeamId = p;
                side[size_t(i)].Team = QStringLiteral("Harbour Arms %1").arg(1 + (2 * p - 1) % n.Teams);
            }
        } else if (team) {
            // As the scorer stores a team match: each leg row names its
            // side's entry (player and team id), with the entry's name and
            // no country.
            matchType = 2;
            gameType = 2;
            const int a = 1 + static_cast<int>(m_rnd() % static_cast<unsigned>(n.Teams));
            int b = 1 + static_cast<int>(m_rnd() % static_cast<unsigned>(n.Teams));
            if (b == a) b = a % n.Teams + 1;
            for (int i = 0; i < 2; ++i) {
                const int e = i == 0 ? a : b;
                side[size_t(i)].Id = side[size_t(i)].TeamId = e;
                side[size_t(i)].Name = teamDisplay(e);
            }
        } else {
            const bool lady = kind == Kind::Ladies;
            playerType = lady ? 1 : 0;
            // Only type 1 changes how the match is played, through `sets` below; the other numbers
            // are just stored.
            gameType = kind == Kind::Sets ? 1 : kind == Kind::Premier ? 7 : 0;
            const int from = lady ? n.Men + 1 : 1, count = lady ? n.Ladies : n.Men;
            const int a = randomPlayer(from, count);
            int b = randomPlayer(from, count);
            // Takes the neighbour within the same range: with ladies 1001 to 1100, a draw of 1100
            // twice gives 1001 as the opponent.
            if (b == a) b = from + (a - from + 1) % count;
            side = {singlesSide(a, n), singlesSide(b, n)};
        }
        const bool sets = gameType == 1;
        // Matches without sets go to 5, 6, 7 or 8 legs, or 9 for teams. The 3 for sets is not used
        // to end the match; the set counts in the loop do that.
        const int firstTo = sets ? 3 : team ? kTeamFirstTo : 5 + static_cast<int>(m_rnd() % 4);
        // First to 5 is best of 9, and the team match's first to 9 is best of 17.
        const int bestOfLegs = sets ? 5 : 2 * firstTo - 1;
        // A team match's players: their figures in the order they first throw.
        std::vector<std::pair<int, PlayerTotals>> players;
        // Finds a player's figures or appends new ones, which keeps the order of first throw.
        // Appending can move the elements, so the reference holds only until the next call.
        const auto playerTotals = [&players](int playerId) -> PlayerTotals& {
            for (auto& [p, t] : players)
                if (p == playerId) return t;
            return players.emplace_back(playerId, PlayerTotals()).second;
        };
        int legNum = 0;
        for (bool over = false; !over;) {
            ++legNum;
            // The two players of a team leg: the game's numbers of the play
            // order, or the deciding leg's players, chosen and stored with
            // the match as the leg starts.
            std::array<int, 2> thrower{};
            if (team) {
                std::array<int, 2> numbers{};
                if (legNum <= kTeamGames) {
                    numbers = m_playOrder[size_t(legNum)];
                } else {
                    // Numbers 1 to 4, so the reserve in fifth place is not drawn.
                    numbers = {1 + static_cast<int>(m_rnd() % 4), 1 + static_cast<int>(m_rnd() % 4)};
                }
                for (int i = 0; i < 2; ++i)
                    thrower[size_t(i)] = m_entries[size_t(side[size_t(i)].Id)][size_t(numbers[size_t(i)] - 1)];
                if (legNum > kTeamGames) bindAll(m_deciding, {id, thrower[0], thrower[1], side[0].Id, side[1].Id});
            }
            // The sides take turns to begin: leg 1 is started by side 0, leg 2 by side 1.
            const std::array<LegSide, 2> leg = playLeg(m_rnd, (legNum + 1) % 2);
            // playLeg returns as soon as one side has won, so if it is not side 0 it is side 1.
            const int winner = leg[0].Won ? 0 : 1;
            for (int i = 0; i < 2; ++i) {
                SideTotals& s = side[size_t(i)];
                const LegSide& l = leg[size_t(i)];
                s.Points += l.Points;
                s.Darts += l.Darts;
                s.Tons += l.Tons;
                s.TonPlus += l.TonPlus;
                s.Maxs += l.Maxs;
                // Becomes ThrowsOnDouble of the Hits row: two for a leg won, one for a leg lost.
                s.Throws += l.Won ? 2 : 1;
                ++s.Legs;
                // Only team matches keep figures per player as well; the side's own totals are
                // kept for its leg rows.
                if (!team) continue;
                PlayerTotals& p = playerTotals(thrower[size_t(i)]);
                p.Points += l.Points;
                p.Darts += l.Darts;
                p.Tons += l.Tons;
                p.TonPlus += l.TonPlus;
                p.Maxs += l.Maxs;
                ++p.Legs;
                if (l.Won) ++p.LegsWon;
                p.BestShot = std::max(p.BestShot, l.Outshot);
            }
            ++side[size_t(winner)].LegsWon;
            ++side[size_t(winner)].SetLegs;
            side[size_t(winner)].BestShot = std::max(side[size_t(winner)].BestShot, leg[size_t(winner)].Outshot);
            // Three legs win a set and three sets the match.
            if (sets && side[size_t(winner)].SetLegs == 3) {
                ++side[size_t(winner)].Sets;
                over = side[size_t(winner)].Sets == 3;
            } else if (!sets) {
                over = side[size_t(winner)].LegsWon == firstTo;
            }
            // Written after the totals were raised, so each leg row holds the running figures with
            // this leg included.
            for (int i = 0; i < 2; ++i) {
                const SideTotals& s = side[size_t(i)];
                const LegSide& l = leg[size_t(i)];
                // Each visit puts two semicolons in the grid, so half their number is the number
                // of visits.
                const int rows = static_cast<int>(l.Grid.count(QLatin1Char(';')) / 2);
                // The legs won are those of the current set in a match of sets, otherwise of the
                // match. FBestLeg gets the leg's darts for the winner and 0 for the loser, and
                // FStartedMatch is 1 just for side 0 in leg 1.
                bindAll(m_leg, {rows + 1, s.Name, static_cast<int>(s.Name.size()), s.Team,
                                static_cast<int>(s.Team.size()), l.Grid, static_cast<int>(l.Grid.size()), s.Id,
                                sets ? 1 : 0, bestOfLegs, sets ? 5 : 0, s.Points, s.Darts,
                                sets ? s.SetLegs : s.LegsWon, s.Sets, l.Darts, l.Points, gameType, matchType, rows,
                                l.Left, s.BestShot, l.Won ? l.Darts : 0, s.TonPlus, s.Maxs, s.Tons, l.Won ? 1 : 0,
                                i, i, id, legNum, legNum == 1 && i == 0 ? 1 : 0, s.TeamId});
                ++m_legRows;
            }
            // Only now, since the leg rows above still have to show the third leg of the set.
            if (sets && side[size_t(winner)].SetLegs == 3) side[0].SetLegs = side[1].SetLegs = 0;
            // A team leg's checkout is its winning player's.
            const int outPlayer = team ? thrower[size_t(winner)] : side[size_t(winner)].Id;
            bindAll(m_out, {leg[size_t(winner)].Outshot, leg[size_t(winner)].Darts, date, outPlayer, playerType, id,
                            matchType, legNum});
        }
        // The result is in sets for a match of sets and in legs for the others.
        const int left = sets ? side[0].Sets : side[0].LegsWon, right = sets ? side[1].Sets : side[1].LegsWon;
        bindAll(m_match, {id, side[0].Name + QStringLiteral(" v ") + side[1].Name, date, matchType, playerType,
                          gameType, left, right});
        // Every team player's row, with the player and match type as every
        // generated row has them (the rebuild writes each again without).
        for (const auto& [playerId, p] : players)
            bindAll(m_stats, {id, playerId, playerType, p.Points, p.Darts, p.Legs, p.LegsWon, p.Tons, p.TonPlus, p.Maxs,
                              p.BestShot, matchType});
        // A team match's statistics are the players' rows just written; its sides are entries, not
        // players.
        if (team) return;
        for (const SideTotals& s : side) {
            // Pair 3 gives rows to players 5 and 6. The halves are whole numbers, so 1501 points
            // become 750 for each, while legs, legs won and best checkout are stored in full.
            if (matchType == 1) {
                // Each of the pair's players is credited half of its figures.
                for (int k = 0; k < 2; ++k)
                    bindAll(m_stats, {id, 2 * s.Id - 1 + k, 0, s.Points / 2, s.Darts / 2, s.Legs, s.LegsWon,
                                      s.Tons / 2, s.TonPlus / 2, s.Maxs / 2, s.BestShot, matchType});
                continue;
            }
            bindAll(m_stats, {id, s.Id, playerType, s.Points, s.Darts, s.Legs, s.LegsWon, s.Tons, s.TonPlus, s.Maxs,
                              s.BestShot, matchType});
            // Matches of singles alone have a Hits row, whose hits are the legs won.
            if (matchType == 0) bindAll(m_hits, {id, s.Id, s.Throws, s.LegsWon});
        }
    }

    QSqlDatabase m_db;
    std::mt19937 m_rnd;
    QSqlQuery m_match, m_leg, m_stats, m_out, m_hits, m_deciding;
    // Indexed by the game number itself, 1 to 16; place 0 is unused.
    std::array<std::array<int, 2>, kTeamGames + 1> m_playOrder{};  // team game -> player numbers of the sides
    std::vector<std::array<int, 5>> m_entries;  // team entry -> its players (0: none)
    std::vector<int> m_teamOf;   // player -> team number 1..
    std::vector<int> m_teamIds;  // team number -> Teams.ID
    int m_pairs = 0;
    qint64 m_legRows = 0;
};

QString dataDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data"); }

// The size and the version are part of the name, so files of different sizes lie side by side and
// a raised version leads to a new file.
QString dataPath() {
    return dataDir() + QStringLiteral("/matches-%1-v%2.ksm")
                           .arg(g_smoke      ? QStringLiteral("smoke")
                                : national() ? QStringLiteral("national")
                                             : QStringLiteral("10k"))
                           .arg(kGeneratorVersion);
}

// Matches at 0 means the figures have not been read in this process yet.
TBenchMatchData g_figures;

// The figures of an existing file, read back.
TBenchMatchData readFigures(const QString& file) {
    const QString name = QStringLiteral("ksm_bench_match_data");
    TBenchMatchData f;
    {
        // The inner block ends the database and query handles before removeDatabase, which warns
        // about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Read only, as the file is kept for later runs and must not change.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) std::abort();
        QSqlQuery q(db);
        const auto scalar = [&q](const char* sql) {
            if (!q.exec(QString::fromLatin1(sql)) || !q.next()) std::abort();
            return q.value(0).toLongLong();
        };
        f.Players = static_cast<int>(scalar("SELECT COUNT(*) FROM Players WHERE PlayerType=0"));
        f.Ladies = static_cast<int>(scalar("SELECT COUNT(*) FROM Players WHERE PlayerType=1"));
        f.Matches = static_cast<int>(scalar("SELECT COUNT(*) FROM Matchlog"));
        f.Legs = scalar("SELECT COUNT(*) FROM SavedLegs");
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return f;
}

// Builds the database under a name ending in .part and gives it its real name only when complete.
// A run broken off midway leaves just the part, which the next one deletes, so MatchDataFile can
// take an existing file as finished.
void generate(const QString& file) {
    QDir().mkpath(dataDir());
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    const QString name = QStringLiteral("ksm_bench_match_data");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(part);
        if (!db.open()) std::abort();
        // Set before the first table is created: an empty database takes the page size at once,
        // without a VACUUM.
        RawExec(db, QStringLiteral("PRAGMA page_size=4096"));
        // Without a journal or syncing the inserts run faster but a crash can spoil the file; that
        // is acceptable because only the part is at stake.
        RawExec(db, QStringLiteral("PRAGMA journal_mode=OFF"));
        RawExec(db, QStringLiteral("PRAGMA synchronous=OFF"));
        CreateAllCompetitionTables(db);
        // One transaction around all rows; otherwise each insert would be committed on its own.
        RawExec(db, QStringLiteral("BEGIN"));
        Generator(db).Run();
        RawExec(db, QStringLiteral("COMMIT"));
        // No ANALYZE: the program never runs it, so its databases plan without statistics.
        CreateReadIndexes(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(file);
    if (!QFile::rename(part, file)) std::abort();
}

} // namespace

QString MatchDataFile() {
    const QString file = dataPath();
    // Later calls in the same process skip both the check for the file and the reading.
    if (g_figures.Matches == 0) {
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "making the benchmark database %s (once)\n", qPrintable(file));
            generate(file);
        }
        g_figures = readFigures(file);
    }
    return file;
}

TBenchMatchData MatchDataFigures() {
    // Called for its effect: it makes the file if need be and fills g_figures.
    MatchDataFile();
    return g_figures;
}

// Gives a benchmark a copy it may write to, so that the kept file stays as generated.
void CopyMatchData(const QString& path) {
    const QString from = MatchDataFile();
    // QFile::copy refuses to overwrite, so an earlier copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(from, path)) std::abort();
    // A copy takes over the source's permissions; these make sure its owner can write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
