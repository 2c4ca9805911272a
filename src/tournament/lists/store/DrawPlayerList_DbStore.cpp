/*
 * Builds the first-round list of a singles draw and holds the small reads and writes behind it.
 * LoadDrawPlayerList gets the matches from ReadFirstRound and the names from an index of the whole
 * register, and replaces a match against a bye by the player's next match. ReadNextMatch and
 * RoundFormatText work on ids and match numbers alone, so the pair list uses them too. Toss and
 * paid changes go through TDrawSheetDbStore, while the reads query the database directly.
 */
#include "tournament/lists/store/DrawPlayerList_DbStore.h"

#include "data/base/drtUtils_Text.h"
#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <QHash>

namespace {

// One register player as the list needs him. HasTeam is kept because Lookup blanks a player
// without a team.
struct TIndexedPlayer {
    int Id = 0;
    QString Name;  // "LastName, FirstName"
    int Entry = 0;
    bool HasTeam = false;
};

// Every register player, keyed by id: one read per load instead of one per
// row.
QHash<int, TIndexedPlayer> LoadPlayerIndex(const QSqlDatabase& db) {
    QHash<int, TIndexedPlayer> index;
    KsmQuery q(db);
    // The left join yields a NULL TeamId for a player whose team is missing, and HasTeam is read
    // from that.
    q.run("SELECT P.Id, P.Name AS Fullname, P.FirstName, P.LastName, P.Suf, P.Entry, T.Id AS TeamId FROM Players AS P "
          "LEFT JOIN Teams AS T ON T.Id=P.Team");
    // The whole register is read: its namesakes are counted on the way.
    QHash<QString, int> names;
    // Both hashes are needed until the register has been read to the end, because the suffix can
    // be applied only once the counts are known.
    QHash<int, QString> keys, suffixes;
    while (q.next()) {
        TIndexedPlayer p;
        p.Id = q.asInt("Id");
        p.Name = q.asString("LastName") + ", " + q.asString("FirstName");
        p.Entry = q.asInt("Entry");
        p.HasTeam = !q.isNull("TeamId");
        // Namesakes are counted on the normalised full name, not on the "LastName, FirstName" text
        // that is shown.
        const QString key = KsmNameKey(q.asString("Fullname").trimmed());
        ++names[key];
        keys.insert(p.Id, key);
        suffixes.insert(p.Id, q.asString("Suf"));
        index.insert(p.Id, p);
    }
    // A second pass, since the first of two namesakes is read while his name still counts 1. A
    // count above 1 marks every bearer of that name.
    for (TIndexedPlayer& p : index) p.Name = NameTellingApart(p.Name, suffixes.value(p.Id), names.value(keys.value(p.Id)) > 1);
    return index;
}

// A looked-up side: a player without a Teams row shows with empty name and
// entry, as an unknown id does.
TIndexedPlayer Lookup(const QHash<int, TIndexedPlayer>& index, int id) {
    // An id missing from the index gives a default player with Id 0, which callers take as no
    // player.
    const TIndexedPlayer p = id > 0 ? index.value(id) : TIndexedPlayer{};
    return p.HasTeam ? p : TIndexedPlayer{};
}

// The format of the round that holds match `matchNum` (numbers count from 0,
// a round's FormatFrom..FormatTo from 1).
void ReadRoundFormat(const QSqlDatabase& db, int tournamentId, int matchNum, TPdat& into) {
    KsmQuery q(db);
    // Match 16 is looked up as 17, so it falls in a round stored as 17 to 24. If ranges overlap,
    // the one that starts first wins.
    q.run("SELECT BestOfLegs, BestOfSets FROM Tourformat WHERE TournamentId=? AND FormatFrom<=? AND FormatTo>=? "
          "ORDER BY FormatFrom LIMIT 1",
          {tournamentId, matchNum + 1, matchNum + 1});
    // Without a matching round the passed record keeps the values it came with.
    if (q.next()) {
        into.BestOfLegs = q.asInt("BestOfLegs");
        into.BestOfSets = q.asInt("BestOfSets");
    }
}

// A row whose player had a bye shows that player's next match.
void FillFromNextMatch(const QSqlDatabase& db, const QHash<int, TIndexedPlayer>& index, int tournamentId,
                       int matchNum, TDrawListRow& row) {
    // Uses row.PlayerId, so the caller must set the player before this call.
    const TPdat next = ReadNextMatch(db, row.PlayerId, matchNum, tournamentId);
    const TIndexedPlayer q = Lookup(index, next.PlayerId);
    row.Board = next.Board;
    row.BTime = next.Btime;
    row.ShownMatch = next.Matchnum;
    // An unknown next opponent leaves row.Opponent as the caller set it, so a "bye" written before
    // stays visible. OpponentId is assigned in either case.
    if (q.Id > 0) {
        row.Opponent = q.Name;
        row.OpponentEntry = q.Entry;
        row.OpponentPaid = next.Paid;
    }
    row.OpponentId = q.Id;
    row.Format = BestOfText(next.BestOfLegs, next.BestOfSets);
}

} // namespace

// Starts from the rows in the upper position, Playerpos true, and fetches the lower side of the
// same match by subselect. A match without an upper row is therefore not returned, while one
// without a lower row is.
std::vector<TFirstRoundMatch> ReadFirstRound(const QSqlDatabase& db, int tournamentId, int drawSize) {
    std::vector<TFirstRoundMatch> matches;
    KsmQuery q(db);
    // The values are bound by position: the two false stand for the lower side in the subselects,
    // true for the upper side. For 32 places the limit is 16, which covers matches 0 to 15.
    q.run("SELECT D.MatchNum, D.PlayerId, D.Paid, D.Board, D.BTime, "
          "(SELECT PlayerId FROM Draw WHERE TournamentId=D.TournamentId AND Playerpos=? AND MatchNum=D.MatchNum) "
          "AS Opponent, "
          "(SELECT Paid FROM Draw WHERE TournamentId=D.TournamentId AND Playerpos=? AND MatchNum=D.MatchNum) "
          "AS Paid2 "
          "FROM Draw AS D WHERE D.TournamentId=? AND D.Playerpos=? AND D.MatchNum<? "
          "ORDER BY D.Board, D.BTime, D.MatchNum",
          {false, false, tournamentId, true, drawSize / 2});
    while (q.next()) {
        TFirstRoundMatch m;
        m.MatchNum = q.asInt("MatchNum");
        m.UpperId = q.asInt("PlayerId");
        m.UpperPaid = q.asBool("Paid");
        m.LowerId = q.asInt("Opponent");
        m.LowerPaid = q.asBool("Paid2");
        m.Board = q.asString("Board");
        m.BTime = q.asString("BTime");
        matches.push_back(m);
    }
    return matches;
}

std::vector<TDrawListRow> LoadDrawPlayerList(const QSqlDatabase& db, int tournamentId, int drawSize,
                                             int matchesPerGroup) {
    std::vector<TDrawListRow> rows;
    const std::vector<TFirstRoundMatch> matches = ReadFirstRound(db, tournamentId, drawSize);
    // Returning here spares an empty draw the read of the whole register.
    if (matches.empty()) return rows;
    const QHash<int, TIndexedPlayer> index = LoadPlayerIndex(db);
    for (const TFirstRoundMatch& match : matches) {
        const int m = match.MatchNum;
        TDrawListRow row;
        row.DrawMatch = m;
        // With the bye on the upper side, the lower player becomes the row's own player and his
        // paid flag goes with him.
        if (IsBye(match.UpperId)) {
            const TIndexedPlayer p = Lookup(index, match.LowerId);
            row.Player = p.Name;
            row.Paid = match.LowerPaid;
            row.PlayerId = p.Id;
            row.Entry = p.Entry;
            FillFromNextMatch(db, index, tournamentId, m, row);
        } else {
            // The row's own player is named whether or not he has a team.
            const TIndexedPlayer p = match.UpperId > 0 ? index.value(match.UpperId) : TIndexedPlayer{};
            row.Player = p.Name;
            row.Paid = match.UpperPaid;
            row.PlayerId = match.UpperId;
            row.Entry = p.Entry;
            if (IsBye(match.LowerId)) {
                // Written before the next match is looked up, so that a known next opponent can
                // replace it.
                row.Opponent = QStringLiteral("bye");
                FillFromNextMatch(db, index, tournamentId, m, row);
            } else {
                row.Board = match.Board;
                row.BTime = match.BTime;
                row.ShownMatch = m;
                // In a normal match both paid flags come from the Draw rows already read, so no
                // further query is needed for them.
                row.OpponentPaid = match.LowerPaid;
                const TIndexedPlayer o = Lookup(index, match.LowerId);
                row.Opponent = o.Name;
                row.OpponentId = o.Id;
                row.OpponentEntry = o.Entry;
                row.Format = RoundFormatText(db, tournamentId, m);
            }
        }
        // With 16 matches per group, match 15 gives 15/16+1=1 and match 16 gives 2. At 0 or below
        // the group keeps its default.
        if (matchesPerGroup > 0) row.Group = m / matchesPerGroup + 1;
        // Two players who both had a bye meet next: that match is listed once.
        bool repeated = false;
        // Say A and B both had a bye and meet next. A's row is stored with opponent B; when B's
        // row comes, its opponent A is already the player of an earlier row, so B's row is
        // dropped. The sort order of the matches decides which of the two remains. Rows without a
        // known opponent are never dropped.
        for (const TDrawListRow& earlier : rows)
            if (row.OpponentId > 0 && earlier.PlayerId == row.OpponentId) repeated = true;
        if (!repeated) rows.push_back(row);
    }
    return rows;
}

// Takes the player's match with the lowest number above matchNum. In the result, PlayerId and Paid
// describe the opponent, not the player asked for. Without a later match the record comes back
// with its defaults.
TPdat ReadNextMatch(const QSqlDatabase& db, int playerId, int matchNum, int tournamentId) {
    TPdat out;
    KsmQuery q(db);
    // The player's id is bound three times: first in the two subselects to exclude him, and last
    // to find his own row.
    q.run("SELECT D.Board, D.BTime, D.MatchNum, "
          "(SELECT PlayerId FROM Draw WHERE TournamentId=D.TournamentId AND MatchNum=D.MatchNum AND PlayerId<>?) "
          "AS Other, "
          "(SELECT Paid FROM Draw WHERE TournamentId=D.TournamentId AND MatchNum=D.MatchNum AND PlayerId<>?) "
          "AS OtherPaid "
          "FROM Draw AS D WHERE D.TournamentId=? AND D.MatchNum>? AND D.PlayerId=? ORDER BY D.MatchNum LIMIT 1",
          {playerId, playerId, tournamentId, matchNum, playerId});
    if (!q.next()) return out;
    out.Board = q.asString("Board");
    out.Btime = q.asString("BTime");
    out.Matchnum = q.asInt("MatchNum");
    out.PlayerId = q.asInt("Other");
    out.Paid = q.asBool("OtherPaid");
    // Must follow the assignment of Matchnum, because the round is found by that number and not by
    // the one passed in.
    ReadRoundFormat(db, tournamentId, out.Matchnum, out);
    return out;
}

QString RoundFormatText(const QSqlDatabase& db, int tournamentId, int matchNum) {
    TPdat format;
    // Without a stored round the text is made from the defaults of TPdat.
    ReadRoundFormat(db, tournamentId, matchNum, format);
    return BestOfText(format.BestOfLegs, format.BestOfSets);
}

// Looks at exactly the given match, not at later ones. Paid is the player's own flag here, unlike
// in ReadNextMatch, and the opponent and format fields keep their defaults.
TPdat ReadMatchOfPlayer(const QSqlDatabase& db, int playerId, int matchNum, int tournamentId) {
    TPdat out;
    KsmQuery q(db);
    q.run("SELECT Board, BTime, MatchNum, Paid FROM Draw WHERE TournamentId=? AND MatchNum=? AND PlayerId=? "
          "ORDER BY ID LIMIT 1",
          {tournamentId, matchNum, playerId});
    if (!q.next()) return out;
    out.Board = q.asString("Board");
    out.Btime = q.asString("BTime");
    out.Matchnum = q.asInt("MatchNum");
    out.Paid = q.asBool("Paid");
    return out;
}

void WriteToss(const QSqlDatabase& db, int tournamentId, int matchNum, const QString& choice) {
    // Goes through the list version so that a single toss is stored by the same rule and inside a
    // transaction too.
    WriteTosses(db, tournamentId, {TDrawToss{matchNum, choice}});
}

void WriteTosses(const QSqlDatabase& db, int tournamentId, const std::vector<TDrawToss>& tosses) {
    TDrawSheetDbStore store(db);
    // One transaction surrounds the whole batch. "L" sets the first flag and "R" the second; any
    // other choice, such as "N", passes false for both.
    InTransaction(db, [&] {
        for (const TDrawToss& t : tosses)
            store.StoreToss(tournamentId, t.MatchNum, t.Choice == QLatin1String("L"), t.Choice == QLatin1String("R"));
    });
}

// Translates the stored Start marks back into the letter of the list. The mark on the upper row,
// Playerpos true, means "L" and on the lower row "R". Without a mark the answer is "N", and if
// both rows bore one, the row with the higher ID would decide.
QString ReadToss(const QSqlDatabase& db, int tournamentId, int matchNum) {
    QString toss = QStringLiteral("N");
    KsmQuery q(db);
    q.run("SELECT Playerpos, Start FROM Draw WHERE TournamentId=? AND MatchNum=? ORDER BY ID",
          {tournamentId, matchNum});
    while (q.next())
        if (q.asInt("Start") == 1) toss = q.asBool("Playerpos") ? QStringLiteral("L") : QStringLiteral("R");
    return toss;
}

void StoreDrawPaid(const QSqlDatabase& db, int tournamentId, int playerId, bool paid) {
    TDrawSheetDbStore(db).StorePaid(tournamentId, playerId, paid);
}

void CopyPaidFromPlayers(const QSqlDatabase& db, int tournamentId) {
    // The Players register is named explicitly because the same store method also serves pairs
    // draws, where the ids in Draw belong to another table.
    TDrawSheetDbStore(db).CopyPaidFromRegister(tournamentId, TDrawSheetDbStore::TPaidRegister::Players);
}

int PlayerEntryOf(const QSqlDatabase& db, int playerId) {
    return ScalarSql(db, "SELECT Entry FROM Players WHERE Id=?", {playerId}, 0).toInt();
}

int PlayerTeamOf(const QSqlDatabase& db, int playerId) {
    // toInt turns a NULL team into 0, so a player without a team reads as team 0.
    return ScalarSql(db, "SELECT Team FROM Players WHERE Id=?", {playerId}, 0).toInt();
}
