#pragma once
// The pentathlon events on a competition database: the event rows (Pent),
// which player stands on which line (Pentlines) and the points typed into
// each cell (Pentpoints, one row per event, line and column). Each cell is
// stored on its own as it is typed; a change of several rows (clearing a
// line, deleting an event) is stored whole or not at all.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

struct TPentLine {
    int Line = 0;
    int PlayerId = 0;
};

struct TPentPoints {
    int Line = 0;
    int Col = 0;
    int Points = 0;
    int PlayerId = 0;
};

class TPentathlonDbStore {
public:
    explicit TPentathlonDbStore(const QSqlDatabase& db);

    // WritePentPoints: the cell (event, line, column) set to `points`, its
    // row added when there is none.
    void WritePoints(int pentId, int playerId, int col, int line, int points);
    // The cells of an event by line and column.
    std::vector<TPentPoints> LoadPoints(int pentId);
    // The players of an event by line.
    std::vector<TPentLine> LoadLines(int pentId);
    // The player on a line, replacing whoever stood there.
    void SetLine(int pentId, int playerId, int line);
    // A line emptied: its player and its points, together.
    void ClearLine(int pentId, int line);
    // A new event; its id.
    int AddPentathlon(const QString& title, const QDateTime& theDate);
    // An event with its lines and points, together.
    void DeletePentathlon(int pentId);
    // The title of an event; false when there is no such event.
    bool SaveTitle(const QString& title, int pentId);
    // The name of a player (empty when there is no such player).
    QString PlayerName(int playerId);

private:
    QSqlDatabase m_db;
};
