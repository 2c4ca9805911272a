// Reading a draw exchange file: everything is read and checked first, then
// the tournament is stored in one transaction with its entries mapped onto
// this database in memory. The file is opened read-only and never written.
#include "tournament/publish/store/DrawExchange.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/publish/DrawExchange_Rules.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/publish/store/DrawExchange_File.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"

#include <QFileInfo>
#include <QHash>

#include <map>
#include <optional>
#include <set>

namespace {

// Given to players and pairs whose team the file does not carry or names with blanks only.
constexpr const char* kNoTeam = "No Team";
namespace L = ExchangeTextLength;

// A refusal while reading the file: its text goes to the user.
struct BadFile {
    // ImportDraw sets this text between "can not be imported:" and "Nothing was imported.", so it
    // must be a whole sentence with its full stop.
    QString text;
};

// Has no default to fall back on, so it serves the values a draw can not do without. `what` goes
// into the message: "match type" gives "The file holds a match type that is not a whole number."
int Whole(const QVariant& v, const char* what) {
    const std::optional<int> n = WholeNumber(v);
    if (!n) throw BadFile{QStringLiteral("The file holds a %1 that is not a whole number.").arg(QLatin1String(what))};
    return *n;
}

// For columns that may be null: `nullValue` is what a null is to count as, while a value that does
// not convert still refuses the file.
int WholeOr(const QVariant& v, int nullValue, const char* what) {
    const std::optional<int> n = WholeNumberOr(v, nullValue);
    if (!n) throw BadFile{QStringLiteral("The file holds a %1 that is not a whole number.").arg(QLatin1String(what))};
    return *n;
}

// A stored date when the text is one, else empty (the database's now).
QString DateText(const QVariant& v) {
    // Only the full pattern with a time of day passes. A date alone or other text gives an empty
    // string and does not refuse the file.
    const QString text = v.toString().trimmed();
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid() ? text : QString();
}

struct FileTeam {
    QString Name, ShortName;
};
// Team is the file's own id and is not checked while reading; an unknown one leads to "No Team"
// when the player is added.
struct FilePlayer {
    QString FirstName, LastName, FederationId, Soundfile, Suffix;
    QString Name;  // as the file's register stored it: a ranking name has no first and last name
    int Team = 0, PlayerType = 0;
    bool Paid = false;
};
// Player1 and Player2 are ids of the file; ReadEntries accepts the pair only if both are among the
// players read.
struct FilePair {
    int Player1 = 0, Player2 = 0, PlayerType = 0, Team = 0;
    QString DisplayName;
    bool Paid = false;
};
// Everything the import takes from the file, complete before the first write to this database. All
// ids in it, map keys included, belong to the file and mean nothing here until DrawImporter maps
// them.
struct FileDraw {
    QString Name, Description, TheDate;
    int OldId = 0, PlayerType = 0, MatchType = 0, DrawType = 0, Groups = 1, Sessions = 1;
    TRoundFormats Formats;
    std::vector<TImportedDrawRow> Rows;  // entries still the file's ids
    std::map<int, FileTeam> Teams;
    std::map<int, FilePlayer> Players;
    std::map<int, FilePair> Pairs;
};

// Run before each select, so a missing table or column is named in the refusal; without it the
// select would fail with a DbError and the user would only learn that the file is not a draw
// export.
void RequireColumns(const QSqlDatabase& db, const char* table, const QStringList& columns) {
    if (!TableExists(db, QLatin1String(table)))
        throw BadFile{QStringLiteral("The file has no table %1.").arg(QLatin1String(table))};
    for (const QString& c : columns)
        if (!ColumnExists(db, QLatin1String(table), c))
            throw BadFile{QStringLiteral("The file's table %1 has no column %2.").arg(QLatin1String(table), c)};
}

// Has to be the first read: OldId selects the rows of Tourformat and Draw, and MatchType decides
// whether the Pairs table is needed at all.
void ReadTournament(const QSqlDatabase& db, FileDraw& d) {
    const QStringList cols{"ID", "Name", "Description", "Playertype", "MatchType", "DrawType", "TheDate", "Groups",
                           "Sessions"};
    RequireColumns(db, "Tournament", cols);
    KsmQuery q(db);
    // Only the first row counts; should the file hold further tournaments, they are ignored.
    q.run(ExchangeSelect("Tournament", cols, "ORDER BY rowid LIMIT 1"));
    if (!q.next()) throw BadFile{QStringLiteral("The file holds no tournament.")};
    d.OldId = Whole(q.value(QStringLiteral("ID")), "tournament id");
    if (d.OldId <= 0) throw BadFile{QStringLiteral("The file's tournament has no valid id.")};
    d.MatchType = Whole(q.value(QStringLiteral("MatchType")), "match type");
    // An unsupported kind ends the reading here; team and triples draws get a message of their
    // own, any other number counts as unknown.
    if (!IsImportableMatchType(d.MatchType))
        throw BadFile{d.MatchType == emtTeam || d.MatchType == emtTriples
                          ? QStringLiteral("Team and triples draws can not be imported.")
                          : QStringLiteral("The file's tournament is of an unknown kind.")};
    d.DrawType = Whole(q.value(QStringLiteral("DrawType")), "draw type");
    // Must hold before the number is cast to TDrawType in CheckDrawRules and in
    // DrawImporter::Store.
    if (!IsDrawType(d.DrawType)) throw BadFile{QStringLiteral("The draw size of the file is unknown.")};
    d.PlayerType = WholeOr(q.value(QStringLiteral("Playertype")), 0, "player type");
    // A null, zero or negative count becomes 1, for the groups as for the sessions below.
    d.Groups = std::max(1, WholeOr(q.value(QStringLiteral("Groups")), 1, "group count"));
    d.Sessions = std::max(1, WholeOr(q.value(QStringLiteral("Sessions")), 1, "session count"));
    d.Name = CutText(q.asString(QStringLiteral("Name")), TKsmTournaments::MaxNameLength);
    d.Description = CutText(q.asString(QStringLiteral("Description")), TKsmTournaments::MaxDescriptionLength);
    d.TheDate = DateText(q.value(QStringLiteral("TheDate")));
}

// The rounds with the lowest FormatTo first, as the draw numbers them.
void ReadFormats(const QSqlDatabase& db, FileDraw& d) {
    const QStringList cols{"TournamentId", "FormatFrom", "FormatTo", "Startfrom", "BestOfLegs", "BestOfSets"};
    RequireColumns(db, "Tourformat", cols);
    KsmQuery q(db);
    // TournamentId must exist for the condition but is not read back, so mid(1) leaves it out of
    // the selected columns.
    q.run(ExchangeSelect("Tourformat", cols.mid(1), "WHERE TournamentId = ? ORDER BY FormatTo DESC"), {d.OldId});
    std::vector<TRoundFormatRow> rows;
    while (q.next()) {
        // The start score stands in every row but belongs to the whole tournament; the row with
        // the highest FormatTo supplies it.
        if (rows.empty()) d.Formats.Startfrom = WholeOr(q.value(QStringLiteral("Startfrom")), 0, "start score");
        rows.push_back({WholeOr(q.value(QStringLiteral("FormatFrom")), 0, "round format"),
                        WholeOr(q.value(QStringLiteral("FormatTo")), 0, "round format"),
                        WholeOr(q.value(QStringLiteral("BestOfLegs")), 0, "round format"),
                        WholeOr(q.value(QStringLiteral("BestOfSets")), 0, "round format")});
        // Checked while reading, so a file with masses of rows is dropped early and SetRow below
        // never gets a number above MaxDrawRounds.
        if (rows.size() > static_cast<size_t>(MaxDrawRounds))
            throw BadFile{QStringLiteral("The file's tournament has more rounds than a draw can have.")};
    }
    d.Formats.RowCount = static_cast<int>(rows.size());
    // Rows arrive with the highest FormatTo first and are numbered backwards: of three, the first
    // read becomes row 3 and the last row 1, so the lowest FormatTo has number 1.
    for (size_t i = 0; i < rows.size(); ++i) d.Formats.SetRow(d.Formats.RowCount - static_cast<int>(i), rows[i]);
}

void ReadDrawRows(const QSqlDatabase& db, FileDraw& d) {
    const QStringList cols{"TournamentId", "MatchNum", "Playerpos", "PlayerId", "LegsWon",
                           "BTime",        "Board",    "TheDate",   "Paid"};
    RequireColumns(db, "Draw", cols);
    KsmQuery q(db);
    // Sorted by match, and within a match the side with the higher Playerpos first; any value but
    // 0 marks the upper side.
    q.run(ExchangeSelect("Draw", cols.mid(1), "WHERE TournamentId = ? ORDER BY MatchNum, Playerpos DESC"),
          {d.OldId});
    while (q.next()) {
        TImportedDrawRow r;
        r.MatchNum = Whole(q.value(QStringLiteral("MatchNum")), "match number");
        r.Upper = WholeOr(q.value(QStringLiteral("Playerpos")), 0, "player position") != 0;
        const QVariant entry = q.value(QStringLiteral("PlayerId"));
        // A null stays null and is not turned into 0: ReadFile passes it on as "no value" and the
        // import later leaves it alone.
        if (!entry.isNull()) r.PlayerId = Whole(entry, "draw entry");
        r.LegsWon = WholeOr(q.value(QStringLiteral("LegsWon")), 0, "legs count");
        r.BTime = CutText(q.asString(QStringLiteral("BTime")), L::DrawTime);
        r.Board = CutText(q.asString(QStringLiteral("Board")), L::DrawBoard);
        r.TheDate = DateText(q.value(QStringLiteral("TheDate")));
        r.Paid = WholeOr(q.value(QStringLiteral("Paid")), 0, "paid flag") != 0;
        d.Rows.push_back(r);
    }
}

// Needs MatchType from ReadTournament. Players are required for pair draws as well, because the
// pairs refer to them.
void ReadEntries(const QSqlDatabase& db, FileDraw& d) {
    const QStringList teamCols{"ID", "Name", "Shortname"};
    RequireColumns(db, "Teams", teamCols);
    QStringList playerCols{"ID",     "FirstName", "LastName", "Team", "PlayerType",
                           "Player", "Soundfile", "Suf",      "Paid"};
    RequireColumns(db, "Players", playerCols);
    // A player's whole name where the file has it (every file this program
    // writes); else it is made of his first and last name.
    const bool named = ColumnExists(db, QStringLiteral("Players"), QStringLiteral("Name"));
    if (named) playerCols << QStringLiteral("Name");
    const QStringList pairCols{"ID", "Player1", "Player2", "PlayerType", "DisplayName", "TeamID", "Paid"};
    const bool pairs = IsPairMatchType(d.MatchType);
    if (pairs) RequireColumns(db, "Pairs", pairCols);
    {
        KsmQuery q(db);
        q.run(ExchangeSelect("Teams", teamCols, "ORDER BY ID"));
        // A repeated team id simply overwrites the earlier team, unlike players and pairs, where a
        // repeated id refuses the file.
        while (q.next())
            d.Teams[Whole(q.value(QStringLiteral("ID")), "team id")] = {
                CutText(q.asString(QStringLiteral("Name")), L::TeamName),
                CutText(q.asString(QStringLiteral("Shortname")), L::TeamShortName)};
    }
    {
        KsmQuery q(db);
        q.run(ExchangeSelect("Players", playerCols, "ORDER BY ID"));
        while (q.next()) {
            FilePlayer p;
            p.FirstName = CutText(q.asString(QStringLiteral("FirstName")), L::FirstName);
            p.LastName = CutText(q.asString(QStringLiteral("LastName")), L::LastName);
            p.FederationId = CutText(q.asString(QStringLiteral("Player")), L::FederationId);
            p.Soundfile = CutText(q.asString(QStringLiteral("Soundfile")), L::Soundfile);
            p.Suffix = CutText(q.asString(QStringLiteral("Suf")), L::Suffix);
            if (named) p.Name = q.asString(QStringLiteral("Name")).trimmed();
            // Covers a file without the Name column as well as a row whose name is blank.
            if (p.Name.isEmpty()) p.Name = RegisterName(p.FirstName, p.LastName);
            // Cut only now, so that a name joined from first and last name is held to the same
            // length as a stored one.
            p.Name = CutText(p.Name, L::PlayerName);
            p.Team = WholeOr(q.value(QStringLiteral("Team")), 0, "team id");
            p.PlayerType = WholeOr(q.value(QStringLiteral("PlayerType")), 0, "player type");
            p.Paid = WholeOr(q.value(QStringLiteral("Paid")), 0, "paid flag") != 0;
            // emplace leaves an existing entry alone and reports false, which reveals the second
            // player of an id.
            if (!d.Players.emplace(Whole(q.value(QStringLiteral("ID")), "player id"), p).second)
                throw BadFile{QStringLiteral("The file holds two players of one id.")};
        }
    }
    if (pairs) {
        KsmQuery q(db);
        q.run(ExchangeSelect("Pairs", pairCols, "ORDER BY ID"));
        while (q.next()) {
            FilePair p;
            p.Player1 = Whole(q.value(QStringLiteral("Player1")), "pair player");
            p.Player2 = Whole(q.value(QStringLiteral("Player2")), "pair player");
            // Relies on the players having been read above. PlayerId later looks both up with
            // at(), which would throw for an id that is not there.
            if (!d.Players.contains(p.Player1) || !d.Players.contains(p.Player2))
                throw BadFile{QStringLiteral("The file holds a pair whose players it does not carry.")};
            p.PlayerType = WholeOr(q.value(QStringLiteral("PlayerType")), 0, "player type");
            p.Team = WholeOr(q.value(QStringLiteral("TeamID")), 0, "team id");
            p.DisplayName = CutText(q.asString(QStringLiteral("DisplayName")), L::PairDisplayName);
            p.Paid = WholeOr(q.value(QStringLiteral("Paid")), 0, "paid flag") != 0;
            if (!d.Pairs.emplace(Whole(q.value(QStringLiteral("ID")), "pair id"), p).second)
                throw BadFile{QStringLiteral("The file holds two pairs of one id.")};
        }
    }
}

// The file's entries by its own ids, for the names a refusal gives.
class FileEntries : public TDrawEntryReader {
public:
    // Counts the players per name key, so two players whose names give the same key make a count
    // of 2 and are both marked as namesakes.
    explicit FileEntries(const FileDraw& d) : m_d(d) {
        for (const auto& [id, p] : d.Players) ++m_names[KsmNameKey(p.Name)];
    }
    // The record is reset first, so an unknown id leaves an empty one and nothing of an earlier
    // call. A team the file does not carry merely leaves the team names empty.
    bool LoadPlayerRec(int id, TPlayerRec& rec) override {
        rec = TPlayerRec();
        const auto p = m_d.Players.find(id);
        if (p == m_d.Players.end()) return false;
        rec.Id = id;
        rec.FirstName = p->second.FirstName;
        rec.LastName = p->second.LastName;
        rec.Name = p->second.Name;
        rec.Suf = p->second.Suffix;
        rec.Namesake = m_names.value(KsmNameKey(rec.Name)) > 1;
        if (const auto t = m_d.Teams.find(p->second.Team); t != m_d.Teams.end()) {
            rec.TeamN = t->second.Name;
            rec.Tshort = t->second.ShortName;
        }
        return true;
    }
    // The display name is given in any case; first and last names are filled only when both
    // players are known, so half a pair is not shown.
    bool LoadPairName(int id, TPairNameData& pair) override {
        pair = TPairNameData();
        const auto p = m_d.Pairs.find(id);
        if (p == m_d.Pairs.end()) return false;
        pair.DisplayName = p->second.DisplayName;
        const auto a = m_d.Players.find(p->second.Player1), b = m_d.Players.find(p->second.Player2);
        if (a != m_d.Players.end() && b != m_d.Players.end()) {
            pair.FirstName = {a->second.FirstName, b->second.FirstName};
            pair.LastName = {a->second.LastName, b->second.LastName};
        }
        return true;
    }
    // FileDraw carries no triples and no teams of four, so this and the next method clear the
    // output and report nothing found.
    bool LoadTripleName(int, TTripleNameData& triple) override {
        triple = TTripleNameData();
        return false;
    }
    bool LoadFourPersTeam(int, TFourPersTeamData& team) override {
        team = TFourPersTeamData();
        return false;
    }
    // The file has no match results beyond the legs in the draw rows, so an empty result is given.
    TMatchResult ReadMatchResult(int) override { return {}; }

private:
    // Held by reference: the FileDraw must outlive this reader.
    const FileDraw& m_d;
    QHash<QString, int> m_names;  // the file's players by the key of their name
};

// The file's draw read into a bracket, named as the file names its entries,
// and held to the draw's rules: a file from another desk or an older program
// may hold a later match that names the loser of the match before it.
void CheckDrawRules(const FileDraw& d) {
    // Built in memory from the file alone, before anything is written, so a broken draw is refused
    // without touching this database.
    TStoredDrawRows draw;
    draw.DrawType = static_cast<TDrawType>(d.DrawType);
    draw.Groups = d.Groups;
    draw.Matchtype = d.MatchType;
    draw.Playertype = d.PlayerType;
    draw.RoundFormats = d.Formats;
    const bool singles = !IsPairMatchType(d.MatchType);
    auto entries = std::make_shared<FileEntries>(d);
    for (const TImportedDrawRow& r : d.Rows) {
        TDrawRow row;
        row.MatchNum = r.MatchNum;
        row.Upper = r.Upper;
        // An open side, null in the file, becomes 0 here.
        row.PlayerId = r.PlayerId.isNull() ? 0 : r.PlayerId.toInt();
        row.LegsWon = r.LegsWon;
        // Only singles get their player record put into the row; for a pair draw the ids are pair
        // ids, and looking them up among the players would give wrong names.
        if (singles && row.PlayerId != 0 && !IsBye(row.PlayerId)) entries->LoadPlayerRec(row.PlayerId, row.Player);
        draw.Rows.push_back(row);
    }
    const std::unique_ptr<TDrawBracket> bracket = LoadBracket(draw, entries, snFirstLast, pnLastLastShort);
    // An empty text means that no rule is broken; otherwise the fault completes the sentence shown
    // to the user.
    if (const QString fault = DrawRuleFault(*bracket); !fault.isEmpty())
        throw BadFile{QStringLiteral("Its draw breaks the rules of a knock-out draw: %1").arg(fault)};
}

// Reads and checks the whole file; throws BadFile or DbError.
FileDraw ReadFile(const QSqlDatabase& db) {
    // The tournament comes first, as the other readers use its id and match type; the checks
    // follow once all tables are read.
    FileDraw d;
    ReadTournament(db, d);
    ReadFormats(db, d);
    ReadDrawRows(db, d);
    ReadEntries(db, d);
    std::vector<TExchangeDrawSide> sides;
    std::set<int> entries;
    for (const TImportedDrawRow& r : d.Rows)
        sides.push_back({r.MatchNum, r.Upper,
                         r.PlayerId.isNull() ? std::nullopt : std::optional<int>(r.PlayerId.toInt())});
    // The ids a draw row may name: pair ids in a pair draw, player ids otherwise.
    if (IsPairMatchType(d.MatchType))
        for (const auto& [id, p] : d.Pairs) entries.insert(id);
    else
        for (const auto& [id, p] : d.Players) entries.insert(id);
    // Compares the rows with the draw size and the known entries before CheckDrawRules builds a
    // bracket from them.
    if (const QString why = CheckExchangeDraw(d.DrawType, sides, entries); !why.isEmpty()) throw BadFile{why};
    CheckDrawRules(d);
    return d;
}

// Stores the file's tournament on `db` inside the caller's transaction.
class DrawImporter {
public:
    // Keeps a reference to `d`, which must live until Store has returned.
    DrawImporter(const QSqlDatabase& db, const FileDraw& d) : m_db(db), m_d(d) {}

    // Saves the tournament first, because its new id is needed by the formats and the draw rows,
    // then maps the entries and stores the draw. Any failure leaves by exception, and the caller's
    // transaction depends on that.
    int Store(const TExchangeStep& step) {
        TKsmTournaments t(m_db);
        t.FName = m_d.Name;
        t.FDescription = m_d.Description;
        t.FPlayerType = m_d.PlayerType;
        t.FMatchType = m_d.MatchType;
        t.FDrawType = m_d.DrawType;
        t.FGroups = m_d.Groups;
        t.FSessions = m_d.Sessions;
        // An empty text stands for no usable date and passes a null QDateTime; any other text was
        // already tested against this pattern by DateText.
        const int id = t.Save(m_d.TheDate.isEmpty() ? QDateTime()
                                                     : QDateTime::fromString(m_d.TheDate,
                                                                             QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (id <= 0) throw DbError(QStringLiteral("The tournament could not be stored."));
        // A copy, since the file's data stays unchanged; it takes the new tournament id and is
        // used again for the bracket below.
        TRoundFormats formats = m_d.Formats;
        formats.TournamentId = id;
        TTournamentDbStore(m_db).SaveTourFormat(formats);
        if (step) step();

        const bool pairs = IsPairMatchType(m_d.MatchType);
        std::vector<TImportedDrawRow> rows = m_d.Rows;
        // Replaces the file's ids in a copy of the rows. Null, 0 and the bye stay as they are,
        // being no entries to look up. An entry that plays several rounds gets the same id in each
        // row, as PlayerId and PairId remember their answers.
        for (TImportedDrawRow& r : rows) {
            if (r.PlayerId.isNull()) continue;
            const int entry = r.PlayerId.toInt();
            if (entry == 0 || IsBye(entry)) continue;
            r.PlayerId = pairs ? PairId(entry) : PlayerId(entry);
        }
        if (step) step();
        // Stored through the draw's owner, on the bracket the rows make.
        TDrawBracket bracket;
        bracket.SetDrawType(static_cast<TDrawType>(m_d.DrawType));
        bracket.SetGroups(m_d.Groups);
        bracket.Matchtype = m_d.MatchType;
        bracket.Playertype = m_d.PlayerType;
        // The formats must be in the bracket before ApplyRoundFormats is called on it.
        bracket.RoundFormats = formats;
        bracket.ApplyRoundFormats();
        bracket.TournamentId = id;
        TDrawPlayOwner(bracket, std::make_shared<TDrawSheetDbStore>(m_db), true).StoreImportedDraw(rows);
        return id;
    }

private:
    // This database's team for a team id of the file: found by name or
    // added; "No Team" when the file does not carry it.
    int TeamId(int fileTeam, QString* name) {
        // Looked up by the file's team id, so SaveFromImport runs once per id, however many
        // players belong to the team.
        const auto known = m_teams.find(fileTeam);
        const auto file = m_d.Teams.find(fileTeam);
        const FileTeam team = file != m_d.Teams.end() && !file->second.Name.trimmed().isEmpty()
                                  ? file->second
                                  : FileTeam{QLatin1String(kNoTeam), QString()};
        // Set before the early return, so the caller also gets the name of a team that was mapped
        // earlier.
        if (name) *name = team.Name;
        if (known != m_teams.end()) return known->second;
        TTeam t;
        t.SetConnection(m_db);
        const int id = t.SaveFromImport(team.Name, team.ShortName);
        m_teams[fileTeam] = id;
        return id;
    }

    // The register player of the same full name and suffix is only found
    // (he keeps his own data); another, also beside a namesake of another
    // suffix, is added with the file's data and a new entry number.
    int PlayerId(int fileId) {
        // An entry mapped before is answered from the map. Without this each round would search
        // the register again.
        if (const auto known = m_players.find(fileId); known != m_players.end()) return known->second;
        // at() throws for an unknown id, which ImportDraw does not catch; the ids must have passed
        // the checks in ReadFile.
        const FilePlayer& f = m_d.Players.at(fileId);
        const QString& fullName = f.Name;
        int id = FindRegisterPlayer(m_db, {fullName, true, f.Suffix}).Id;
        if (id <= 0) {
            TKsmPlayer p;
            p.SetConnection(m_db);
            p.FName = fullName;
            p.FFirstName = f.FirstName;
            p.FLastName = f.LastName;
            p.FBdoId = f.FederationId;
            p.FSoundFile = f.Soundfile;
            p.FSuffix = f.Suffix;
            p.FPlayerType = f.PlayerType;
            p.FPaid = f.Paid;
            // The team is looked up or added only for a new player; one already in the register
            // brings no team from the file.
            p.FTeam.FId = TeamId(f.Team, nullptr);
            TKsmPlayerWriter(m_db).Store(p);
            if (p.FId <= 0) throw DbError(QStringLiteral("A player could not be stored."));
            id = p.FId;
        }
        // Remembered only after success, whether the player was found or added.
        m_players[fileId] = id;
        return id;
    }

    // A pair of the same two players (either order) is only found; another
    // is added with the file's display name, team and type.
    int PairId(int fileId) {
        if (const auto known = m_pairs.find(fileId); known != m_pairs.end()) return known->second;
        const FilePair& f = m_d.Pairs.at(fileId);
        // Both players are mapped first, as the search and the new pair need this database's ids.
        // This may add players even when the pair itself is then found.
        const int p1 = PlayerId(f.Player1);
        const int p2 = PlayerId(f.Player2);
        TKsmPairs pair;
        pair.SetConnection(m_db);
        int id = pair.FindPair(p1, p2, true, false);
        if (id <= 0) {
            // Drops whatever the search left in the object before the new pair's values go in.
            pair.Clear();
            pair.FPlayer1.FId = p1;
            pair.FPlayer2.FId = p2;
            pair.FPlayerType = f.PlayerType;
            pair.FPaid = f.Paid;
            pair.FTeam.FDisplayName = f.DisplayName;
            // One call yields both parts of the team: the id as its result and the name through
            // the pointer.
            pair.FTeam.FLoadId = TeamId(f.Team, &pair.FTeam.FName);
            // Starts at 0 so that a positive id after Save can only come from the saving itself.
            pair.FId = 0;
            pair.FEntry = 0;
            if (!pair.Save() || pair.FId <= 0) throw DbError(QStringLiteral("A pair could not be stored."));
            id = pair.FId;
        }
        m_pairs[fileId] = id;
        return id;
    }

    QSqlDatabase m_db;
    const FileDraw& m_d;
    // They live for one import only, so ids of one file can not be mixed with those of another.
    std::map<int, int> m_teams, m_players, m_pairs;  // the file's id -> this database's id
};

} // namespace

// Works in two stages: ReadFile takes in and checks the whole file, then DrawImporter stores it in
// one transaction. Each stage turns its own exceptions into a Failed result with a text for the
// user.
TExchangeResult TDrawExchange::ImportDraw(const QString& fileName, const TExchangeStep& step) {
    const auto failed = [](const QString& text) { return TExchangeResult{TExchangeOutcome::Failed, text, 0}; };
    const QString notAFile = QStringLiteral("%1 is not a draw export file. Nothing was imported.").arg(fileName);
    if (!QFileInfo(fileName).isFile()) return failed(QStringLiteral("The file %1 does not exist.").arg(fileName));
    // Tested before opening, because SQLite opens a foreign file without complaint and only fails
    // at the first statement.
    if (!HasSqliteSignature(fileName)) return failed(notAFile);
    TExchangeFileDb file(fileName, true);
    if (!file.isOpen()) return failed(notAFile + QLatin1Char('\n') + file.error());
    FileDraw d;
    try {
        // No write has happened yet, so both handlers can truthfully say that nothing was
        // imported.
        d = ReadFile(file.db());
    } catch (const BadFile& bad) {
        return failed(QStringLiteral("%1 can not be imported: %2 Nothing was imported.").arg(fileName, bad.text));
    } catch (const DbError& e) {
        // A database error at this stage concerns the file and not this database, hence the same
        // message as for a file of another kind, with the detail added.
        return failed(notAFile + QLatin1Char('\n') + e.text());
    }
    if (step) step();
    int id = 0;
    try {
        // Store's exceptions pass through InTransaction to the handlers below; `id` is set only
        // when Store returns.
        InTransaction(m_db, [&] { id = DrawImporter(m_db, d).Store(step); });
    } catch (const DbError& e) {
        return failed(QStringLiteral("The draw could not be imported. Nothing was imported.\n%1").arg(e.text()));
    } catch (const TDrawRefusal& refused) {
        // The bracket's owner may still refuse the draw while storing it; the text matches the one
        // CheckDrawRules gives.
        return failed(QStringLiteral("%1 can not be imported: Its draw breaks the rules of a knock-out draw: %2 "
                                     "Nothing was imported.")
                          .arg(fileName, QString::fromStdString(refused.what())));
    }
    // The message stays empty on success; the caller gets the new tournament's id.
    return {TExchangeOutcome::Done, QString(), id};
}
