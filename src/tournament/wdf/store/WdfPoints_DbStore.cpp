/*
 * Turns one knock-out result into point writes on the table linked to the tournament.
 * AwardWdfPoints gathers what the rules need from the database: the points of the round, the table
 * kind, and each side's team, column and previous match. WdfAwardWrites decides what to write, and
 * the values go out through TWdfTablesDbStore. Id must be set first, since the queries filter on
 * it; without a linked table or points for the round nothing is written.
 */
#include "tournament/wdf/store/WdfPoints_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/ScGridTypes.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"

TKsmTournament::TKsmTournament(const QSqlDatabase& db) : m_db(db) {}

int TKsmTournament::GetWdfTable() {
    if (Id <= 0) return 0;
    return TWdfTablesDbStore(m_db).TournamentTable(Id);
}

int TKsmTournament::GetWdfPlayerType(int wdfId) {
    const auto t = TWdfTablesDbStore(m_db).LoadTable(wdfId);
    return t ? t->Playertype : -1;
}

int TKsmTournament::GetPositionPoints(int matchNum, bool after, bool win) {
    if (Id <= 0) return 0;
    // Win is a yes/no column: compared as a truth value, so rows stored as 1
    // and rows stored as -1 both count as the winner's.
    const QString sql = after ? QStringLiteral("SELECT PosPoints FROM WDFPoints WHERE TournamentId = ? AND Matchnum > ? "
                                               "AND (Win <> 0) = ? ORDER BY Matchnum LIMIT 1")
                              : QStringLiteral("SELECT PosPoints FROM WDFPoints WHERE TournamentId = ? AND Matchnum <= ? "
                                               "AND (Win <> 0) = ? ORDER BY Matchnum DESC LIMIT 1");
    // A row holds from its own Matchnum up to the next one: with rows at 1 and 5, match 3 reads
    // row 1, and with `after` it reads row 5.
    return ScalarSql(m_db, sql, {Id, matchNum, win ? 1 : 0}, 0).toInt();
}

bool TKsmTournament::WonPreviousMatch(int matchIndex, int playerId) {
    if (IsBye(playerId)) return false;
    const QVariant q = ScalarSql(m_db,
                                 QStringLiteral("SELECT MatchNum FROM Draw WHERE TournamentId = ? AND MatchNum < ? AND "
                                                "PlayerId = ? ORDER BY MatchNum DESC LIMIT 1"),
                                 {Id, matchIndex, playerId});
    if (!q.isValid() || q.isNull()) return false;
    KsmQuery rows(m_db, QStringLiteral("SELECT PlayerId, LegsWon FROM Draw WHERE TournamentId = ? AND MatchNum = ?"),
                  {Id, q.toInt()});
    int count = 0, mine = 0, other = 0, otherId = 0;
    bool found = false;
    while (rows.next()) {
        ++count;
        const int id = rows.asInt(QStringLiteral("PlayerId"));
        const int legs = rows.asInt(QStringLiteral("LegsWon"));
        if (id == playerId && !found) {
            found = true;
            mine = legs;
        } else {
            other = legs;
            otherId = id;
        }
    }
    // A win needs two stored sides, a real opponent and at least one leg, so a box without a
    // result or a passage over a bye does not count.
    return count == 2 && found && mine > 0 && mine > other && !IsBye(otherId);
}

TWdfAwardSide TKsmTournament::SideOf(int matchtype, int tableKind, int entryId, int firstPlayerType) {
    TWdfAwardSide s;
    switch (matchtype) {
    case 0: {
        TKsmPlayer p;
        p.SetConnection(m_db);
        // An entry that cannot be loaded returns the default side, whose team 0 means no write.
        if (!p.LoadById(entryId, 0, true)) return s;
        s.TeamId = p.FTeam.FLoadId;
        if (tableKind == wkMen || tableKind == wkWomen) s.Column = WdfSuffixColumn(p.FSuffix);
        else if (tableKind == wkYouth) s.Column = firstPlayerType == ptGirls ? wcP2 : wcS3;
        else s.Column = wcS1;
        break;
    }
    case 1:
    case 2: {
        TKsmPairs p;
        p.SetConnection(m_db);
        if (!p.Load(entryId)) return s;
        s.TeamId = p.FTeam.FLoadId;
        // Mixed youth pairs and pairs in a women's table share the one KO column; otherwise the
        // display name picks P1 or P2.
        s.Column = matchtype == 2 || tableKind == wkWomen ? wcTKo : WdfPairColumn(p.FTeam.FDisplayName);
        break;
    }
    case 4: {
        TKsmTeamData t;
        t.SetConnection(m_db);
        t.Load(entryId, ttFourPersTeam, false);
        s.TeamId = t.FId > 0 ? t.FTeam.FId : 0;
        s.Column = wcTKo;
        break;
    }
    default: break;
    }
    return s;
}

void TKsmTournament::AwardWdfPoints(int places, int matchtype, const TWdfMatchBox& box) {
    if (IsBye(box.PlayerId1) || IsBye(box.PlayerId2)) return;
    const int w = GetWdfTable();
    if (w <= 0) return;
    // Boxes count from 0, but WDFPoints counts matches from 1.
    const int m = box.Index + 1;
    TWdfAwardInput in;
    in.Matchtype = matchtype;
    in.LoserPoints = GetPositionPoints(m, false, false);
    if (in.LoserPoints <= 0) return;
    in.TableKind = GetWdfPlayerType(w);
    // With 8 places, matches 1 to 4 are the first round and match 7 is the final, which has no
    // next round and so takes its winner row.
    in.FirstRound = places / 2 >= m;
    in.WinnerPoints = m == places - 1 ? GetPositionPoints(m, false, true) : GetPositionPoints(m, true, false);
    in.Legs1 = box.Legs1;
    in.Legs2 = box.Legs2;
    in.Threshold = WinningThreshold(box.BestOfLegs, box.BestOfSets);
    // The first player's type picks the youth singles column for both sides, so the box writes to
    // one column.
    int firstType = 0;
    if (matchtype == 0 && in.TableKind == wkYouth) {
        TKsmPlayer p;
        p.SetConnection(m_db);
        if (p.LoadById(box.PlayerId1, 0, true)) firstType = p.FPlayerType;
    }
    in.Side1 = SideOf(matchtype, in.TableKind, box.PlayerId1, firstType);
    in.Side2 = SideOf(matchtype, in.TableKind, box.PlayerId2, firstType);
    in.Side1.WonPrevious = WonPreviousMatch(box.Index, box.PlayerId1);
    in.Side2.WonPrevious = WonPreviousMatch(box.Index, box.PlayerId2);
    TWdfTablesDbStore lines(m_db);
    // The order matters when both sides share a country and a column: the winner's value is
    // written last and stands.
    for (const TWdfWrite& wr : WdfAwardWrites(in)) lines.SetLinePoints(w, wr.TeamId, wr.Column, wr.Points);
}
