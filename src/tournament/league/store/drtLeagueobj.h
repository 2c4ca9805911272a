#pragma once
// One league of the "Super League" window (table Leagues): its name, number
// of divisions and the county it belongs to. The dialog that edits it is
// TfrmLeagueconf (src/tournament/league/ui/drtLeagueconf.h).
//
// Without an open connection every operation does nothing and gives false or 0.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TKsmLeague {
public:
    explicit TKsmLeague(const QSqlDatabase& db) : FConnection(db) {}

    static constexpr int MaxNameLength = 60;
    static constexpr int MaxExtraLength = 200;

    QSqlDatabase FConnection;  // not owned
    int FDivisions = 0;
    QString FExtra;  // carried along; nothing edits it
    QString FName;
    int FId = 0;
    QDateTime FDate;  // set by the database when the row is inserted
    int FCounty = 0;  // the county team's id, 0 for none

    // Divisions 1, no name, no extra, no id, no county; the date stays.
    void Clear();
    // Clear, then row `id` when it exists. True when found.
    bool Load(int id);
    // Updates row `id` when it exists, else inserts one; FId becomes the
    // row's id, which is returned (0 without a connection). A name longer
    // than MaxNameLength is refused with DbError and nothing is written.
    int Save(int id);
    // Deletes row `id`. True (also when there was no such row).
    bool Delete(int id);
    void SetName(const QString& value) { FName = value; }
    void SetCounty(int value) { FCounty = value; }

private:
    bool Ready() const;
};
