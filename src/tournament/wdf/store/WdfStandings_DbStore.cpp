/*
 * Stores the wins, bonus and team KO mark of a sorted group in the table lines of the entries'
 * countries. The table's kind must fit the event; otherwise the result only reports that the table
 * exists, with its title. The bonus is worked out over the full list before a row is written, and
 * the writes share one transaction.
 */
#include "tournament/wdf/store/WdfStandings_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "tournament/wdf/WdfTables_Rules.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"

namespace {

// The country of an entry; 0 when the entry has no row.
int teamOfEntry(const QSqlDatabase& db, TWdfEntryKind kind, int id) {
    switch (kind) {
    case weFourTeam: {
        TKsmTeamData t;
        t.SetConnection(db);
        t.Load(id, ttFourPersTeam, false);
        return t.FId > 0 ? t.FTeam.FId : 0;
    }
    case wePair: {
        TKsmPairs p;
        p.SetConnection(db);
        return p.Load(id) ? p.FTeam.FLoadId : 0;
    }
    case wePlayer: {
        TKsmPlayer p;
        p.SetConnection(db);
        return p.LoadById(id, 0, true) ? p.FTeam.FLoadId : 0;
    }
    }
    return 0;
}

}  // namespace

TWdfStandingsSave SaveWdfStandingsPoints(const QSqlDatabase& db, int wdfId, int wdfType,
                                         const std::vector<TWdfStandingsEntry>& rows) {
    TWdfStandingsSave result;
    TWdfTablesDbStore store(db);
    const auto table = store.LoadTable(wdfId);
    if (!table) return result;
    result.TableFound = true;
    result.Title = table->Title;
    const auto target = WdfStandingsTarget(wdfType, table->Playertype);
    if (!target) return result;
    std::vector<int> won;
    for (const auto& r : rows) won.push_back(r.Won);
    const std::vector<int> bonus = WdfStandingsBonus(won);
    InTransaction(db, [&] {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int team = teamOfEntry(db, target->Entry, rows[i].Id);
            // Skipped rows keep their place in the standings: `i` still counts them, so the bonus
            // and rank of later rows do not shift.
            if (team <= 0) continue;
            // Read before the writes, because the KO rule needs the TKo value the line held before
            // this save.
            const auto line = store.LoadLine(wdfId, team);
            if (!line) continue;
            store.SetLinePoints(wdfId, team, target->Points, rows[i].Won);
            store.SetLinePoints(wdfId, team, target->Bonus, bonus[i]);
            if (wdfType == wtMensTeam)
                store.SetLinePoints(wdfId, team, wcTKo,
                                    WdfStandingsTko(static_cast<int>(i) + 1, rows[i].Won, line->Value(wcTKo)));
            result.Saved = true;
        }
    });
    return result;
}
