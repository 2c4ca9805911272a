#pragma once
// What is dragged between the program's lists, grids and sheets. Each kind
// travels under a private MIME type of its own, so a drop target asks for
// the kinds it takes and ignores everything else (texts, files, other
// programs' data).

#include <QString>
#include <optional>

class QMimeData;

namespace ksm {

enum class DragKind {
    PoolEntry,        // an entry of the player pool: entry id and the pool list's tag
    PlayedMatch,      // a played match of the match log: match id and its text
    RoundRobinEntry,  // an entry of a round-robin group: entry id and the round robin's player type
    RegisterPlayer,   // a player of the register's player list: player id
    TeamName,         // a country of a team list: team id and its name
    WdfCountry,       // a country of the WDF tables' country panel: team id and its name
};

struct DragPayload {
    DragKind Kind = DragKind::PoolEntry;
    int Id = 0;     // entry, match or player id; 0 when the item carries none
    int Extra = 0;  // the pool list's tag, or the round robin's player type
    QString Text;   // the match text (played matches), the team name (team names)
};

QString DragMimeType(DragKind kind);

// A new mime data object holding the payload (the caller hands it to a QDrag).
QMimeData* MakeDragMimeData(const DragPayload& payload);

// The payload of the given kind, when the data carries one that reads whole.
std::optional<DragPayload> ReadDragPayload(const QMimeData* data, DragKind kind);

} // namespace ksm
