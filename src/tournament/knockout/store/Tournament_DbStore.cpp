/*
 * Keeps a tournament's own row, round formats, ranking points and Draw rows in step by writing
 * them in one transaction. Creating and updating save the Tournament row first, because the points
 * and formats are stored under its id. Draw rows are written and deleted through a TDrawPlayOwner
 * on a bracket built just for that call. Notices to open windows are registered inside the
 * transaction and go out after the commit.
 */
#include "tournament/knockout/store/Tournament_DbStore.h"

#include "tournament/knockout/DrawChangeNotice.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/TourFormat_DbStore.h"

#include <algorithm>

TTournamentDbStore::TTournamentDbStore(const QSqlDatabase& db) : m_db(db) {}

// ---- round formats ------------------------------------------------------------------

void TTournamentDbStore::SaveTourFormat(const TRoundFormats& formats) { SaveTourFormatRows(m_db, formats); }

TRoundFormats TTournamentDbStore::LoadTourFormat(int tournamentId) { return LoadTourFormatRows(m_db, tournamentId); }

TRoundFormats TTournamentDbStore::LoadFinalsFormat(int tournamentId) {
    const TRoundFormats main = LoadTourFormat(tournamentId);
    return main.RowCount > 0 ? FinalsRoundFormats(main) : TRoundFormats();
}

// ---- ranking points -----------------------------------------------------------------

void TTournamentDbStore::SaveRankingPoints(int tournamentId, int drawType, const TRankingPoints& points) {
    InTransaction(m_db, [&] {
        // Each place is found by tournament, match number and win flag, then updated by its ID or
        // inserted when it has no row, so saving twice adds no second set.
        for (int n = 1; n <= RankingPlaceCount(drawType); ++n) {
            const TRankingPlace place = RankingPlace(drawType, n);
            const int win = place.Win ? 1 : 0;
            // The test (Win <> 0) matches any nonzero stored flag with 1. If a place has several
            // rows the lowest ID is taken, as in LoadRankingPoints, so both work on the same row.
            const QVariant id = ScalarSql(m_db,
                                          QStringLiteral("SELECT ID FROM WDFPoints WHERE TournamentId = ? AND "
                                                         "Matchnum = ? AND (Win <> 0) = ? ORDER BY ID LIMIT 1"),
                                          {tournamentId, place.Matchnum, win});
            if (id.isValid() && !id.isNull())
                ExecSql(m_db, QStringLiteral("UPDATE WDFPoints SET PosPoints = ?, RoundNum = ?, Win = ? WHERE ID = ?"),
                        {points[n - 1], place.RoundNum, win, id});
            else
                ExecSql(m_db,
                        QStringLiteral("INSERT INTO WDFPoints (TournamentId, Win, Matchnum, PosPoints, RoundNum) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {tournamentId, win, place.Matchnum, points[n - 1], place.RoundNum});
        }
    });
}

TRankingPoints TTournamentDbStore::LoadRankingPoints(int tournamentId, int drawType) {
    TRankingPoints points{};
    for (int n = 1; n <= RankingPlaceCount(drawType); ++n) {
        const TRankingPlace place = RankingPlace(drawType, n);
        // This lookup has to stay the same as the one in SaveRankingPoints, or a place would be
        // read from another row than the one written.
        points[n - 1] = ScalarSql(m_db,
                                  QStringLiteral("SELECT PosPoints FROM WDFPoints WHERE TournamentId = ? AND "
                                                 "Matchnum = ? AND (Win <> 0) = ? ORDER BY ID LIMIT 1"),
                                  {tournamentId, place.Matchnum, place.Win ? 1 : 0}, 0)
                            .toInt();
    }
    return points;
}

// ---- whole tournaments --------------------------------------------------------------

namespace {

// Every tournament list (another tournament window's too) shows the line of
// a tournament made or changed, once it is stored.
void TellListed(const QSqlDatabase& db, int tournamentId) {
    // The id is captured by value because the callback runs after this function has returned.
    KsmTransaction::afterCommit(db, [tournamentId] {
        TDrawChange listed;
        listed.TournamentId = tournamentId;
        listed.Listed = true;
        TDrawChangeNotice::Tell(listed);
    });
}

} // namespace

int TTournamentDbStore::CreateTournament(TKsmTournaments& tournament, TRoundFormats formats,
                                         const TRankingPoints& points, const std::vector<TDrawPlacement>& placements,
                                         const QDateTime& date) {
    // Saving changes the object while the transaction can still fail, so a copy is kept to put it
    // back.
    const TKsmTournaments before = tournament;
    try {
        InTransaction(m_db, [&] {
            // An id left from a stored tournament is cleared so that Save makes a new row instead
            // of changing that one.
            tournament.FId = 0;
            const int id = tournament.Save(date);
            SaveRankingPoints(id, tournament.FDrawType, points);
            // The id exists only after Save. The formats are a by-value copy, so the caller's
            // object keeps its own id.
            formats.TournamentId = id;
            SaveTourFormat(formats);
            if (!placements.empty()) {
                // The new draw's byes go through its owner, on the bracket
                // the tournament makes.
                TDrawBracket bracket;
                // The draw type is held within 0 to dr2048 before the cast, so -1 becomes 0 and no
                // value outside the enum's range reaches the bracket. A group count below 1 is
                // taken as one group.
                bracket.SetDrawType(static_cast<TDrawType>(std::clamp(tournament.FDrawType, 0, int(dr2048))));
                bracket.SetGroups(std::max(1, tournament.FGroups));
                bracket.Matchtype = tournament.FMatchType;
                bracket.Playertype = tournament.FPlayerType;
                bracket.RoundFormats = formats;
                bracket.ApplyRoundFormats();
                bracket.TournamentId = id;
                TPlacements first;
                // The order here is match, entry, side, while TDrawPlacement has the side before
                // the player.
                for (const TDrawPlacement& p : placements) first.push_back({p.MatchNum, p.PlayerId, p.Upper});
                // The draw store is made on the same connection, so its rows join the open
                // transaction and vanish with the rest on a failure.
                TDrawPlayOwner(bracket, std::make_shared<TDrawSheetDbStore>(m_db), true).StoreFirstPlacements(first);
            }
            TellListed(m_db, id);
        });
    } catch (...) {
        tournament = before;  // nothing was stored: the object names no row either
        throw;
    }
    return tournament.FId;
}

void TTournamentDbStore::UpdateTournament(TKsmTournaments& tournament, TRoundFormats formats,
                                          const TRankingPoints& points) {
    InTransaction(m_db, [&] {
        tournament.Save();
        SaveRankingPoints(tournament.FId, tournament.FDrawType, points);
        // The rows go under the id of the saved tournament, whatever id the passed formats carry.
        formats.TournamentId = tournament.FId;
        SaveTourFormat(formats);
        TellListed(m_db, tournament.FId);
    });
}

void TTournamentDbStore::RedateTournament(TKsmTournaments& tournament, const QDateTime& date) {
    // The transaction ties the notice to the stored date: the lists are told after the commit,
    // when they can read the new value.
    InTransaction(m_db, [&] {
        tournament.SaveDate(date);
        TellListed(m_db, tournament.FId);
    });
}

void TTournamentDbStore::DeleteTournament(int tournamentId) {
    // Without a ready connection nothing is deleted and no notice is sent; the caller gets no
    // error from here.
    if (!KsmConnectionReady(m_db, true)) return;
    InTransaction(m_db, [&] {
        ExecSql(m_db, QStringLiteral("DELETE FROM Tourformat WHERE TournamentId = ?"), {tournamentId});
        ExecSql(m_db, QStringLiteral("DELETE FROM WDFPoints WHERE TournamentId = ?"), {tournamentId});
        // Only the id is set on this bracket; the size, kinds and formats of the draw are not
        // loaded for the deletion. The Tournament row goes last, so it still exists while the Draw
        // rows are removed.
        TDrawBracket bracket;
        bracket.TournamentId = tournamentId;
        TDrawPlayOwner(bracket, std::make_shared<TDrawSheetDbStore>(m_db), true).DeleteWithTournament();
        TKsmTournaments tournament(m_db);
        tournament.Delete(tournamentId);
        // Whoever shows its draw (a tournament window, the player pool) is told once it is gone.
        KsmTransaction::afterCommit(m_db, [tournamentId] {
            TDrawChange gone;
            gone.TournamentId = tournamentId;
            gone.Deleted = true;
            TDrawChangeNotice::Tell(gone);
        });
    });
}
