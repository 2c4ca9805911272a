#pragma once
// Copies recorded matches of another competition database into the active
// one: the match-log row, the players, teams, pairs or county entries found
// by name or created, the legs, statistics, checkouts and doubles rows with
// the new ids, and the result of a matching open draw match. The other file
// is never written: it is read through an upgraded copy (TDatabaseCopy).

#include "data/db/KsmDatabaseCopy.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class KsmConnection;

// The other database, opened read-only through an upgraded copy on a
// connection of its own. The copy is removed when this is closed or
// destroyed, and by the next start when the run is killed.
class TMatchImportSource {
public:
    TMatchImportSource();
    ~TMatchImportSource();
    TMatchImportSource(const TMatchImportSource&) = delete;
    TMatchImportSource& operator=(const TMatchImportSource&) = delete;

    // False with the reason in `error` when the file cannot be copied,
    // upgraded or opened.
    bool Open(const QString& file, QString* error = nullptr);
    void Close();
    bool IsOpen() const;
    QSqlDatabase Database() const;

private:
    std::unique_ptr<KsmConnection> m_conn;
    TDatabaseCopy m_copy;
};

// Copies match `sourceMatchId` of `source` into `target` in one transaction
// (a savepoint when a transaction is open) and returns its new Matchlog id
// (0 when the source has no such row, and nothing is written). Throws
// DbError; nothing of the match is then stored.
int ImportMatch(const QSqlDatabase& source, const QSqlDatabase& target, int sourceMatchId);

// A match that could not be imported.
struct TMatchImportFailure {
    int SourceMatchId = 0;  // 0: the run as a whole failed
    QString Error;
};

// A match imported whose two entrants stand in a draw box that did not take
// it (decided by a typed result, or holding another match).
struct TMatchNotLinked {
    int SourceMatchId = 0;
    QString Reason;  // "not linked to the draw ..." with the box and why
};

// The outcome of importing several matches.
struct TMatchImportRun {
    int Imported = 0;                     // matches stored
    QList<int> ImportedIds;               // their source ids, in the order imported
    QList<TMatchImportFailure> Failures;  // the matches not stored, in the order tried
    QList<TMatchNotLinked> NotLinked;     // stored, but left out of a draw's box
    bool Failed() const { return !Failures.isEmpty(); }
};

// Imports `sourceMatchIds` in the order given as one unit of work, each
// match under a savepoint of its own: a failing match is taken back alone
// and named in Failures, the others are stored. When the unit itself
// cannot be stored (the commit fails, or a failure took the whole
// transaction with it) nothing is imported and Failures ends with an entry
// of match id 0. `progress` is told of each match tried (its source id).
TMatchImportRun ImportMatches(const QSqlDatabase& source, const QSqlDatabase& target,
                              const QList<int>& sourceMatchIds, const std::function<void(int)>& progress = {});

// "%d %s successfylly imported" with "match" for one and "matches" for more.
QString ImportedMatchesText(int count);
// One line per match imported but not linked to a draw: its title (by its
// source id through `titleOf`) and why; empty when every match was.
QString NotLinkedText(const QList<TMatchNotLinked>& notLinked, const std::function<QString(int)>& titleOf);
// The message of a run with failures: one line per failed match, its title
// (found by its source id through `titleOf`) and the error, then the number
// of matches imported.
QString ImportFailedText(const QList<TMatchImportFailure>& failures, const std::function<QString(int)>& titleOf,
                         int imported);
