/*
 * Turns the stored rows of a draw into one list row per match. ReadListViewRows walks the Draw
 * rows in order and joins two neighbours with the same match number into a left and a right side.
 * TEntryTexts supplies the names: it formats an id once and then answers from its cache. For
 * singles its players must be handed over before the first text is asked for, while the other
 * kinds are read through the store on demand.
 */
#include "tournament/lists/store/DrawListView_DbStore.h"

#include "tournament/ByeEntry.h"
#include "tournament/lists/DrawPrint_Rules.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "data/db/KsmSql.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace {

// Entry texts by id, each entry read once.
class TEntryTexts {
public:
    // The store is kept by reference, so it must outlive this object.
    TEntryTexts(TDrawSheetDbStore& store, int matchType, int singlesFormat, int pairsFormat)
        : m_store(store), m_matchType(matchType), m_singles(singlesFormat), m_pairs(pairsFormat) {}

    // The register players of a singles draw, each read once with its team
    // (a player of no team too).
    void TakePlayers(const std::vector<TDrawRow>& joined, const QSet<int>& registered) {
        // Must run before Text is called for a singles draw: an id met earlier would be cached as
        // "Unknown" and stay so.
        for (const TDrawRow& r : joined)
            if (registered.contains(r.PlayerId)) m_players.insert(r.PlayerId, r.Player);
    }

    QString Text(int id) {
        // The bye is answered before the cache and the register, whatever the match type.
        if (IsBye(id)) return kByeText;
        const auto it = m_texts.constFind(id);
        if (it != m_texts.constEnd()) return *it;
        const QString text = Read(id);
        m_texts.insert(id, text);
        return text;
    }

private:
    QString Read(int id) {
        switch (m_matchType) {
        case 0: {
            const auto it = m_players.constFind(id);
            // Singles are never read from the store here; an id that TakePlayers did not take has
            // no record to format.
            return it != m_players.constEnd() ? ListSinglesName(m_singles, *it) : QStringLiteral("Unknown");
        }
        case 1:
        case 2:
        case 3: {
            TPairNameData pair;
            m_store.LoadPairName(id, pair);
            return ListPairsName(m_pairs, pair);
        }
        case 4: {
            TFourPersTeamData team;
            m_store.LoadFourPersTeam(id, team);
            return team.Display;
        }
        case 5: {
            TTripleNameData triple;
            m_store.LoadTripleName(id, triple);
            return FormatTriplesName(m_pairs, triple);
        }
        default: return {};
        }
    }

    TDrawSheetDbStore& m_store;
    int m_matchType, m_singles, m_pairs;
    QHash<int, QString> m_texts;
    QHash<int, TPlayerRec> m_players;
};

// The draw's entry ids that are register players.
QSet<int> RegisteredPlayers(const QSqlDatabase& db, int tournamentId) {
    QSet<int> ids;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID FROM Players WHERE ID IN (SELECT PlayerId FROM Draw WHERE TournamentId=?)"),
          {tournamentId});
    while (q.next()) ids.insert(q.asInt(QStringLiteral("ID")));
    return ids;
}

QString BoardText(const QString& board) { return board == QLatin1String("0") ? QString() : board; }
QString TimeText(const QString& time) { return time == QLatin1String("00:00") ? QString() : time; }

} // namespace

std::vector<TListViewRow> ReadListViewRows(const QSqlDatabase& db, TDrawSheetDbStore& store, int tournamentId, int matchType, int places,
                                           int singlesFormat, int pairsFormat) {
    std::vector<TListViewRow> out;
    // These rows drive the list. The second load, with true, serves only to fill the player names
    // of a singles draw.
    const std::vector<TDrawRow> rows = store.LoadDrawRows(tournamentId, false);
    TEntryTexts texts(store, matchType, singlesFormat, pairsFormat);
    if (matchType == 0) texts.TakePlayers(store.LoadDrawRows(tournamentId, true), RegisteredPlayers(db, tournamentId));
    // An id of 0 or below gives an empty text, which later also suppresses the result.
    const auto side = [&](const TDrawRow& r) { return r.PlayerId > 0 ? texts.Text(r.PlayerId) : QString(); };
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDrawRow& first = rows[i];
        TListViewRow row;
        // Stored match numbers count from 0 and ListRoundName counts from 1. In a draw of 8,
        // stored match 4 is passed as 5 and becomes "Semi-finals".
        row.Round = ListRoundName(first.MatchNum + 1, places);
        row.Left = side(first);
        const int leftLegs = first.LegsWon;
        int rightLegs = 0;
        row.LeftBye = IsBye(first.PlayerId);
        // Relies on both rows of a match standing next to each other. The bounds test comes first
        // because the last match may have a single row.
        if (i + 1 < rows.size() && rows[i + 1].MatchNum == first.MatchNum) {
            // Moving the index on here uses up the second row; otherwise it would start a match of
            // its own.
            const TDrawRow& second = rows[++i];
            row.Right = side(second);
            row.RightBye = IsBye(second.PlayerId);
            // A single player's legs only: a bye has none.
            if (matchType != 0 || (second.PlayerId > 0 && !row.RightBye)) rightLegs = second.LegsWon;
        } else {
            row.Right = QStringLiteral("*");
        }
        // When both sides are byes the swap changes nothing visible and LeftBye stays true.
        if (row.LeftBye) {
            // The bye always stands on the right, without a result.
            std::swap(row.Left, row.Right);
            std::swap(row.LeftBye, row.RightBye);
        } else if (!row.Left.isEmpty()) {
            // Left legs come first: 3 and 1 read "3-1". A match without a second row counts 0 on
            // the right.
            row.Result = QStringLiteral("%1-%2").arg(leftLegs).arg(rightLegs);
        }
        // Board and time are taken from the first row of the match; those of the second row are
        // not looked at.
        row.Board = BoardText(first.Board);
        row.Time = TimeText(first.BTime);
        out.push_back(std::move(row));
    }
    return out;
}
