#pragma once
// Copies recorded matches of another competition database into the active
// one: the match-log row, the players, teams, pairs or county entries found
// by name or created, the legs, statistics, checkouts and doubles rows with
// the new ids, and the result of a matching open draw match. The other file
// is never written: it is read through an upgraded temporary copy.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class KsmConnection;

// The other database, opened read-only through an upgraded temporary copy
// on a connection of its own. The copy is removed when this is destroyed.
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
    QString m_copy;
};

// Copies match `sourceMatchId` of `source` into `target` in one transaction
// and returns its new Matchlog id (0 when the source has no such row, and
// nothing is written). Throws DbError; nothing of the match is then stored.
int ImportMatch(const QSqlDatabase& source, const QSqlDatabase& target, int sourceMatchId);

// The outcome of importing several matches.
struct TMatchImportRun {
    int Imported = 0;        // matches stored
    bool Failed = false;     // a match failed: the run stopped there
    int FailedMatchId = 0;   // the source id of that match
    QString Error;
};

// Imports `sourceMatchIds` in the order given; stops at the first failure
// (the matches before it stay imported). `done` is told of each imported
// match (its source id).
TMatchImportRun ImportMatches(const QSqlDatabase& source, const QSqlDatabase& target,
                              const QList<int>& sourceMatchIds, const std::function<void(int)>& done = {});

// "%d %s successfylly imported" with "match" for one and "matches" for more.
QString ImportedMatchesText(int count);
// The message of a failed run: the failing match's title, the error and the
// number of matches imported before it.
QString ImportFailedText(const QString& title, const QString& error, int imported);
