#include "data/stats/MatchLog_Store.h"

#include "data/base/drtUtils_Constants.h"
#include "data/db/KsmKindSql.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtHits.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridTypes.h"
#include "platform/KsmLargeBlock.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The Matchlog rows of the statistics lists by list position.
const KsmKindFilter kStatisticsFilters[StatisticsFilterCount]{{},
                                                             {{ptMen}, {mtSingles}},
                                                             {{ptWomen}, {mtSingles}},
                                                             {{ptBoys}, {mtSingles}},
                                                             {{ptGirls}, {mtSingles}},
                                                             {{ptMixedYouth}, {mtDoubles}},
                                                             {{ptMen}, {mtDoubles}},
                                                             {{ptWomen}, {mtDoubles}},
                                                             {{}, {mtTeam}},
                                                             {{ptMen, ptWomen, ptBoys, ptGirls}, {}}};

// The log's ninth category is its own; the shared list's ninth is the import's.
const KsmKindFilter kMixedPairsFilter{{ptMixedPairs}, {mtDoubles}};

// The log window's order: newest first, then the later logged first (the
// window's read puts its rows in the same order itself: ReadRows).
const QString kLogOrder = QStringLiteral("ORDER BY TheDate DESC, ID DESC");

// While it lives, the connection's page cache holds few pages: a read that
// passes once through the whole leg table keeps none of them for later,
// and at a national federation's size filling the cache with them cost a
// tenth of the log's opening. The cache is given back its size after.
class TOnePassCache {
public:
    explicit TOnePassCache(const QSqlDatabase& db) : m_db(db) {
        KsmQuery q(db);
        q.run(QStringLiteral("PRAGMA cache_size"));
        if (!q.next()) return;
        m_was = q.asInt(0);
        // As many pages as the engine keeps by default.
        if (m_was < -2000 || m_was > 2000) {
            ExecSql(db, QStringLiteral("PRAGMA cache_size=-2000"));
            m_set = true;
        }
    }
    ~TOnePassCache() {
        if (!m_set) return;
        try {
            ExecSql(m_db, QStringLiteral("PRAGMA cache_size=%1").arg(m_was));
        } catch (...) {
            // The size stays small: a slower read later, nothing lost.
        }
    }
    TOnePassCache(const TOnePassCache&) = delete;
    TOnePassCache& operator=(const TOnePassCache&) = delete;

private:
    QSqlDatabase m_db;
    int m_was = 0;
    bool m_set = false;
};

// The place of a stored date in the log's order (ORDER BY TheDate DESC),
// as the engine orders values: no value, numbers, texts (by their bytes in
// UTF-8, i.e. by code point), blobs (by their bytes).
struct TDateKey {
    int Class = 0;  // 0 none, 1 number, 2 text, 3 blob
    bool Whole = true;
    qint64 Integer = 0;
    double Real = 0;
};

TDateKey DateKeyOf(const QVariant& v, QByteArray& blob) {
    TDateKey k;
    switch (v.typeId()) {
    case QMetaType::UnknownType: break;
    case QMetaType::LongLong: k.Class = 1; k.Integer = v.toLongLong(); break;
    case QMetaType::Double: k.Class = 1; k.Whole = false; k.Real = v.toDouble(); break;
    case QMetaType::QByteArray: k.Class = 3; blob = v.toByteArray(); break;
    default: k.Class = 2; break;
    }
    return k;
}

// UTF-16 texts in the order of their code points (their UTF-8 bytes).
int CompareCodePoints(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        quint32 x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // A surrogate stands for a code point above every other unit.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? x - 0x800 : x + 0x2000;
            y = y >= 0xE000 ? y - 0x800 : y + 0x2000;
        }
        return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareNumbers(const TDateKey& a, const TDateKey& b) {
    if (a.Whole && b.Whole) return a.Integer < b.Integer ? -1 : (a.Integer > b.Integer ? 1 : 0);
    const long double x = a.Whole ? static_cast<long double>(a.Integer) : a.Real;
    const long double y = b.Whole ? static_cast<long double>(b.Integer) : b.Real;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void ReadRows(const QSqlDatabase& db, const KsmKindFilter& kinds, const TMatchLogRowTaker& take,
              const TKsmProgress& progress) {
    QVariantList values;
    const QString filter = kinds.where(values);
    // Three parts: the legs' sums by match id, the log's rows as stored,
    // the rows handed on in the log's order.
    TKsmStagedProgress steps(progress, 3);
    TMatchSideSumsList sums;
    {
        const TOnePassCache cache(db);
        // The sums of the listed matches in one pass (one query per match
        // would read the whole leg table each time); a match counts only
        // with exactly two sides.
        sums = SavedLegSideSumsOfMatches(
            db, filter.isEmpty() ? QString() : QStringLiteral("SELECT ID FROM Matchlog %1").arg(filter), values,
            progress ? TKsmProgress([&steps](int id, int last) { steps.Report(0, id, last); }) : TKsmProgress());
    }
    int count = 0;
    {
        KsmQuery n(db);
        n.run(QStringLiteral("SELECT COUNT(*) FROM Matchlog %1").arg(filter), values);
        if (n.next()) count = n.asInt(0);
    }
    // Stepped on the engine's own statement: at a national federation's
    // size the query class's cache of variants for each row took longer
    // than the engine's read. The rows are read as stored and put in the
    // log's order here (the engine's order, newest first, then the later
    // logged first): the engine sorted them all before it gave the first,
    // which held a national log's window still for most of a second.
    KsmNativeStatement q(db, QStringLiteral("SELECT ID,Title,LegSetL,LegSetR,TheDate,MatchType,GameType,LegFormat,"
                                            "PlayerType FROM Matchlog %1")
                                 .arg(filter));
    q.query(values);
    // A national log's rows and keys are megabytes each: one piece each.
    std::vector<TMatchLogRow, ksm::LargeBlockAllocator<TMatchLogRow>> rows;
    std::vector<TDateKey, ksm::LargeBlockAllocator<TDateKey>> keys;
    QHash<int, QByteArray> blobs;  // by row: a date stored as bytes
    rows.reserve(size_t(count));
    keys.reserve(size_t(count));
    while (q.next()) {
        TMatchLogRow& r = rows.emplace_back();
        r.Id = q.asInt(0);
        r.Title = q.asString(1);
        r.LegSetL = q.asInt(2);
        r.LegSetR = q.asInt(3);
        // The date read once: its text and its place in the order share it.
        const QVariant date = q.value(4);
        r.TheDate = date.toString();
        r.MatchType = q.asInt(5, -1);
        r.GameType = q.asInt(6, -1);
        r.LegFormat = q.asInt(7);
        r.PlayerType = q.asInt(8, -1);
        QByteArray blob;
        keys.push_back(DateKeyOf(date, blob));
        if (keys.back().Class == 3) blobs.insert(int(rows.size() - 1), blob);
        steps.Report(1, qint64(rows.size()), count);
    }
    std::vector<int> order(rows.size());
    for (int i = 0; i < int(order.size()); ++i) order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const TDateKey &x = keys[size_t(a)], &y = keys[size_t(b)];
        int c = x.Class == y.Class ? 0 : (x.Class < y.Class ? -1 : 1);
        if (c == 0 && x.Class == 1) c = CompareNumbers(x, y);
        if (c == 0 && x.Class == 2) c = CompareCodePoints(rows[size_t(a)].TheDate, rows[size_t(b)].TheDate);
        if (c == 0 && x.Class == 3) {
            const QByteArray p = blobs.value(a), s = blobs.value(b);
            const int m = std::memcmp(p.constData(), s.constData(), size_t(std::min(p.size(), s.size())));
            c = m != 0 ? (m < 0 ? -1 : 1) : (p.size() == s.size() ? 0 : (p.size() < s.size() ? -1 : 1));
        }
        // Both descending.
        if (c != 0) return c > 0;
        return rows[size_t(a)].Id > rows[size_t(b)].Id;
    });
    int position = 0;
    const int listed = int(rows.size());
    for (const int at : order) {
        TMatchLogRow& r = rows[size_t(at)];
        if (const TMatchSideSums* s = FindMatchSideSums(sums, r.Id)) {
            r.Sums.PointsLeft = static_cast<int>(s->Left.Points);
            r.Sums.DartsLeft = static_cast<int>(s->Left.Darts);
            r.Sums.PointsRight = static_cast<int>(s->Right.Points);
            r.Sums.DartsRight = static_cast<int>(s->Right.Darts);
        }
        take(r, listed);
        steps.Report(2, ++position, listed);
    }
    steps.Done();
}

QList<TMatchLogRow> ListRows(const QSqlDatabase& db, const KsmKindFilter& kinds, const TKsmProgress& progress) {
    QList<TMatchLogRow> rows;
    ReadRows(
        db, kinds,
        [&rows](const TMatchLogRow& r, int count) {
            if (rows.isEmpty()) rows.reserve(count);
            rows.append(r);
        },
        progress);
    return rows;
}

} // namespace

QList<TMatchLogRow> MatchLogRowsOfCategory(const QSqlDatabase& db, int category, const TKsmProgress& progress) {
    if (category < 0 || category >= MatchLogFilterCount) return {};
    return ListRows(db, category == 9 ? kMixedPairsFilter : kStatisticsFilters[category], progress);
}

void ReadMatchLogRowsOfCategory(const QSqlDatabase& db, int category, const TMatchLogRowTaker& take,
                                const TKsmProgress& progress) {
    if (category < 0 || category >= MatchLogFilterCount) return;
    ReadRows(db, category == 9 ? kMixedPairsFilter : kStatisticsFilters[category], take, progress);
}

QList<TMatchLogRow> MatchLogRowsOfStatisticsFilter(const QSqlDatabase& db, int category) {
    if (category < 0 || category >= StatisticsFilterCount) return {};
    return ListRows(db, kStatisticsFilters[category], {});
}

QHash<int, TMatchLogName> MatchLogNames(const QSqlDatabase& db) {
    QHash<int, TMatchLogName> names;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, Title FROM Matchlog %1").arg(kLogOrder));
    int no = 0;
    while (q.next())
        names.insert(q.asInt(0), {++no, q.asString(1)});
    return names;
}

TMatchLogDelete DeleteLoggedMatch(const QSqlDatabase& db, int matchId) {
    KsmTransaction t(db);
    ExecSql(db, QStringLiteral("DELETE FROM Matchlog WHERE ID=?"), {matchId});
    // Everything stored for the match, each through its own writer.
    DeleteSavedLegsOfMatch(db, matchId);
    DeleteMatchStats(db, matchId);
    DeleteHitsOfMatch(db, matchId);
    DeleteRestorePoint(db, matchId);
    DeleteDartsOutOfMatch(db, matchId);
    // The draws that played it keep their boxes, without the match's
    // result: what its winner reached further on is cleared.
    UnlinkMatchFromDraws(db, matchId);
    t.commit();
    return TMatchLogDelete::Deleted;
}

bool SetLoggedMatchDate(const QSqlDatabase& db, int matchId, const QDateTime& when) {
    KsmQuery q(db);
    q.run(QStringLiteral("UPDATE Matchlog SET TheDate=? WHERE ID=?"), {DbDateTimeText(when), matchId});
    return q.rowsAffected() > 0;
}

namespace {

QString AddLoggedMatchSql() {
    return QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, LegSetL, "
                          "LegsetR, Comments) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariantList AddLoggedMatchValues(const TNewLoggedMatch& m) {
    return {m.Title, m.TheDate, m.MatchType, m.LegFormat, m.PlayerType, m.GameType, m.LegSetL, m.LegSetR, m.Comments};
}

} // namespace

int AddLoggedMatch(const QSqlDatabase& db, const TNewLoggedMatch& m) {
    KsmQuery q(db);
    q.run(AddLoggedMatchSql(), AddLoggedMatchValues(m));
    return static_cast<int>(q.lastInsertId());
}

TLoggedMatchWriter::TLoggedMatchWriter(const QSqlDatabase& db) : m_db(db) {}

TLoggedMatchWriter::~TLoggedMatchWriter() = default;

int TLoggedMatchWriter::Add(const TNewLoggedMatch& m) {
    if (!m_insert) m_insert = std::make_unique<KsmNativeStatement>(m_db, AddLoggedMatchSql());
    m_insert->run(AddLoggedMatchValues(m));
    return static_cast<int>(m_insert->lastInsertId());
}

void SetLoggedMatchTitle(const QSqlDatabase& db, int matchId, const QString& title) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET Title=? WHERE ID=?"), {title, matchId});
}

void SetLoggedMatchScore(const QSqlDatabase& db, int matchId, int left, int right) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET LegSetL=?, LegSetR=? WHERE ID=?"), {left, right, matchId});
}

void SetLoggedMatchFormat(const QSqlDatabase& db, int matchId, int gameType, int left, int right) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET GameType=?, LegSetL=?, LegSetR=? WHERE ID=?"),
            {gameType, left, right, matchId});
}
