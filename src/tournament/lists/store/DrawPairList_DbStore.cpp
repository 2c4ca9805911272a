/*
 * Lists the first round of a pairs draw and prepares its cards. LoadDrawPairList takes the matches
 * from ReadFirstRound, in the order that function sorts them, and resolves each pair id through
 * LoadPairSide. A match with a bye on either side goes to FillFromNextMatch, which shows the
 * pair's following match instead. The cards use the same LoadPairSide but take board, time, format
 * and group from the list row.
 */
#include "tournament/lists/store/DrawPairList_DbStore.h"

#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/lists/DrawList_Rules.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"

namespace {

// Expects row.PairId to be set already, since the search for the next match starts from it.
void FillFromNextMatch(const QSqlDatabase& db, int tournamentId, int matchNum, TPairListRow& row) {
    const TPdat next = ReadNextMatch(db, row.PairId, matchNum, tournamentId);
    row.Board = next.Board;
    row.BTime = next.Btime;
    row.ShownMatch = next.Matchnum;
    // With no next opponent this stays an empty side with Id 0, so the opponent fields keep their
    // defaults and OpponentId becomes 0.
    const TPairSide q = next.PlayerId > 0 ? LoadPairSide(db, next.PlayerId) : TPairSide{};
    if (q.Id > 0) {
        row.Opponent1 = q.Player1;
        row.Opponent2 = q.Player2;
        row.OpponentEntry = q.Entry;
        row.OpponentPaid = q.Paid;
    }
    row.OpponentId = q.Id;
    row.Format = BestOfText(next.BestOfLegs, next.BestOfSets);
}

} // namespace

TPairSide LoadPairSide(const QSqlDatabase& db, int pairId) {
    TPairSide side;
    if (pairId <= 0) return side;
    KsmQuery q(db);
    // Left joins keep a pair whose player has no register row. Both namesake conditions go in
    // through one arg call, so text inserted for the first is not searched for the second marker.
    q.run(QStringLiteral("SELECT P.Id, P.DisplayName, P.Entry, P.Paid, P.TeamID, "
                         "A.Name AS Name1, A.LastName || ', ' || A.FirstName AS Player1, A.Suf AS Suf1, %1 AS Namesake1, "
                         "B.Name AS Name2, B.LastName || ', ' || B.FirstName AS Player2, B.Suf AS Suf2, %2 AS Namesake2 "
                         "FROM Pairs AS P LEFT JOIN Players AS A ON A.Id=P.Player1 "
                         "LEFT JOIN Players AS B ON B.Id=P.Player2 WHERE P.Id=?")
              .arg(HasNamesakeSql(QStringLiteral("A")), HasNamesakeSql(QStringLiteral("B"))),
          {pairId});
    if (!q.next()) return side;
    side.Id = q.asInt("Id");
    // A player a namesake would read the same as is told apart by his suffix.
    const auto told = [&q](const char* name, const char* suffix, const char* namesake) {
        // The three column names must belong to the same player, or one partner's suffix would end
        // up on the other's name.
        return NameTellingApart(q.asString(name), q.asString(suffix), q.asBool(namesake));
    };
    side.Player1 = told("Player1", "Suf1", "Namesake1");
    side.Player2 = told("Player2", "Suf2", "Namesake2");
    side.Name1 = told("Name1", "Suf1", "Namesake1");
    side.Name2 = told("Name2", "Suf2", "Namesake2");
    side.DisplayName = q.asString("DisplayName");
    side.Entry = q.asInt("Entry");
    side.Paid = q.asBool("Paid");
    side.TeamId = q.asInt("TeamID");
    return side;
}

std::vector<TPairListRow> LoadDrawPairList(const QSqlDatabase& db, int tournamentId, int drawSize,
                                           int matchesPerGroup) {
    std::vector<TPairListRow> rows;
    for (const TFirstRoundMatch& match : ReadFirstRound(db, tournamentId, drawSize)) {
        const int m = match.MatchNum;
        TPairListRow row;
        row.DrawMatch = m;
        const bool upperBye = IsBye(match.UpperId);
        // The row belongs to the pair that has a real match to wait for: the lower one when the
        // upper side is the bye, otherwise the upper.
        row.PairId = upperBye ? match.LowerId : match.UpperId;
        const TPairSide p = LoadPairSide(db, row.PairId);
        row.Player1 = p.Player1;
        row.Player2 = p.Player2;
        row.Entry = p.Entry;
        // The paid flag is that of the tournament's Draw row for the side chosen above, not
        // Pairs.Paid.
        row.Paid = upperBye ? match.LowerPaid : match.UpperPaid;
        // A bye on either side leaves no match worth showing in round one, so the board, time,
        // opponent and format all come from the next match.
        if (upperBye || IsBye(match.LowerId)) {
            FillFromNextMatch(db, tournamentId, m, row);
        } else {
            row.Board = match.Board;
            row.BTime = match.BTime;
            row.ShownMatch = m;
            row.OpponentPaid = match.LowerPaid;
            const TPairSide o = LoadPairSide(db, match.LowerId);
            row.Opponent1 = o.Player1;
            row.Opponent2 = o.Player2;
            row.OpponentId = o.Id;
            row.OpponentEntry = o.Entry;
            row.Format = RoundFormatText(db, tournamentId, m);
        }
        // Match numbers start at 0. With 8 matches per group, matches 0 to 7 fall in group 1 and
        // match 8 gives 8/8+1=2. A value of 0 skips the division and leaves the group at 0.
        if (matchesPerGroup > 0) row.Group = m / matchesPerGroup + 1;
        rows.push_back(row);
    }
    return rows;
}

void CopyPaidFromPairs(const QSqlDatabase& db, int tournamentId) {
    TDrawSheetDbStore(db).CopyPaidFromRegister(tournamentId, TDrawSheetDbStore::TPaidRegister::Pairs);
}

TPairsCardData LoadPairsCardData(const QSqlDatabase& db, const TCardRowInput& row) {
    const TPairSide pair = LoadPairSide(db, row.PlayerId);
    const TPairSide other = LoadPairSide(db, row.OpponentId);
    // Decides for each player separately, so a pair with one missing partner prints "N/A" for him
    // and still names the other.
    auto named = [](const QString& name, const TPairSide& side) {
        return name.isEmpty() ? QStringLiteral("N/A") : name + ", " + side.DisplayName;
    };
    TPairsCardData card;
    card.Pair1Player1 = pair.Name1 + ", " + pair.DisplayName;
    card.Pair1Player2 = pair.Name2 + ", " + pair.DisplayName;
    card.Pair2Player1 = named(other.Name1, other);
    card.Pair2Player2 = named(other.Name2, other);
    card.Pair1Team = pair.DisplayName;
    card.Pair1Entry = QString::number(pair.Entry);
    // Without a known second pair, team and entry stay empty rather than showing entry "0".
    if (other.Id > 0) {
        card.Pair2Team = other.DisplayName;
        card.Pair2Entry = QString::number(other.Entry);
    }
    card.Board = row.Board;
    card.Time = row.Time;
    card.Format = row.Format;
    card.Group = row.Group;
    card.Toss = CardTossCode(row.Start);
    return card;
}
