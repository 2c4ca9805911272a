#include "data/objects/drtObjects_Players.h"

#include "data/base/drtUtils_Text.h"
#include "data/files/KsmTextFile.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"
#include "platform/KsmDurable.h"

#include <QFile>
#include <array>
#include <QStringDecoder>
#include <algorithm>
#include <QHash>

namespace {
const QString kPlayers = QStringLiteral("Players");

QList<int> matchVisitScores(const QSqlDatabase& db, int matchId, int playerId) {
    QList<int> scores;
    for (const QString& grid : SavedLegGridTexts(db, matchId, playerId)) scores += GridTextScoreValues(grid);
    return scores;
}

QString csvField(const QString& s) { return KsmQuoteField(s, QStringLiteral(";,")); }

// The short name made from a team name: upper case without spaces, "-" and
// ".", its first three characters.
QString shortNameOf(const QString& teamName) {
    QString s = teamName.toUpper();
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('.'));
    return LeadingChars(s, 3);
}

// Player types 0 to 5; a field that is no number stays type 0.
bool isPlayerType(const QString& field) {
    bool ok = false;
    const int t = field.toInt(&ok);
    return !ok || (t >= 0 && t <= 5);
}

// Why a line of the player file is no player (empty when it is one).
QString playerLineFault(const KsmDelimitedLine& line) {
    const QStringList& f = line.fields;
    if (line.brokenQuote) return QStringLiteral("a quote is not closed");
    if (f.size() < 4 || f.size() > 6) return QStringLiteral("%1 fields, a player has 4 to 6").arg(f.size());
    // A team of blanks is no team (the team dialog refuses it too); a player
    // of a type the program has not would stop the re-import of its own
    // export.
    if (f[3].trimmed().isEmpty()) return QStringLiteral("no team");
    if (f[1].isEmpty() && f[2].isEmpty()) return QStringLiteral("no name");
    if (!isPlayerType(f[0])) return QStringLiteral("\"%1\" is no player type").arg(f[0]);
    return ImportTextFault(line.raw);
}

// A player line's person as the import's words name him: first and last
// name, and his suffix when the line gives one.
QString ShownFileLinePlayer(const QStringList& fields) {
    QString shown = fields[1] + QLatin1Char(' ') + fields[2];
    if (fields.size() == 6 && !fields[5].trimmed().isEmpty()) shown += QLatin1Char(' ') + fields[5].trimmed();
    return shown.trimmed();
}

// Both take the row's values (TKsmPlayer::rowValues) and its name's key
// (keyed), the update then the id.
const QString kInsertPlayer = QStringLiteral(
    "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry, NameKey) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kUpdatePlayer = QStringLiteral(
    "UPDATE Players SET Name = ?, FirstName = ?, LastName = ?, Team = ?, PlayerType = ?, Player = ?, "
    "Soundfile = ?, Suf = ?, Paid = ?, Entry = ?, NameKey = ? WHERE ID = ?");
const QString kPlayerExists = QStringLiteral("SELECT ID FROM Players WHERE ID = ?");

// A row's values with the key of its name (the first of them) behind.
QVariantList keyed(QVariantList values) {
    values << KsmNameKeyValue(values.value(0));
    return values;
}

// A player of the same name is merged: what the source does not carry
// stays as it is (his entry number through NextEntryNumber). `p` holds the
// imported values and his team; the caller holds the unit of work.
void mergeImportedPlayer(TKsmPlayer& p, const QSqlDatabase& db, int existing) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT Player, Soundfile, Paid, Suf FROM Players WHERE ID = ?"), {existing});
    if (q.next()) {
        p.FBdoId = q.asString(QStringLiteral("Player"));
        p.FSoundFile = q.asString(QStringLiteral("Soundfile"));
        p.FPaid = q.asBool(QStringLiteral("Paid"));
        // He was found by his suffix (or the source carries none): his own
        // spelling of it stays.
        p.FSuffix = q.asString(QStringLiteral("Suf"));
    }
    p.FId = existing;
}
} // namespace

// The rows a player file writes, inside the import's unit of work. Each
// team is found or created once; what later lines change of a team that is
// already stored (the spelling of its name, its short name) is remembered
// and written once, by Finish, before the import is kept, so the rows come
// out as if every line had written them. A new player is one insert, his
// entry number and name checks answered from the import's lookups.
class TPlayerFileWriter {
    // A stored row as read: where its cells' texts begin in m_storedTexts,
    // and the values read as numbers as they are.
    struct StoredRow {
        qsizetype At = 0;
        QVariant Type, Paid, Entry;
    };
    static constexpr int kStoredColumns = 10, kTypeColumn = 4, kPaidColumn = 8, kEntryColumn = 9;
    inline static const QString kStoredList =
        QStringLiteral("Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry");

public:
    // `reader`: the file's records, read again by Finish; `lines`: how many
    // players the file may add.
    TPlayerFileWriter(const QSqlDatabase& db, TKsmImportLookups& lookups, const KsmDelimitedReader& reader,
                      int lines)
        : m_db(db), m_lookups(lookups), m_reader(reader), m_lines(lines) {
        m_player.SetConnection(db);
    }

    // What a line did to the register.
    enum class TOutcome { Added, Updated, AlreadyThere };

    // The fields of the record at `position` of the reader. A line that
    // carries a suffix (the sixth field, also when empty) is the register
    // player of its name and suffix (PlayerIdentityKey): namesakes with
    // another suffix or none are other players. A line without one is the
    // first player of its name. A register player's suffix stays as stored.
    TOutcome Store(const QStringList& fields, qsizetype position) {
        TKsmPlayer& p = m_player;
        p.Clear();
        p.FFirstName = fields[1];
        p.FLastName = fields[2];
        p.FName = RegisterName(p.FFirstName, p.FLastName);
        const bool hasSuffix = fields.size() == 6;
        if (hasSuffix) p.FSuffix = fields[5];
        // At a national register's size neither the team's place in the
        // team names nor the player's in the player names is in the
        // processor's caches: both are read while the names are folded.
        const QString teamFolded = TKsmImportLookups::FoldedName(fields[3]);
        TKsmImportLookups::NameIndex::Place teamPlace;
        teamNames().Expect(teamFolded, teamPlace);
        TKsmImportLookups::NameIndex& people = hasSuffix ? identities() : playerNames();
        const QString key =
            hasSuffix ? PlayerIdentityKey(p.FName, p.FSuffix) : TKsmImportLookups::FoldedName(p.FName);
        TKsmImportLookups::NameIndex::Place place;
        people.Expect(key, place);
        p.FTeam.FId = teamOf(fields, position, teamFolded, teamPlace);
        bool ok = false;
        p.FPlayerType = fields[0].toInt(&ok);
        if (!ok) p.FPlayerType = 0;
        const int existing = people.Find(key, place);
        if (existing > 0) {
            // One read and one update: the row is known to be there, and
            // its entry number follows from what is read with it.
            // The row in the column order of the update.
            const StoredRow* stored = storedRow(existing, people.Size());
            QVariant ownType, ownEntry;
            Cells cells;
            if (stored) {
                cells = cellsOf(*stored);
                ownType = stored->Type;
                ownEntry = stored->Entry;
                p.FBdoId = cells.Value(5);
                p.FSoundFile = cells.Value(6);
                p.FPaid = stored->Paid.toBool();
                p.FSuffix = cells.Value(7);
            }
            const bool typeChange = !ownType.isNull() && ownType.toInt() != p.FPlayerType;
            p.FId = existing;
            QVariantList values = p.rowValues(p.FName, m_lookups.EntryFor(kPlayers, p.FPlayerType, ownType, ownEntry));
            // A season's file names most players as they stand: their rows
            // are left as they are. A cell is the same when its text is: an
            // empty field of the file and a cell without a value are both
            // no text, as every reader of the row takes them.
            const bool same = stored && values.size() == kStoredColumns &&
                              std::equal(values.begin(), values.end(), cells.Text.begin(),
                                         [](const QVariant& v, QStringView s) { return v.toString() == s; });
            if (same) return TOutcome::AlreadyThere;
            if (typeChange) ++m_typeChanges;
            values = keyed(std::move(values));
            values << existing;
            m_update.run(values);
            m_storedRows.remove(existing);  // read again should the file name him twice
            return TOutcome::Updated;
        }
        const int entry = m_lookups.NextEntry(p.FPlayerType, 0, kPlayers);
        m_insert.run(keyed(p.rowValues(p.FName, entry)));
        const int id = static_cast<int>(m_insert.lastInsertId());
        m_storedRows.remove(id);
        // Both ways of finding him know him from now on.
        people.AddedAt(place, key, id);
        if (hasSuffix && m_playerNames) m_playerNames->Added(TKsmImportLookups::FoldedName(p.FName), id);
        if (!hasSuffix && m_identities) m_identities->Added(PlayerIdentityKey(p.FName, p.FSuffix), id);
        return TOutcome::Added;
    }

    // Players of the register whose type the file changed.
    int TypeChanges() const { return m_typeChanges; }

    // `progress` is told (teams written, teams to write) as it goes: a
    // national register's file names thousands of teams.
    void Finish(const std::function<void(qint64, qint64)>& progress) {
        // One update per team, in the order of their ids.
        QList<int> ids = m_teamEdits.keys();
        for (qsizetype id = 0; id < qsizetype(m_teamEditsById.size()); ++id)
            if (m_teamEditsById[size_t(id)].nameAt >= 0) ids << int(id);
        std::sort(ids.begin(), ids.end());
        KsmDelimitedLine line;
        qint64 written = 0;
        for (int id : ids) {
            progress(written++, ids.size());
            const TeamEdit edit = id >= 0 && size_t(id) < m_teamEditsById.size() ? m_teamEditsById[size_t(id)]
                                                                                  : m_teamEdits.value(id);
            m_reader.ReadAt(edit.nameAt, line);
            const QString name = line.fields[3];
            QString shortName;
            if (edit.shortNameAt >= 0) {
                m_reader.ReadAt(edit.shortNameAt, line);
                shortName = line.fields[4];
            }
            TTeam::StoreNames(m_db, id, name, shortName);
        }
        m_teamEdits.clear();
        m_teamEditsById.clear();
    }

private:
    // The team of a line: a short name given on the line replaces the
    // team's; with four fields a new team gets one made from its name.
    // `folded` is the team's name folded, `place` where Expect began its search.
    int teamOf(const QStringList& fields, qsizetype position, const QString& folded,
               TKsmImportLookups::NameIndex::Place& place) {
        const QString& name = fields[3];
        const QString shortName = fields.size() >= 5 ? fields[4] : QString();
        TKsmImportLookups::NameIndex& teams = teamNames();
        const int found = teams.Find(folded, place);
        if (found > 0) {
            // Where the texts are, not the texts: a large file's lines would
            // otherwise keep replacing thousands of them, each a read of
            // memory long out of the processor's caches.
            TeamEdit& edit = teamEdit(found);
            edit.nameAt = position;
            if (!shortName.isEmpty()) edit.shortNameAt = position;
            return found;
        }
        const int id = TTeam::InsertRow(m_db, name, fields.size() == 4 ? shortNameOf(name) : shortName);
        teams.Added(folded, id);
        return id;
    }

    // The stored row of the player `id` as read, or null. A file that names
    // a large part of the register (a season's file names nearly all of it)
    // has the rows read in one pass at its first stored player: a read a
    // line, each a statement of its own, took several times as long. A row
    // this import wrote is read again. The row holds until the next call.
    // `registerSize`: the players the register holds.
    const StoredRow* storedRow(int id, qsizetype registerSize) {
        if (!m_storedPassDone) {
            m_storedPassDone = true;
            if (qsizetype(m_lines) * 4 >= registerSize) {
                KsmNativeStatement all(m_db, QStringLiteral("SELECT %1, ID FROM Players").arg(kStoredList));
                all.query();
                m_storedRows.reserve(registerSize);
                while (all.next()) {
                    keepRow(all, int(all.integer(kStoredColumns)));
                    m_lookups.RowRead();
                }
            }
        }
        const auto it = m_storedRows.constFind(id);
        if (it != m_storedRows.constEnd()) return &*it;
        m_stored.query({id});
        return m_stored.next() ? keepRow(m_stored, id) : nullptr;
    }

    // Keeps the row `q` stands on as the stored row of `id`: each cell's
    // text behind a flag (0: no value) and its length, end to end with every
    // other row's, and the values read as numbers as they are.
    const StoredRow* keepRow(const KsmNativeStatement& q, int id) {
        StoredRow row;
        row.At = m_storedTexts.size();
        for (int c = 0; c < kStoredColumns; ++c) {
            // Asked first: the engine tells a cell's kind only before it
            // turns the value into text.
            const bool hasValue = !q.isNull(c);
            QString number;
            QStringView text;
            if (c == kTypeColumn || c == kPaidColumn || c == kEntryColumn) {
                QVariant& v = c == kTypeColumn ? row.Type : c == kPaidColumn ? row.Paid : row.Entry;
                v = q.value(c);
                number = v.toString();
                text = number;
            } else {
                text = q.textView(c);
            }
            m_storedTexts += QChar(char16_t(hasValue ? 1 : 0));
            m_storedTexts += QChar(char16_t(quint32(text.size()) >> 16));
            m_storedTexts += QChar(char16_t(text.size() & 0xFFFF));
            m_storedTexts += text;
        }
        return &*m_storedRows.insert(id, row);
    }

    // The cells of a stored row in the column order of the update.
    struct Cells {
        std::array<QStringView, kStoredColumns> Text;
        std::array<bool, kStoredColumns> HasValue;
        // A cell's text as the row holds it: none for a cell without a value.
        QString Value(int c) const {
            if (!HasValue[c]) return QString();
            return Text[c].isEmpty() ? QStringLiteral("") : Text[c].toString();
        }
    };
    Cells cellsOf(const StoredRow& row) const {
        Cells cells;
        qsizetype at = row.At;
        for (int c = 0; c < kStoredColumns; ++c) {
            cells.HasValue[c] = m_storedTexts[at].unicode() != 0;
            const qsizetype length = (qsizetype(m_storedTexts[at + 1].unicode()) << 16) | m_storedTexts[at + 2].unicode();
            cells.Text[c] = QStringView(m_storedTexts).mid(at + 3, length);
            at += 3 + length;
        }
        return cells;
    }

    TKsmImportLookups::NameIndex& teamNames() {
        if (!m_teamNames) m_teamNames = &m_lookups.Names(QStringLiteral("Teams"), QStringLiteral("Name"));
        return *m_teamNames;
    }

    // The edit of the team `id`. A register's team ids run from 1 with few
    // gaps: up to a bound they index a list, one read of memory a line
    // where a hash took two at a national register's thousands of teams.
    // An id beyond it (a register with many teams deleted) is hashed.
    struct TeamEdit;
    TeamEdit& teamEdit(int id) {
        // Set once, so that an id is always kept in the same one of the two.
        if (m_teamEditBound < 0) m_teamEditBound = qsizetype(teamNames().Size()) + m_lines + 1024;
        const qsizetype bound = m_teamEditBound;
        if (id < 0 || id >= bound) return m_teamEdits[id];
        if (size_t(id) >= m_teamEditsById.size())
            m_teamEditsById.resize(std::max<size_t>(size_t(id) + 1, std::min<size_t>(m_teamEditsById.size() * 2, size_t(bound))));
        return m_teamEditsById[size_t(id)];
    }

    TKsmImportLookups::NameIndex& playerNames() {
        if (!m_playerNames) {
            m_playerNames = &m_lookups.Names(kPlayers, QStringLiteral("Name"));
            m_playerNames->Reserve(m_lines);
        }
        return *m_playerNames;
    }
    TKsmImportLookups::NameIndex& identities() {
        if (!m_identities) {
            m_identities = &m_lookups.PlayerIdentities();
            m_identities->Reserve(m_lines);
        }
        return *m_identities;
    }

    // The last line that named the team, and the last that gave it a short
    // name (-1: the team keeps its own), as places of the reader.
    struct TeamEdit {
        qsizetype nameAt = -1;
        qsizetype shortNameAt = -1;
    };
    QSqlDatabase m_db;
    TKsmImportLookups& m_lookups;
    const KsmDelimitedReader& m_reader;
    const int m_lines;
    // Each read at its first use.
    TKsmImportLookups::NameIndex* m_playerNames = nullptr;
    TKsmImportLookups::NameIndex* m_identities = nullptr;
    TKsmImportLookups::NameIndex* m_teamNames = nullptr;
    TKsmPlayer m_player;
    // The statements of every line, stepped on the engine's own handle.
    KsmNativeStatement m_insert{m_db, kInsertPlayer};
    KsmNativeStatement m_update{m_db, kUpdatePlayer};
    QHash<int, StoredRow> m_storedRows;
    QString m_storedTexts;  // the cells of every row kept
    bool m_storedPassDone = false;
    KsmNativeStatement m_stored{m_db, QStringLiteral("SELECT %1 FROM Players WHERE ID = ?").arg(kStoredList)};
    int m_typeChanges = 0;
    // By team id (teamEdit): a list for the ids up to a bound, a hash for
    // those beyond. Every line of a large file with thousands of teams
    // looks its team up here.
    std::vector<TeamEdit> m_teamEditsById;
    qsizetype m_teamEditBound = -1;
    QHash<int, TeamEdit> m_teamEdits;
};

void TKsmImportSummary::SetCounts(const QString& one, const QString& many, bool updates) {
    Counts = CountText(Imported, one, many) + QStringLiteral(" imported");
    if (updates) Counts += QStringLiteral(" (%1 added, %2 updated)").arg(Added).arg(Updated);
    Counts += QStringLiteral(", %1 skipped as already there, %2 failed").arg(AlreadyThere).arg(Failures.size());
}

QString TKsmImportSummary::Text() const {
    QString text = Counts;
    if (TypeChanges > 0)
        text += TypeChanges == 1
                    ? QStringLiteral("\r\n1 player changed type and took the next entry number of the new type.")
                    : QStringLiteral("\r\n%1 players changed type and took the next entry numbers of their new types.")
                          .arg(TypeChanges);
    const auto list = [&](const QStringList& shown, qsizetype all) {
        for (qsizetype i = 0; i < shown.size() && i < kShown; ++i) text += QStringLiteral("\r\n") + shown[i];
        if (all > kShown) text += QStringLiteral("\r\n... and %1 more").arg(all - kShown);
    };
    list(AlreadyThereShown, AlreadyThere);
    list(Failures, Failures.size());
    return text;
}

TKsmImportProgress::TKsmImportProgress(const TKsmProgress& progress) : m_progress(progress) { Report(0); }

void TKsmImportProgress::Reading(qint64 done, qint64 total) {
    if (total > 0) Report(static_cast<int>(kSteps / 10 * std::clamp<qint64>(done, 0, total) / total));
}

void TKsmImportProgress::Register(qint64 done, qint64 total) {
    // A read that comes once the storing is under way moves the bar a step
    // each time it is told, so that the window paints meanwhile too.
    if (m_storing) {
        Report(std::min(m_step + 1, kSteps - 1));
        return;
    }
    m_storingFrom = kSteps / 5;
    if (total > 0)
        Report(std::max(m_step, kSteps / 10 + static_cast<int>(kSteps / 10 * std::clamp<qint64>(done, 0, total) / total)));
}

void TKsmImportProgress::Storing(qint64 done, qint64 total) {
    m_storing = true;
    if (total > 0)
        Report(std::max(m_step, m_storingFrom + static_cast<int>((kFinishingFrom - m_storingFrom) *
                                                                 std::clamp<qint64>(done, 0, total) / total)));
}

void TKsmImportProgress::Finishing(qint64 done, qint64 total) {
    if (total > 0)
        Report(std::max(m_step, kFinishingFrom + static_cast<int>((kSteps - kFinishingFrom) *
                                                                  std::clamp<qint64>(done, 0, total) / total)));
}

void TKsmImportProgress::Finished() { Report(kSteps); }

void TKsmImportProgress::Again() {
    if (m_progress && m_step >= 0) m_progress(m_step, kSteps);
}

void TKsmImportProgress::Report(int step) {
    // Once a step: a national register's file has a hundred lines a step.
    if (step == m_step || !m_progress) return;
    m_step = step;
    m_progress(step, kSteps);
}

QString ImportTextFault(const QString& raw) {
    for (const QChar c : raw) {
        if (c == KsmUndecodedChar) return QStringLiteral("text that cannot be read");
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return QStringLiteral("a control character");
    }
    return {};
}

void CheckImportedPlayerSizes(const TImportedPlayer& row) {
    const QString name = row.Name.isEmpty() ? RegisterName(row.FirstName, row.LastName) : row.Name;
    const struct {
        const QString& text;
        int size;
        const char* column;
    } checks[] = {{name, kPlayerNameSize, "Name"},
                  {row.FirstName, kPlayerFirstNameSize, "FirstName"},
                  {row.LastName, kPlayerLastNameSize, "LastName"},
                  {row.TeamName, kTeamNameSize, "Team"}};
    for (const auto& c : checks)
        if (c.text.size() > c.size)
            throw DbError(QStringLiteral("%1 \"%2\" (%3 characters) is longer than %4 characters")
                              .arg(QLatin1String(c.column), TextPrefix(c.text))
                              .arg(c.text.size())
                              .arg(c.size));
}

int SaveImportedPlayer(const QSqlDatabase& db, const TImportedPlayer& row, bool* added) {
    TKsmPlayer p;
    p.SetConnection(db);
    InTransaction(db, [&] {
        p.FTeam.SaveFromImport(row.TeamName, row.TeamShortName);
        p.FFirstName = row.FirstName;
        p.FLastName = row.LastName;
        p.FName = row.Name.isEmpty() ? RegisterName(row.FirstName, row.LastName) : row.Name;
        p.FPlayerType = row.PlayerType;
        if (row.HasSuffix) p.FSuffix = row.Suffix;
        const int existing = FindRegisterPlayer(db, {p.FName, row.HasSuffix, row.Suffix}).Id;
        if (existing > 0) mergeImportedPlayer(p, db, existing);
        if (added) *added = existing <= 0;
        const QString name = p.FName;
        // A new player is added even where one of his name (another suffix) is stored.
        p.writeRow();
        // A name that is not first + last (a ranking name without a blank)
        // is stored as it was read.
        if (name != p.FName) {
            ExecSql(db, QStringLiteral("UPDATE Players SET Name = ?, NameKey = ? WHERE ID = ?"),
                    {name, KsmNameKeyValue(name), p.FId});
            p.FName = name;
        }
    });
    return p.FId;
}

// ---- TKsmPlayerStats -----------------------------------------------------------

void TKsmPlayerStats::Clear() {
    FWon = false;
    FLegsPlayed = FPoints = FTons = FTonPlus = FMaxs = FHighOut = FLegsWon = FBestLeg = FDarts = 0;
    FAverage = 0;
    FTonPoints = 0;
}

// ---- TKsmPlayer ----------------------------------------------------------------

TKsmPlayer::TKsmPlayer() {
    Clear();
}

void TKsmPlayer::Clear() {
    FName.clear();
    FFirstName.clear();
    FLastName.clear();
    FBdoId.clear();
    FSoundFile.clear();
    FSuffix.clear();
    FId = 0;
    FPlayerType = 0;
    FEntry = 0;
    FPaid = false;
    FTeam.Clear();
    FStats.Clear();
}

void TKsmPlayer::SetConnection(const QSqlDatabase& db) {
    TKsmDbObject::SetConnection(db);
    FTeam.SetConnection(db);
}

namespace {
const QString kPlayerRow = QStringLiteral("SELECT ID, Name, FirstName, LastName, PlayerType, Player, Soundfile, Suf, "
                                          "Paid, Entry, Team FROM Players WHERE ID = ?");

// The row of kPlayerRow that `q` stands on (a KsmQuery or a
// KsmNativeStatement); the team only by its number.
template <class Row> void readPlayerRow(const Row& q, TKsmPlayer& player) {
    player.FId = q.asInt(0);
    player.FName = q.asString(1);
    player.FFirstName = q.asString(2);
    player.FLastName = q.asString(3);
    player.FPlayerType = q.asInt(4);
    player.FBdoId = q.asString(5);
    player.FSoundFile = q.asString(6);
    player.FSuffix = q.asString(7);
    player.FPaid = q.asInt(8) != 0;
    player.FEntry = q.asInt(9);
    player.FTeam.FLoadId = q.asInt(10);
}
} // namespace

bool TKsmPlayer::LoadById(int id, ksm::WindowHandle owner, bool quiet) {
    if (!CheckConnection()) return false;
    Clear();
    const bool found = TKsmRowReader::ReadOnce(FConnection, kPlayerRow, id, [&](const KsmQuery& q) {
        readPlayerRow(q, *this);
        // The team while the player's row is open: one read of the file serves both.
        FTeam.Load(false);
    });
    // The id means nothing to a user: a missing row is a deleted player.
    if (!found && !quiet) KsmErrorBox(QStringLiteral("Player not found: deleted player !"), owner);
    return found;
}

// ---- TKsmPlayerReader ----------------------------------------------------------

TKsmPlayerReader::TKsmPlayerReader(const QSqlDatabase& db) : m_row(db, kPlayerRow), m_team(db) {}

bool TKsmPlayerReader::Read(int id, TKsmPlayer& player) {
    player.Clear();
    return m_row.Read(id, [&](const KsmNativeStatement& q) {
        readPlayerRow(q, player);
        m_team.Read(player.FTeam.FLoadId, player.FTeam);
    });
}

bool TKsmPlayer::Save(bool ask) { return save(ask, nullptr); }

bool TKsmPlayer::save(bool ask, TKsmPlayerWriter* writer) {
    if (!CheckConnection()) return false;
    if (FName.isEmpty()) FName = RegisterName(FFirstName, FLastName);
    if (FId == 0) {
        const int found = FindIdByNameNoCase(FConnection, kPlayers, QStringLiteral("Name"), FName);
        if (found > 0 && !ask) {
            FId = found;
        } else if (found > 0) {
            const int answer = ThreeButtonDialog(
                QStringLiteral("Overwrite"), QStringLiteral("New"), QStringLiteral("Cancel"),
                QStringLiteral("Player %1 exist. Overwrite or create new player with same name ?")
                    .arg(FName));
            if (answer == mrYes) {
                FId = found;
            } else if (answer != mrNo) {
                FTeam.Clear();
                return false;
            }
        }
    }
    writeRow(writer);
    return true;
}

QVariantList TKsmPlayer::rowValues(const QString& name, int entry) const {
    return {name, FFirstName, FLastName, FTeam.FId, FPlayerType, FBdoId, FSoundFile, FSuffix, FPaid ? 1 : 0, entry};
}

void TKsmPlayer::writeRow(TKsmPlayerWriter* writer, bool keepName) {
    const QString name = keepName && !FName.trimmed().isEmpty() ? FName : RegisterName(FFirstName, FLastName);
    int id = FId;
    int entry = FEntry;
    const auto write = [&] {
        if (entry == 0) entry = NextEntryNumber(FPlayerType, id, kPlayers, FConnection);
        QVariantList values = keyed(rowValues(name, entry));
        bool exists = false;
        if (id > 0 && writer) {
            KsmNativeStatement& q = writer->m_exists->query({id});
            exists = q.next() && !q.isNull(0);
            while (q.next()) {}  // to its end: the kept statement holds no read open
        } else if (id > 0) {
            exists = ScalarSql(FConnection, kPlayerExists, {id}).isValid();
        }
        if (exists) {
            values << id;
            if (writer) writer->m_update->run(values);
            else ExecSql(FConnection, kUpdatePlayer, values);
        } else {
            if (writer) {
                writer->m_insert->run(values);
                id = static_cast<int>(writer->m_insert->lastInsertId());
            } else {
                KsmQuery q(FConnection);
                q.run(kInsertPlayer, values);
                id = static_cast<int>(q.lastInsertId());
            }
            NoteNameAdded(FConnection, kPlayers, QStringLiteral("Name"), id, name);
        }
    };
    if (writer) write();
    else InTransaction(FConnection, write);
    FName = name;
    FId = id;
    FEntry = entry;
}

// ---- TKsmPlayerWriter ----------------------------------------------------------

TKsmPlayerWriter::TKsmPlayerWriter(const QSqlDatabase& db)
    : m_db(db), m_insert(std::make_unique<KsmNativeStatement>(db, kInsertPlayer)),
      m_update(std::make_unique<KsmNativeStatement>(db, kUpdatePlayer)),
      m_exists(std::make_unique<KsmNativeStatement>(db, kPlayerExists)) {}

TKsmPlayerWriter::~TKsmPlayerWriter() = default;

void TKsmPlayerWriter::Save(TKsmPlayer& player) {
    player.SetConnection(m_db);
    if (!player.save(false, this)) throw DbError(QStringLiteral("Player not saved: ") + player.FName);
}

void TKsmPlayerWriter::Store(TKsmPlayer& player) {
    player.SetConnection(m_db);
    if (player.FName.isEmpty()) player.FName = RegisterName(player.FFirstName, player.FLastName);
    player.writeRow(this, true);
}

void TKsmPlayer::RenumberEntries(int playerType) {
    if (!CheckConnection()) return;
    TKsmUtil::WaitCursor wait;
    InTransaction(FConnection, [&] {
        QList<int> ids;
        KsmQuery q(FConnection);
        q.run(QStringLiteral("SELECT ID FROM Players WHERE PlayerType = ? ORDER BY ID"), {playerType});
        while (q.next())
            ids << q.asInt(QStringLiteral("ID"));
        for (int i = 0; i < ids.size(); ++i)
            ExecSql(FConnection, QStringLiteral("UPDATE Players SET Entry = ? WHERE ID = ?"),
                    {i + 1, ids[i]});
    });
}

void TKsmPlayer::LoadMatchStats(int playerId, int matchId) {
    FStats.Clear();
    if (!CheckConnection()) return;
    TKsmPlayerStats& s = FStats;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT * FROM SingleStats WHERE PlayerId = ? AND MatchId = ? ORDER BY ID LIMIT 1"),
          {playerId, matchId});
    if (q.next()) {
        s.FDarts = q.asInt(QStringLiteral("Deror"));
        s.FPoints = q.asInt(QStringLiteral("Points"));
        s.FLegsPlayed = q.asInt(QStringLiteral("LegsPlayed"));
        s.FLegsWon = q.asInt(QStringLiteral("LegsWon"));
        s.FTonPoints = CalcTonPoints(matchId, playerId);
        s.FTons = q.asInt(QStringLiteral("Tons"));
        s.FTonPlus = q.asInt(QStringLiteral("TonPlus"));
        s.FMaxs = q.asInt(QStringLiteral("Maxs"));
        if (s.FLegsPlayed > 0) s.FWon = s.FLegsWon > s.FLegsPlayed / 2;
        if (s.FDarts > 0 && s.FPoints > 0) s.FAverage = float(s.FPoints) / float(s.FDarts);
    }
    // Read through the match's checkouts ("+" keeps the engine off the
    // player index): the player index walked every checkout of his career,
    // each row a page of its own in a large register.
    s.FBestLeg =
        ScalarSql(FConnection,
                  QStringLiteral("SELECT MIN(Deror) FROM DartsOut WHERE +PlayerId = ? AND MatchId = ?"),
                  {playerId, matchId})
            .toInt();
    s.FHighOut =
        ScalarSql(FConnection,
                  QStringLiteral("SELECT MAX(Outshot) FROM DartsOut WHERE +PlayerId = ? AND MatchId = ?"),
                  {playerId, matchId})
            .toInt();
}

int TKsmPlayer::CountVisitsInRange(int matchId, int low, int high, int playerId) const {
    if (matchId == 0) return 0;
    if (!CheckConnection()) return 0;
    const int pid = playerId != 0 ? playerId : FId;
    // Visit scores are bytes: nothing above 255 counts.
    low = std::max(low, 0);
    high = std::min(high, 255);
    const QList<int> scores = matchVisitScores(FConnection, matchId, pid);
    return static_cast<int>(
        std::count_if(scores.begin(), scores.end(), [&](int s) { return s >= low && s <= high; }));
}

float TKsmPlayer::CalcTonPoints(int matchId, int playerId) const {
    const int pid = playerId != 0 ? playerId : FId;
    if (!IsConnected() || pid == 0) return 0;
    int sum = 0;
    for (int s : matchVisitScores(FConnection, matchId, pid))
        if (VisitClassOf(s) != vcNone) sum += s;
    return float(sum) / 100.0f;
}

// ---- player file ------------------------------------------------------------------

int TKsmPlayer::ExportPlayersCsv(const QString& fileName, int playerType) {
    if (!CheckConnection()) return 0;
    TKsmUtil::WaitCursor wait;
    // By last name, then first name.
    const std::unique_ptr<KsmQuery> q = TKsmUtil::OpenPlayerList(FConnection, playerType, 0);
    int rows = 0;
    QString text;
    while (q->next()) {
        text += QString::number(q->asInt(QStringLiteral("Playertype"))) + QLatin1Char(';') +
                csvField(q->asString(QStringLiteral("FirstName"))) + QLatin1Char(';') +
                csvField(q->asString(QStringLiteral("LastName"))) + QLatin1Char(';') +
                csvField(q->asString(QStringLiteral("Name"))) + QLatin1Char(';') +
                csvField(q->asString(QStringLiteral("Shortname"))) + QLatin1Char(';') +
                csvField(q->asString(QStringLiteral("Suf"))) + QStringLiteral("\r\n");
        ++rows;
    }
    if (rows == 0) return 0;
    QString why;
    if (!ksm::WriteWholeFile(fileName, text.toUtf8(), &why)) {
        KsmErrorBox(QStringLiteral("Cannot create file \"%1\": %2.").arg(fileName, why));
        return 0;
    }
    return rows;
}

int TKsmPlayer::ImportPlayersCsv(const QString& fileName, ksm::WindowHandle owner, const TKsmProgress& progress,
                                 const TKsmImportDecision& keep) {
    if (!CheckConnection()) return 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrorMessageBox(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()),
                        QStringLiteral("Kestrum"), owner);
        return 0;
    }
    TKsmImportProgress bar(progress);
    const QByteArray bytes = file.readAll();
    file.close();
    const QString text = KsmDecodeTextLines(bytes, [&](qsizetype done) { bar.Reading(done, bytes.size()); });
    // One record at a time: a national register's file held whole as
    // records took more memory than the rest of the import together.
    KsmDelimitedReader reader(text, QStringLiteral(";,"));
    KsmDelimitedLine line;
    qsizetype position = reader.Position();  // of the record in `line`
    if (!reader.Next(line)) return 0;
    const QString& first = line.raw;
    if (first.size() < 2 || (first[1] != QLatin1Char(';') && first[1] != QLatin1Char(','))) {
        ErrorMessageBox(QStringLiteral("The file is not a legal Ksm import file. Import aborted."),
                        QStringLiteral("Kestrum"), owner);
        return 0;
    }

    TKsmUtil::WaitCursor wait;
    TKsmImportSummary summary;
    KsmTransaction tx(FConnection);
    {
        TKsmImportLookups own(FConnection);
        // The register is read whole at the first player stored (its names,
        // entry numbers and, for a file that names much of it, its rows):
        // at a national register's size that is half a second, shown on
        // the bar as its own part.
        const qint64 registerRows = ScalarSql(FConnection, QStringLiteral("SELECT COUNT(*) FROM Players")).toLongLong();
        qint64 rowsRead = 0;
        own.SetReadTick([&] {
            rowsRead += TKsmImportLookups::kRowsPerTick;
            bar.Register(rowsRead, 3 * registerRows);
        });
        // Room for a player a line. Counted in the file's bytes, half the
        // memory of its text: each line break is one of both.
        const int lines = static_cast<int>(bytes.count('\n') + 1);
        TPlayerFileWriter writer(FConnection, *TKsmImportLookups::Active(FConnection), reader, lines);
        for (int i = 0;; ++i) {
            if (i > 0) {
                position = reader.Position();
                if (!reader.Next(line)) break;
            }
            if (line.raw.trimmed().isEmpty()) {
                // a blank line is no player
            } else if (const QString fault = playerLineFault(line); !fault.isEmpty()) {
                summary.Failures << QStringLiteral("Line %1: %2.").arg(line.lineNo).arg(fault);
            } else {
                switch (writer.Store(line.fields, position)) {
                case TPlayerFileWriter::TOutcome::Added: summary.NoteAdded(); break;
                case TPlayerFileWriter::TOutcome::Updated: summary.NoteUpdated(); break;
                case TPlayerFileWriter::TOutcome::AlreadyThere:
                    summary.NoteAlreadyThere(line.lineNo, [&] { return ShownFileLinePlayer(line.fields); });
                    break;
                }
            }
            bar.Storing(reader.Position(), text.size());
        }
        writer.Finish([&](qint64 done, qint64 total) { bar.Finishing(done, total); });
        summary.TypeChanges = writer.TypeChanges();
    }
    bar.Finished();
    summary.SetCounts(QStringLiteral("player"), QStringLiteral("players"));
    // The answer may take a while: the import stays one open unit of work
    // until it comes, so that a refusal takes all of it back.
    if (summary.LinesRead() > 0 && keep && !keep(summary)) {
        tx.rollback();
        return 0;
    }
    if (tx.isOutermost()) {
        // The import's pages written out and synced before the commit, the
        // bar told between the steps: a national register's re-import
        // wrote and synced them all at its commit, once more than half a
        // second in which the program stood still.
        WriteOutUnit(FConnection);
        bar.Again();
        SyncWrittenPages(FConnection);
        bar.Again();
    }
    tx.commit();
    return summary.Imported + summary.AlreadyThere;
}

// ---- single rows for other commands -------------------------------------------

void DeletePlayerRow(const QSqlDatabase& db, int playerId) {
    ExecSql(db, QStringLiteral("DELETE FROM Players WHERE ID = ?"), {playerId});
}

void StorePlayerNames(const QSqlDatabase& db, qint64 playerId, const QVariant& firstName, const QVariant& lastName,
                      const QVariant& name) {
    ExecSql(db, QStringLiteral("UPDATE Players SET FirstName = ?, LastName = ?, Name = ?, NameKey = ? WHERE ID = ?"),
            {firstName, lastName, name, KsmNameKeyValue(name), playerId});
}

// ---- entry numbers -------------------------------------------------------------

int NextEntryNumber(int playerType, int rowId, const QString& table, const QSqlDatabase& db) {
    static const QStringList tables{QStringLiteral("Players"), QStringLiteral("Pairs"),
                                    QStringLiteral("Triples")};
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [&](const QString& s) { return SameNameNoCase(s, table); });
    if (it == tables.end()) throw DbError(QStringLiteral("No entry numbers in table %1").arg(table));
    const QString& name = *it;
    // An import that holds the table's numbers hands them out; any other
    // asks the database, which finds the highest number of the type at the
    // end of its rows in the index of (PlayerType, Entry) of the numbered
    // rows (IdxPlayersTypeEntry and its kin): the table is not read,
    // whatever its size.
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db); l && l->HoldsEntries(name))
        return l->NextEntry(playerType, rowId, name);
    // In one statement: the row's own number and type, and the next number
    // of the type. The highest of the rows numbered above 0 is the highest
    // of all when there is one (any number, text or bytes above 0 is among
    // them); the index holds those rows alone, so only a type without one
    // reads its rows.
    // A running import asks through the statement it keeps.
    const QString sql =
        QStringLiteral("SELECT (SELECT Entry FROM %1 WHERE ID = ?), (SELECT PlayerType FROM %1 WHERE ID = ?), "
                       "coalesce((SELECT MAX(Entry) + 1 FROM %1 WHERE PlayerType = ? AND Entry>0), "
                       "(SELECT MAX(Entry) + 1 FROM %1 WHERE PlayerType = ?))")
            .arg(name);
    const QVariantList values{rowId, rowId, playerType, playerType};
    QVariant own, ownType, next;
    const auto read = [&](auto& q) {
        if (!q.next()) throw DbError(QStringLiteral("No entry numbers read from %1").arg(name));
        own = q.value(0);
        ownType = q.value(1);
        next = q.value(2);
        q.next();  // to its end: a statement kept for the next call holds no read open meanwhile
    };
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) {
        read(l->Statement(sql).query(values));
    } else {
        KsmQuery q(db);
        read(q.run(sql, values));
    }
    // Its own number while the row keeps its player type.
    if (own.toInt() != 0 && !ownType.isNull() && ownType.toInt() == playerType) return own.toInt();
    const int r = next.isNull() ? 1 : next.toInt();
    return r == 0 ? 1 : r;
}
