#pragma once
// Draw exchange files (".dre"): one knock-out tournament carried from one
// competition database to another. The file is a plain SQLite database of
// six tables (Tournament, Tourformat, Draw, Teams, Players and, for pair
// draws, Pairs) whose rows keep the ids of the exporting database.
//
// An export writes a temporary file beside the target and renames it into
// place once complete. An import reads the file read-only and never writes
// it; it maps the file's players, pairs and teams onto this database (found
// by name or added) in memory and stores the new tournament with its
// formats, entries and draw rows in one transaction. A file that is not such
// a database, lacks a table or column, or holds values the draw cannot use
// is refused and changes nothing.

#include <QSqlDatabase>
#include <QString>

#include <functional>

enum class TExchangeOutcome {
    Done,
    Refused,  // a kind that does not travel: an information box
    Failed,   // a bad target, a bad file or a database error: an error box
};

struct TExchangeResult {
    TExchangeOutcome Outcome = TExchangeOutcome::Failed;
    QString Message;
    int TournamentId = 0;  // the new tournament of an import
    bool ok() const { return Outcome == TExchangeOutcome::Done; }
};

// Called between the steps (the progress pop-up refreshes itself).
using TExchangeStep = std::function<void()>;

class TDrawExchange {
public:
    // `db`: the open competition database.
    explicit TDrawExchange(const QSqlDatabase& db);

    // Writes tournament `tournamentId` to `fileName`. Team and triples draws
    // are refused; so is a target that is the open database's own file or
    // a file another connection holds. An existing file is replaced only by
    // a complete export.
    TExchangeResult ExportDraw(int tournamentId, const QString& fileName, const TExchangeStep& step = {});
    // Adds the tournament of `fileName` as a new tournament; its id in the result.
    TExchangeResult ImportDraw(const QString& fileName, const TExchangeStep& step = {});

    // Why `fileName` may not be written by an export; empty when it may.
    QString ExportTargetRefusal(const QString& fileName) const;

private:
    QSqlDatabase m_db;
};
