/*
 * Reads and writes the Draw table, in which a row stands for one side of a match (Playerpos other
 * than 0 is the upper side), and fetches the entry names a bracket shows. ReadStoredDraw gathers a
 * tournament's settings, round formats and side rows; the Store, Clear and Delete methods then
 * change single boxes. Work that belongs together runs inside InOneUnit, and players fetched by
 * ReadPlayersAhead are kept only that long. NoticeChanged passes a change on to subscribers after
 * the commit. A box's board and time live on its side rows, so removing an entry must not lose
 * them.
 */
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/objects/drtObjects_Teams.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/store/TourFormat_DbStore.h"

namespace {
constexpr int kTeamMatchtype = 2;  // SavedLegs.FMatchtype of a team match

// Stores `values` into `columns` (constants) of one side's row (Playerpos)
// of a match: its first row by ID, or a new row when the match has none on
// that side yet. `rule` (with its `ruleValues`) goes before the update's
// assignments: a rule on the row's old values.
// A row is only ever added to a tournament that exists: a window that still
// lists one deleted elsewhere is refused in words, and nothing is written.
void RefuseMissingTournament(const QSqlDatabase& db, int tournamentId) {
    // Only the presence of the row counts: an invalid value means no row came back. The throw
    // leaves through the caller's transaction, so steps already done in that unit are not kept
    // either.
    if (ScalarSql(db, QStringLiteral("SELECT 1 FROM Tournament WHERE ID = ?"), {tournamentId}).isValid()) return;
    throw DbError(QStringLiteral("The tournament is no longer in the database (it was deleted): nothing was saved. "
                                 "Choose the tournament again from the list."));
}

// Updates or inserts one side, depending on what the single read finds. Only the columns named are
// touched by an update, so placing an entry leaves the board, time, toss and match id of that row
// as they were.
void StoreSideRow(const QSqlDatabase& db, int tournamentId, int matchNum, int pos, const QStringList& columns,
                  const QVariantList& values, const QString& rule = {}, const QVariantList& ruleValues = {}) {
    // The match's rows in one read, in the order stored: the side's first
    // row takes the values; a side without one gets a new row, with the
    // box's board and time from the match's upper row (the first of them),
    // else from its first row. Read apart, each placement of a large draw
    // ran twice the statements, and the second sorted the match's rows.
    QVariant id;
    QVariant board, time;
    // Starts above both ranks, so 2 after the loop means the match has no row at all. Example: a
    // lower row with ID 5 is taken first (1 < 2), an upper row with ID 7 replaces it (0 < 1), and
    // a second upper row with ID 9 changes nothing (0 < 0 is false).
    int boxRank = 2;  // 0: an upper row (any place but 0), 1: a lower row
    KsmQuery rows(db);
    rows.run(QStringLiteral("SELECT ID, Playerpos = ?, Playerpos <> 0, Board, BTime FROM Draw "
                            "WHERE TournamentId = ? AND MatchNum = ? ORDER BY ID"),
             {pos, tournamentId, matchNum});
    while (rows.next()) {
        if (!id.isValid() && rows.asInt(1) != 0) id = rows.value(0);
        const int rank = rows.asInt(2) != 0 ? 0 : 1;
        if (rank < boxRank) {
            boxRank = rank;
            board = rows.value(3);
            time = rows.value(4);
        }
    }
    if (id.isValid()) {
        QStringList set;
        // The rule stands first in the SET list because its values are bound first: rule values,
        // then column values, then the row's ID. Changing one order without the other would put
        // values into the wrong columns.
        if (!rule.isEmpty()) set << rule;
        for (const QString& c : columns) set << c + QStringLiteral(" = ?");
        ExecSql(db, QStringLiteral("UPDATE Draw SET %1 WHERE ID = ?").arg(set.join(QStringLiteral(", "))),
                ruleValues + values + QVariantList{id});
        return;
    }
    // Checked only on the way to an insert, as an update needs a row that is already there. It
    // must come before the INSERT, or a deleted tournament would gain a stray row.
    RefuseMissingTournament(db, tournamentId);
    QStringList insertColumns = columns;
    QVariantList insertValues = values;
    // The box keeps its board and time whoever stands in it: a new row takes
    // them from the row the match still has.
    if (boxRank < 2) {
        // A column the caller already sets is skipped, or it would stand twice in the INSERT and
        // the inherited value would compete with the new one. When only Board is given, BTime
        // alone is inherited.
        for (const QString& c : {QStringLiteral("Board"), QStringLiteral("BTime")}) {
            if (insertColumns.contains(c)) continue;
            insertColumns << c;
            insertValues << (c == QStringLiteral("Board") ? board : time);
        }
    }
    // One placeholder is made per column, and three more follow for the tournament, match and
    // side. Placing an entry in a box that has a row gives PlayerId, Board and BTime, so six
    // placeholders for six values.
    ExecSql(db,
            QStringLiteral("INSERT INTO Draw (%1, TournamentId, MatchNum, Playerpos) VALUES (%2?, ?, ?)")
                .arg(insertColumns.join(QStringLiteral(", ")),
                     QStringLiteral("?, ").repeated(int(insertColumns.size()))),
            insertValues + QVariantList{tournamentId, matchNum, pos});
}

// Whether a row's board or time was set (not the column defaults).
bool HoldsBoardOrTime(const QVariant& board, const QVariant& time) {
    // A null value reads as empty text and so counts as not set. Board "0" with time "00:00" gives
    // false; board "0" with time "19:30" gives true, as one of the two is enough.
    const QString b = board.toString().trimmed(), t = time.toString().trimmed();
    return !(b.isEmpty() || b == QStringLiteral("0")) || !(t.isEmpty() || t == QStringLiteral("00:00"));
}

// The side rows chosen by `where` (with its `values`) lose their entry. A
// row is deleted while another row of its match is left, which carries the
// box's board and time on; the last row of a match that holds a board or a
// time stays without entry, legs and toss (`keepMatchId`: with its match id),
// so the box keeps them for whoever comes next.
void TakeSideRowsOff(const QSqlDatabase& db, const QString& where, const QVariantList& values, bool keepMatchId) {
    struct Row {
        int Id, Tournament, Match;
        bool Keeps;
    };
    // The chosen rows are collected before the first change, since the deletes and updates below
    // alter the very columns that `where` selects on. `where` goes into the statement as text, so
    // it must hold only constant SQL, with its values bound.
    std::vector<Row> rows;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, TournamentId, MatchNum, Board, BTime FROM Draw WHERE ") + where +
              QStringLiteral(" ORDER BY ID"),
          values);
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                        HoldsBoardOrTime(q.value(3), q.value(4))});
    for (const Row& r : rows) {
        // Asked again for each row, after the rows before it were dealt with. If rows 11 and 12
        // are both sides of match 5, both chosen and both with board "3", row 11 is deleted
        // because 12 is left; row 12 then finds no other and stays, emptied. An answer taken
        // beforehand would have deleted both and lost the board.
        const bool othersLeft =
            ScalarSql(db, QStringLiteral("SELECT 1 FROM Draw WHERE TournamentId = ? AND MatchNum = ? AND ID <> ?"),
                      {r.Tournament, r.Match, r.Id})
                .isValid();
        if (othersLeft || !r.Keeps) {
            ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE ID = ?"), {r.Id});
        } else {
            ExecSql(db,
                    keepMatchId ? QStringLiteral("UPDATE Draw SET PlayerId = NULL, LegsWon = 0, Start = 0 WHERE ID = ?")
                                : QStringLiteral("UPDATE Draw SET PlayerId = NULL, LegsWon = 0, Start = 0, MatchId = 0 "
                                                 "WHERE ID = ?"),
                    {r.Id});
        }
    }
}
} // namespace

TDrawSheetDbStore::TDrawSheetDbStore(const QSqlDatabase& db) : m_db(db) {}

// ---- reads --------------------------------------------------------------------------

namespace {

// The columns of a player record with its team's names, read by their
// place in this list (a sheet of 2048 places reads one per entry).
enum { cId, cName, cFirst, cLast, cTeam, cBirth, cType, cComments, cTeamN, cTshort, cSuf, cEntry, cNamesake };
// The column order must stay that of the enum above, since PlayerRecOfRow reads by position. The
// text ends in WHERE so that each caller adds its own condition. The inner join means a player
// whose team has no Teams row is not found.
const QString kPlayerRecSelect =
    QStringLiteral("SELECT P.ID, P.Name, P.FirstName, P.LastName, P.Team, P.BirthDate, P.PlayerType, P.Comments, "
                   "T.Name, T.ShortName, P.Suf, P.Entry, %1 FROM Players AS P INNER JOIN Teams AS T ON P.Team = T.ID "
                   "WHERE ")
        .arg(HasNamesakeSql(QStringLiteral("P")));

// Needs a query already standing on a row, and one made from kPlayerRecSelect; a query with other
// columns would fill the wrong fields without an error.
TPlayerRec PlayerRecOfRow(const KsmQuery& q) {
    const auto text = [&q](int c) { return q.value(c).toString(); };
    const auto number = [&q](int c) { return q.value(c).toInt(); };
    TPlayerRec rec;
    rec.Id = number(cId);
    rec.Name = text(cName);
    rec.FirstName = text(cFirst);
    rec.LastName = text(cLast);
    rec.Team = number(cTeam);
    rec.BirthDate = text(cBirth);
    rec.PlayerType = number(cType);
    rec.Comments = text(cComments);
    rec.TeamN = text(cTeamN);
    rec.Tshort = text(cTshort);
    rec.Suf = text(cSuf);
    rec.Entry = number(cEntry);
    rec.Namesake = number(cNamesake) != 0;
    rec.CutToLengths();
    return rec;
}

} // namespace

bool TDrawSheetDbStore::LoadPlayerRec(int id, TPlayerRec& rec) {
    // Players read ahead are used only while a unit is open. Within it the record is handed out as
    // it was when read, so a change made to that player later in the same unit is not seen here.
    if (m_unitDepth > 0) {
        const auto ahead = m_playersAhead.find(id);
        if (ahead != m_playersAhead.end()) {
            rec = ahead->second;
            return true;
        }
    }
    // Cleared before the read, so an unknown id returns false with a blank record instead of the
    // previous player's data.
    rec = TPlayerRec();
    KsmQuery q(m_db);
    q.prepare(kPlayerRecSelect + QStringLiteral("P.ID = ?"));
    q.bind(id).exec();
    if (!q.next()) return false;
    rec = PlayerRecOfRow(q);
    return true;
}

void TDrawSheetDbStore::ReadPlayersAhead(const std::vector<int>& ids) {
    // Outside a unit nothing would clear the stored players, and LoadPlayerRec would not look at
    // them, so there is nothing to gain from reading.
    if (m_unitDepth == 0) return;
    // In slices of bound values, one placeholder each; an id without a row
    // is read alone later and found missing, as before.
    constexpr size_t kSlice = 500;
    // SQLite limits how many values one statement can bind, hence the slices: 1200 ids are read as
    // 500, 500 and 200. An empty list runs no statement.
    for (size_t from = 0; from < ids.size(); from += kSlice) {
        const size_t to = std::min(ids.size(), from + kSlice);
        QVariantList values;
        for (size_t i = from; i < to; ++i) values << ids[i];
        KsmQuery q(m_db);
        q.run(kPlayerRecSelect + QStringLiteral("P.ID IN (%1)")
                                     .arg(QStringList(int(to - from), QStringLiteral("?")).join(QLatin1Char(','))),
              values);
        while (q.next()) {
            TPlayerRec rec = PlayerRecOfRow(q);
            const int id = rec.Id;
            m_playersAhead[id] = std::move(rec);
        }
    }
}

bool TDrawSheetDbStore::LoadPairName(int id, TPairNameData& pair) {
    // Reset first, so a pair that cannot be loaded leaves blank names and not those of the pair
    // before it.
    pair = TPairNameData();
    TKsmPairs p;
    p.SetConnection(m_db);
    if (!p.Load(id)) return false;
    pair.DisplayName = p.FTeam.FDisplayName;
    pair.TeamName = p.FTeam.FName;
    pair.ShortName = p.FTeam.FShortName;
    pair.FirstName = {p.FPlayer1.FFirstName, p.FPlayer2.FFirstName};
    pair.LastName = {p.FPlayer1.FLastName, p.FPlayer2.FLastName};
    pair.Entry = p.FEntry;
    return true;
}

bool TDrawSheetDbStore::LoadTripleName(int id, TTripleNameData& triple) {
    triple = TTripleNameData();
    TKsmTeamData t;
    t.SetConnection(m_db);
    t.Load(id, ttTriples, true);
    // The load's outcome is read from the id: 0 means no such triple.
    if (t.FId == 0) return false;
    // The triple keeps its team's id; the short name is the team row's.
    TTeam team;
    // A triple without a team, or whose team does not load, still counts as found; only its short
    // name stays empty.
    team.SetConnection(m_db);
    team.FLoadId = t.FTeam.FId;
    if (team.FLoadId > 0 && team.Load(false)) triple.ShortName = team.FShortName;
    triple.DisplayName = t.FTeam.FDisplayName;
    triple.Entry = t.FEntry;
    for (int i = 0; i < 3; ++i) {
        // A place without a player gives a null pointer and keeps its blank names, so the three
        // indexes still match the places in the triple.
        if (const TKsmPlayer* p = t.GetPlayer(i)) {
            triple.FirstName[i] = p->FFirstName;
            triple.LastName[i] = p->FLastName;
        }
    }
    return true;
}

bool TDrawSheetDbStore::LoadFourPersTeam(int id, TFourPersTeamData& team) {
    team = TFourPersTeamData();
    KsmQuery q(m_db);
    // The names come from subselects and not from joins, so a team with an empty place or a
    // deleted player is still returned, with that one name empty.
    q.run(QStringLiteral("SELECT F.ID AS TID, F.Comments, F.Player1, F.Player2, F.Player3, F.Player4, "
                         "(SELECT Name FROM Players AS X WHERE X.ID = F.Player1) AS P1, "
                         "(SELECT Name FROM Players AS X WHERE X.ID = F.Player2) AS P2, "
                         "(SELECT Name FROM Players AS X WHERE X.ID = F.Player3) AS P3, "
                         "(SELECT Name FROM Players AS X WHERE X.ID = F.Player4) AS P4, F.TeamName, F.Display "
                         "FROM FourPersTeam AS F WHERE F.ID = ?"),
          {id});
    if (!q.next()) return false;
    team.TId = q.asInt(QStringLiteral("TID"));
    // Places count from 0 in the struct and from 1 in the columns: i = 0 reads Player1 and P1, i =
    // 3 reads Player4 and P4.
    for (int i = 0; i < 4; ++i) {
        team.Player[i] = q.asInt(QStringLiteral("Player%1").arg(i + 1));
        team.P[i] = q.asString(QStringLiteral("P%1").arg(i + 1));
    }
    team.Id = team.TId;
    team.TeamName = q.asString(QStringLiteral("TeamName"));
    team.Comments = q.asString(QStringLiteral("Comments"));
    team.Display = q.asString(QStringLiteral("Display"));
    return true;
}

TMatchResult TDrawSheetDbStore::ReadMatchResult(int matchId) {
    TMatchResult r;
    KsmQuery q(m_db);
    // The highest leg number sorts first, so the two rows read are the two sides of the last leg,
    // the lower FScoreSide becoming A. Their counts are taken as they stand and nothing is summed:
    // rows with 3 and 2 legs won give 3-2. In a match played in sets the sets won are taken
    // instead. A match without rows returns the default result.
    q.run(QStringLiteral("SELECT FPlayerId, FMatchtype, FTeamId, "
                         "CASE WHEN FIsSetActive <> 0 THEN FSetsWon ELSE FLegsWon END AS Won "
                         "FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum DESC, FScoreSide LIMIT 2"),
          {matchId});
    // Reads the row the query stands on, so it may be called only after next() has returned true.
    // A team match is identified by its team, as the draw holds the team's id and not a player's.
    const auto idOf = [&q] {
        return q.asInt(QStringLiteral("FMatchtype")) == kTeamMatchtype ? q.asInt(QStringLiteral("FTeamId"))
                                                                        : q.asInt(QStringLiteral("FPlayerId"));
    };
    if (q.next()) {
        r.IdA = idOf();
        r.WonA = q.asInt(QStringLiteral("Won"));
    }
    if (q.next()) {
        r.IdB = idOf();
        r.WonB = q.asInt(QStringLiteral("Won"));
    }
    return r;
}

// ---- writes -------------------------------------------------------------------------

void TDrawSheetDbStore::InOneUnit(const std::function<void()>& work) {
    // Counts nested units. The destructor also runs when `work` throws, so the count cannot stay
    // raised. An inner unit ending takes it from 2 to 1 and keeps the players read ahead; the
    // outermost takes it to 0 and drops them, so the next unit reads fresh records.
    struct TDepth {
        TDrawSheetDbStore& Store;
        explicit TDepth(TDrawSheetDbStore& s) : Store(s) { ++Store.m_unitDepth; }
        ~TDepth() {
            if (--Store.m_unitDepth == 0) Store.m_playersAhead.clear();
        }
    } depth(*this);
    // Runs while `depth` is alive, so the players read ahead last until the transaction has ended.
    InTransaction(m_db, work);
}

void TDrawSheetDbStore::DeleteDrawRows(int tournamentId, int entryId, int index, bool sideIsPlayer1) {
    InTransaction(m_db, [&] {
        if (IsBye(entryId)) {
            // A bye stands in one place only: that side's row goes, later matches stay.
            TakeSideRowsOff(m_db,
                            QStringLiteral("TournamentId = ? AND PlayerId = ? AND MatchNum = ? AND Playerpos = ?"),
                            {tournamentId, entryId, index, sideIsPlayer1 ? 1 : 0}, true);
        } else {
            // A real entry leaves this match and every higher-numbered one it had reached. With
            // rows in matches 3 and 40, index 3 removes both, while index 40 leaves match 3 alone.
            // A row that must stay for its board or time keeps its match id.
            TakeSideRowsOff(m_db, QStringLiteral("TournamentId = ? AND PlayerId = ? AND MatchNum >= ?"),
                            {tournamentId, entryId, index}, true);
        }
    });
}

void TDrawSheetDbStore::StoreClickedLegs(int tournamentId, int matchNum, int playerId1, int legs1, int playerId2,
                                         int legs2) {
    InTransaction(m_db, [&] {
        // Rows are found by entry and not by side, so the caller need not know who stands above.
        // An entry that is not in this match changes nothing, and no row is created.
        const QString sql =
            QStringLiteral("UPDATE Draw SET LegsWon = ? WHERE TournamentId = ? AND MatchNum = ? AND PlayerId = ?");
        ExecSql(m_db, sql, {legs1, tournamentId, matchNum, playerId1});
        ExecSql(m_db, sql, {legs2, tournamentId, matchNum, playerId2});
    });
}

void TDrawSheetDbStore::StoreBoardAndTime(int tournamentId, int matchNum, const QString& board,
                                          const QString& time) {
    InTransaction(m_db, [&] {
        // Both sides get the values, so whichever row is left later still carries them. A side
        // without a row gets one without an entry.
        for (const int pos : {1, 0})
            StoreSideRow(m_db, tournamentId, matchNum, pos, {QStringLiteral("Board"), QStringLiteral("BTime")},
                         {board, time});
    });
}

void TDrawSheetDbStore::StoreAssignedMatch(int tournamentId, int matchNum, int matchId, const TMatchResult& r) {
    InTransaction(m_db, [&] {
        // The link must be written first: the two updates below find their rows by this match id,
        // and with a newly assigned match they would otherwise hit none. They also go by entry id,
        // so a result whose entries do not stand in the box links the match but leaves the legs
        // alone.
        ExecSql(m_db, QStringLiteral("UPDATE Draw SET MatchId = ? WHERE TournamentId = ? AND MatchNum = ?"),
                {matchId, tournamentId, matchNum});
        const QString legs =
            QStringLiteral("UPDATE Draw SET LegsWon = ? WHERE MatchId = ? AND TournamentId = ? AND PlayerId = ?");
        ExecSql(m_db, legs, {r.WonA, matchId, tournamentId, r.IdA});
        ExecSql(m_db, legs, {r.WonB, matchId, tournamentId, r.IdB});
    });
}

// ---- the window's rows --------------------------------------------------------------

std::vector<TDrawRow> TDrawSheetDbStore::LoadDrawRows(int tournamentId, bool singles) {
    return ReadDrawRows(tournamentId, singles, nullptr);
}

std::vector<TDrawRow> TDrawSheetDbStore::LoadDrawRows(int tournamentId, bool singles,
                                                      const std::vector<int>& matchNums) {
    // An empty choice means no rows. It must not reach ReadDrawRows as a null pointer, which
    // stands there for the whole draw.
    if (matchNums.empty()) return {};
    return ReadDrawRows(tournamentId, singles, &matchNums);
}

std::vector<TDrawRow> TDrawSheetDbStore::ReadDrawRows(int tournamentId, bool singles,
                                                      const std::vector<int>* matchNums) {
    // Chosen matches are bound as values, one placeholder each.
    QString chosen;
    // The tournament is bound first because its placeholder comes before the list. Matches 3 and 7
    // add "IN (?,?)" and the values become tournament, 3, 7.
    QVariantList values{tournamentId};
    if (matchNums) {
        QStringList marks;
        for (int m : *matchNums) {
            marks << QStringLiteral("?");
            values << m;
        }
        chosen = QStringLiteral(" AND D.MatchNum IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    // The upper side (Playerpos true) first.
    const QString plain = QStringLiteral(
        "SELECT D.* FROM Draw AS D WHERE D.TournamentId = ?%1 ORDER BY D.MatchNum, (D.Playerpos <> 0) DESC, D.ID")
                              .arg(chosen);
    // The outer join keeps sides that have no player row, such as one left empty to hold a board
    // and time; an inner join would make them vanish from the sheet. The team names are subselects
    // for the same reason.
    const QString joined = QStringLiteral(
        "SELECT D.*, P.Name AS PlayerName, P.FirstName, P.LastName, P.Suf, P.Entry, P.PlayerType, "
        "(SELECT Name FROM Teams WHERE ID = P.Team) AS TeamN, "
        "(SELECT ShortName FROM Teams WHERE ID = P.Team) AS Tshort, %2 AS Namesake "
        "FROM Draw AS D LEFT OUTER JOIN Players AS P ON D.PlayerId = P.ID "
        "WHERE D.TournamentId = ?%1 ORDER BY D.MatchNum, (D.Playerpos <> 0) DESC, D.ID")
                               .arg(chosen, HasNamesakeSql(QStringLiteral("P")));
    std::vector<TDrawRow> rows;
    KsmQuery q(m_db);
    q.run(singles ? joined : plain, values);
    while (q.next()) {
        TDrawRow r;
        r.MatchNum = q.asInt(QStringLiteral("MatchNum"));
        r.Upper = q.asInt(QStringLiteral("Playerpos")) != 0;
        r.PlayerId = q.asInt(QStringLiteral("PlayerId"));
        r.LegsWon = q.asInt(QStringLiteral("LegsWon"));
        r.MatchId = q.asInt(QStringLiteral("MatchId"));
        r.Board = q.asString(QStringLiteral("Board"));
        r.BTime = q.asString(QStringLiteral("BTime"));
        // In other draws PlayerId is the id of a pair or team, which may equal some player's
        // number, so the player fields are left blank there.
        if (singles) {
            TPlayerRec& p = r.Player;
            // Taken from the draw row, so the id is present even when no player record was found
            // and the names are empty.
            p.Id = r.PlayerId;
            p.FirstName = q.asString(QStringLiteral("FirstName"));
            p.LastName = q.asString(QStringLiteral("LastName"));
            p.Name = q.asString(QStringLiteral("PlayerName"));
            p.TeamN = q.asString(QStringLiteral("TeamN"));
            p.Tshort = q.asString(QStringLiteral("Tshort"));
            p.Suf = q.asString(QStringLiteral("Suf"));
            p.Entry = q.asInt(QStringLiteral("Entry"));
            p.PlayerType = q.asInt(QStringLiteral("PlayerType"));
            p.Namesake = q.asInt(QStringLiteral("Namesake")) != 0;
            p.CutToLengths();
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Example for the legs rule: a row holding entry 42 with 3 legs keeps the 3 when 42 is placed
// again, and goes to 0 when 57 is placed. The id is passed twice, once for the rule and once for
// the column. A new row has no old legs, so the insert does not use the rule.
void TDrawSheetDbStore::StorePlacedEntry(int tournamentId, int matchNum, bool upper, int playerId) {
    // Another entry on that side does not take over the legs the one before
    // won there (every value on the right is the row's old one).
    StoreSideRow(m_db, tournamentId, matchNum, upper ? 1 : 0, {QStringLiteral("PlayerId")}, {playerId},
                 QStringLiteral("LegsWon = CASE WHEN PlayerId IS ? THEN LegsWon ELSE 0 END"), {playerId});
}

std::optional<std::vector<TStoredSide>> TDrawSheetDbStore::LoadStoredSides(int tournamentId,
                                                                            const std::vector<int>& matchNums) {
    std::vector<TStoredSide> sides;
    // An empty request gives a filled optional with an empty list, which is different from no
    // value at all.
    if (matchNums.empty()) return sides;
    QVariantList values{tournamentId};
    for (int m : matchNums) values << m;
    KsmQuery q(m_db);
    // The repeated text ends in a comma and a space, which chopped(2) removes: three matches give
    // "?, ?, ?". The upper side comes first in each match, and a side without an entry is returned
    // with id 0.
    q.run(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, LegsWon, MatchId FROM Draw WHERE TournamentId = ? "
                         "AND MatchNum IN (%1) ORDER BY MatchNum, (Playerpos <> 0) DESC, ID")
              .arg(QStringLiteral("?, ").repeated(int(matchNums.size())).chopped(2)),
          values);
    while (q.next())
        sides.push_back({q.value(0).toInt(), q.value(1).toInt() != 0, q.value(2).toInt(), q.value(3).toInt(),
                         q.value(4).toInt()});
    return sides;
}

void TDrawSheetDbStore::NoticeChanged(int tournamentId, const void* origin, const std::vector<int>& boxes) {
    // Everything is captured by value because the call may run long after this method has
    // returned, when the caller's `boxes` could be gone. `origin` is passed on as a bare address
    // and not followed here.
    KsmTransaction::afterCommit(m_db, [tournamentId, origin, boxes] {
        TDrawChange change;
        change.TournamentId = tournamentId;
        change.Origin = origin;
        change.Boxes = boxes;
        TDrawChangeNotice::Tell(change);
    });
}

std::optional<TStoredDrawRows> TDrawSheetDbStore::ReadStoredDraw(int tournamentId) {
    // A tournament deleted since the window read it has no draw to change.
    RefuseMissingTournament(m_db, tournamentId);
    TKsmTournaments t(m_db);
    // A missing tournament has already thrown above, so an empty result here means that its record
    // did not load.
    if (!t.Load(tournamentId)) return std::nullopt;
    TStoredDrawRows draw;
    draw.TournamentId = tournamentId;
    draw.Title = t.FName;
    // Stored numbers are brought into range before they shape a bracket: a draw type of -1 becomes
    // 0, one above dr2048 becomes dr2048, and a group count of 0 becomes 1.
    draw.DrawType = static_cast<TDrawType>(std::clamp(t.FDrawType, 0, static_cast<int>(dr2048)));
    draw.Groups = std::max(1, t.FGroups);
    draw.Matchtype = t.FMatchType;
    draw.Playertype = t.FPlayerType;
    draw.RoundFormats = LoadTourFormatRows(m_db, tournamentId);
    // Match type 0 is singles, the one kind whose rows are read together with the player's names.
    draw.Rows = LoadDrawRows(tournamentId, draw.Matchtype == 0);
    return draw;
}

void TDrawSheetDbStore::DeleteTournamentRows(int tournamentId) {
    ExecSql(m_db, QStringLiteral("DELETE FROM Draw WHERE TournamentId = ?"), {tournamentId});
}

void TDrawSheetDbStore::AppendImportedRows(int tournamentId, const std::vector<TImportedDrawRow>& rows) {
    InTransaction(m_db, [&] {
        // An import without rows passes even when the tournament is gone, as it writes nothing.
        if (!rows.empty()) RefuseMissingTournament(m_db, tournamentId);
        for (const TImportedDrawRow& r : rows) {
            // An empty date is bound as null so that COALESCE puts in the current local time;
            // empty text would be stored as it is. Rows are only added, so importing the same
            // match twice would leave it with doubled sides.
            const QVariant date = r.TheDate.isEmpty() ? QVariant() : QVariant(r.TheDate);
            ExecSql(m_db,
                    QStringLiteral("INSERT INTO Draw (TournamentId, MatchId, MatchNum, Playerpos, PlayerId, LegsWon, "
                                   "BTime, Board, TheDate, Paid, Start) VALUES (?, 0, ?, ?, ?, ?, ?, ?, "
                                   "COALESCE(?, strftime('%Y-%m-%d %H:%M:%S','now','localtime')), ?, 0)"),
                    {tournamentId, r.MatchNum, r.Upper ? 1 : 0, r.PlayerId, r.LegsWon, r.BTime, r.Board, date,
                     r.Paid ? 1 : 0});
        }
    });
}
// ---- playing the draw ------------------------------------------------------------------

void TDrawSheetDbStore::StoreMatchId(int tournamentId, int matchNum, int matchId) {
    // Sets the link on both sides and leaves the legs alone, unlike StoreAssignedMatch; 0 removes
    // the link.
    ExecSql(m_db, QStringLiteral("UPDATE Draw SET MatchId = ? WHERE TournamentId = ? AND MatchNum = ?"),
            {matchId, tournamentId, matchNum});
}

void TDrawSheetDbStore::ClearMatchSide(int tournamentId, int matchNum, bool upper, int entryId, int newEntryId) {
    InTransaction(m_db, [&] {
        // Both sides lose their legs and the link, not just the one named: with an entry changed,
        // the old result no longer belongs to this box.
        ExecSql(m_db, QStringLiteral("UPDATE Draw SET LegsWon = 0, MatchId = 0 WHERE TournamentId = ? AND MatchNum = ?"),
                {tournamentId, matchNum});
        const QVariantList side{tournamentId, matchNum, upper ? 1 : 0, entryId};
        // A replacement goes into the same row, which keeps the board and time. Without one the
        // side is taken off. Both ways also ask for `entryId`, so a side that meanwhile holds
        // someone else is not touched.
        if (newEntryId > 0) {
            ExecSql(m_db,
                    QStringLiteral("UPDATE Draw SET PlayerId = ? WHERE TournamentId = ? AND MatchNum = ? "
                                   "AND (Playerpos <> 0) = ? AND PlayerId = ?"),
                    QVariantList{newEntryId} + side);
        } else {
            TakeSideRowsOff(m_db,
                            QStringLiteral("TournamentId = ? AND MatchNum = ? AND (Playerpos <> 0) = ? AND PlayerId = ?"),
                            side, false);
        }
    });
}

void TDrawSheetDbStore::StoreMatchText(int tournamentId, int matchNum, TMatchText column, const QString& text) {
    // Column names from constants only.
    const QString name = column == mtBoard ? QStringLiteral("Board") : QStringLiteral("BTime");
    InTransaction(m_db, [&] {
        // Both sides are written to keep the box's text the same on each. If only an upper row
        // exists, it is updated first, and the lower row is then added with the new text and the
        // other column copied from the upper one.
        for (const int pos : {1, 0}) StoreSideRow(m_db, tournamentId, matchNum, pos, {name}, {text});
    });
}

int TDrawSheetDbStore::FindMatchOfPlayers(int playerId1, int playerId2, int tournamentId) {
    // The two may stand on either side. If they share more than one match, the highest number
    // wins: with matches 4 and 30 the answer is 30. No shared match gives -1.
    const QVariant m = ScalarSql(
        m_db,
        QStringLiteral("SELECT A.MatchNum FROM Draw AS A WHERE A.TournamentId = ? AND A.PlayerId = ? AND EXISTS "
                       "(SELECT 1 FROM Draw AS B WHERE B.TournamentId = A.TournamentId AND B.MatchNum = A.MatchNum "
                       "AND B.PlayerId = ?) ORDER BY A.MatchNum DESC LIMIT 1"),
        {tournamentId, playerId1, playerId2});
    return m.isValid() && !m.isNull() ? m.toInt() : -1;
}

bool TDrawSheetDbStore::HoldsMatch(int tournamentId, int matchId) {
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT 1 FROM Draw WHERE TournamentId = ? AND MatchId = ? LIMIT 1"), {tournamentId, matchId});
    return q.next();
}

// ---- the box an imported match takes -------------------------------------------------------

std::vector<TDrawSheetDbStore::TOpenBox> TDrawSheetDbStore::FindBoxesOfPair(int leftId, int rightId) {
    std::vector<TOpenBox> boxes;
    KsmQuery q(m_db);
    // DISTINCT returns a box once even if a side has several rows. The order decides which box a
    // caller tries first: match 2 of tournament 9 comes before match 5 of tournament 1. Linked and
    // decided boxes are returned too, so the caller has to test for an open one. A missing match
    // type reads as 0, singles.
    q.run(QStringLiteral("SELECT DISTINCT a.TournamentId, a.MatchNum, COALESCE(t.MatchType, 0) FROM Draw a JOIN Draw b "
                         "ON b.TournamentId = a.TournamentId AND b.MatchNum = a.MatchNum LEFT JOIN Tournament t ON "
                         "t.ID = a.TournamentId WHERE a.PlayerId = ? AND b.PlayerId = ? "
                         "ORDER BY a.MatchNum, a.TournamentId"),
          {leftId, rightId});
    while (q.next()) boxes.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    return boxes;
}

std::vector<int> TDrawSheetDbStore::EntryIdsInBoxes(bool& anyOther) {
    std::vector<int> ids;
    anyOther = false;
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT DISTINCT PlayerId FROM Draw WHERE PlayerId IS NOT NULL"));
    while (q.next()) {
        bool ok = false;
        const int id = q.value(0).toInt(&ok);
        // SQLite can hold text in a number column. One id that is not a number ends the read with
        // an empty list and `anyOther` set, so the flag must be checked before an empty list is
        // taken to mean that no entries exist.
        if (!ok) {
            anyOther = true;
            return {};
        }
        ids.push_back(id);
    }
    return ids;
}

void TDrawSheetDbStore::ReleaseDeletedMatch(int matchId) {
    // Works across all tournaments that hold the match. Entries stay where they are, including a
    // winner already placed in a later box.
    ExecSql(m_db, QStringLiteral("UPDATE Draw SET LegsWon = 0, MatchId = 0 WHERE MatchId = ?"), {matchId});
}

// ---- the draw lists' writes --------------------------------------------------------------

void TDrawSheetDbStore::StoreToss(int tournamentId, int matchNum, bool upperFirst, bool lowerFirst) {
    // Each side's row takes its own flag: with `upperFirst` alone the upper row gets 1 and the
    // lower 0. Both flags false clears an earlier toss.
    ExecSql(m_db,
            QStringLiteral("UPDATE Draw SET Start=CASE WHEN (Playerpos=? AND ?) OR (Playerpos=? AND ?) THEN 1 ELSE 0 END "
                           "WHERE TournamentId=? AND MatchNum=?"),
            {true, upperFirst, false, lowerFirst, tournamentId, matchNum});
}

void TDrawSheetDbStore::StorePaid(int tournamentId, int entryId, bool paid) {
    // Marks the entry's rows in all its matches of this tournament, so the rounds agree on whether
    // it has paid.
    ExecSql(m_db, QStringLiteral("UPDATE Draw SET Paid=? WHERE PlayerId=? AND TournamentId=?"),
            {paid ? 1 : 0, entryId, tournamentId});
}

void TDrawSheetDbStore::CopyPaidFromRegister(int tournamentId, TPaidRegister from) {
    // The table name is one of two constants, never outside text.
    const QString table = from == TPaidRegister::Pairs ? QStringLiteral("Pairs") : QStringLiteral("Players");
    InTransaction(m_db, [&] {
        // An entry without a row in the register, such as an empty side, makes the subselect null,
        // and COALESCE stores it as not paid. Marks set earlier in this draw are overwritten.
        ExecSql(m_db,
                QStringLiteral("UPDATE Draw SET Paid=COALESCE((SELECT CASE WHEN P.Paid THEN 1 ELSE 0 END FROM %1 AS P "
                               "WHERE P.Id=Draw.PlayerId), 0) WHERE TournamentId=?")
                    .arg(table),
                {tournamentId});
    });
}
