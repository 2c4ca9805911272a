/*
 * Defines the database tables as data and builds them from it. One list holds the name, key,
 * columns and failure policy of each table; createTable looks a table up there, turns the entry
 * into a CREATE TABLE statement and runs it with any guards and starting rows inside one
 * transaction. The public Create functions are thin calls of createTable, and a second list puts
 * those of the competition database in rebuild order for whole-database and by-name creation. The
 * schema lookups read the same column list, so they cannot differ from what is created. The two
 * tables of the template database have creators too but stand outside the rebuild order.
 */
#include "data/db/drtDbTables.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace {

// Column types used in the table definitions below.
constexpr const char* kInt = KsmSqlType::Integer;
constexpr const char* kText = KsmSqlType::Text;
constexpr const char* kDate = KsmSqlType::Date;
constexpr const char* kNow = KsmSqlType::DateNow;
constexpr const char* kNo = KsmSqlType::No;
constexpr const char* kYes = KsmSqlType::Yes;
// The default belongs to the type text, so an INSERT that leaves the column out stores 0, not
// NULL. InsertCounties relies on this for iDiv.
constexpr const char* kInt0 = "INTEGER DEFAULT 0";
constexpr const char* kInt1 = "INTEGER DEFAULT 1";
constexpr const char* kBlob = KsmSqlType::Blob;

// How the ID column is declared in a keyed table: AutoIncrement takes the shared
// KsmSqlType::AutoKey text, Plain a bare integer primary key. Templates is the one table that uses
// Plain.
enum class Key { AutoIncrement, Plain };
// What createTable does with a DbError: pass it on, or swallow it and return false. With
// ReturnFalse the error text is lost, so the caller learns that the table failed but not why.
enum class OnFailure { Throw, ReturnFalse };

// One column after ID. Both texts go into the CREATE TABLE statement unquoted, so they must be
// valid SQL as they stand.
struct Column {
    QString name;
    // Everything that follows the column name in the statement, a DEFAULT clause included.
    QString type;
};

// The definition of one table, from which the SQL and the schema lookups are both made.
struct TableDef {
    const char* name;
    Key key;
    OnFailure onFailure;
    // ID is not listed here: createStatement writes it first in every table and SchemaColumnNames
    // puts it in front by itself. The order here is the column order in the file.
    std::vector<Column> columns;
};

// Columns prefix + from .. prefix + to of one type ("Player1".."Player6").
std::vector<Column> numbered(const char* prefix, int from, int to, const char* type) {
    std::vector<Column> cols;
    // Both ends count: ("S", 1, 4) gives S1, S2, S3 and S4. When `from` is above `to` the result
    // is empty.
    for (int i = from; i <= to; ++i) cols.push_back({QLatin1String(prefix) + QString::number(i), QLatin1String(type)});
    return cols;
}

// Strings column lists together in the order given, so that a numbered run can stand among single
// columns. CountyTeam uses it to give Player1 to Player6 no default but Player7 to Player13 a
// default of 0.
std::vector<Column> join(std::initializer_list<std::vector<Column>> parts) {
    std::vector<Column> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The one place where columns are defined. A new competition table needs an entry here, a Create
// function and a line in kRebuildOrder; with the entry alone the schema lookups know it but no
// rebuild makes it.
const std::vector<TableDef>& tableDefs() {
    using enum OnFailure;
    // Built on the first call and kept until the program ends, which is why tableDef may hand out
    // references into it.
    static const std::vector<TableDef> defs = {
        // ---- register ----
        {"Teams", Key::AutoIncrement, Throw,
         {{"Name", kText}, {"Shortname", kText}, {"County", kInt}, {"iDiv", kInt0}, {"NameKey", kText}}},
        {"Players", Key::AutoIncrement, Throw,
         {{"Name", kText}, {"FirstName", kText}, {"LastName", kText}, {"Team", kInt}, {"BirthDate", kDate},
          {"PlayerType", kInt}, {"Comments", kText}, {"Player", kText}, {"Soundfile", kText}, {"Suf", kText},
          {"Paid", kYes}, {"Entry", kInt0}, {"NameKey", kText}}},
        {"Pairs", Key::AutoIncrement, ReturnFalse,
         {{"Player1", kInt}, {"Player2", kInt}, {"Player3", kInt}, {"PlayerType", kInt}, {"TeamName", kText},
          {"DisplayName", kText}, {"Comments", kText}, {"TeamID", kInt}, {"Paid", kYes}, {"Entry", kInt0}}},
        {"Triples", Key::AutoIncrement, ReturnFalse,
         {{"Player1", kInt}, {"Player2", kInt}, {"Player3", kInt}, {"PlayerType", kInt}, {"TeamName", kText},
          {"DisplayName", kText}, {"TeamID", kInt}, {"Paid", kYes}, {"Entry", kInt0}}},
        {"FourPersTeam", Key::AutoIncrement, Throw,
         {{"Player1", kInt}, {"Player2", kInt}, {"Player3", kInt}, {"Player4", kInt}, {"Player5", kInt0},
          {"PlayerType", kInt}, {"TeamName", kText}, {"Display", kText}, {"Comments", kText}, {"TeamID", kInt}}},
        {"CountyTeam", Key::AutoIncrement, Throw,
         join({numbered("Player", 1, 6, kInt), numbered("Player", 7, 13, kInt0),
               {{"PlayerType", kInt}, {"TeamName", kText}, {"DisplayName", kText}, {"Comments", kText},
                {"TeamID", kInt}, {"Teamtype", "INTEGER DEFAULT 3"}, {"iDiv", kInt}, {"Players", kInt},
                {"iMatch", kInt}}})},
        // ---- matches ----
        {"Matchlog", Key::AutoIncrement, Throw,
         {{"Title", kText}, {"TheDate", kDate}, {"Matchtype", kInt}, {"LegFormat", kInt}, {"PlayerType", kInt},
          {"Comments", kText}, {"GameType", kInt}, {"LegsetR", kInt}, {"LegSetL", kInt}}},
        {"SavedLegs", Key::AutoIncrement, Throw,
         {{"FRowCount", kInt},       {"FTonColor", kInt},      {"FShowTonColor", kNo},
          {"FTonValue", "INTEGER DEFAULT 100"}, {"FTonPlusValue", "INTEGER DEFAULT 140"},
          {"FMaxValue", "INTEGER DEFAULT 180"}, {"FAllowEdit", kNo}, {"FPlayerName", kText},
          {"FPlayerNameLen", kInt},  {"FCountry", kText},      {"FCountryLen", kInt},
          {"GridText", kText},       {"GridTextLen", kInt},    {"FPlayerId", kInt},
          {"FIsSetActive", kNo},     {"FBestOfLegs", kInt},    {"FTieBreak", kNo},
          {"FBestOfSets", kInt},     {"FTotalPoints", kInt},   {"FTotalDarts", kInt},
          {"FLegsWon", kInt},        {"FSetsWon", kInt},       {"FDartsUsed", kInt},
          {"FTotalInLeg", kInt},     {"FGameFormat", kInt},    {"FGameType", kInt},
          {"FMatchType", kInt},      {"FLegStartPoints", kInt}, {"FCurrentPos", kInt},
          {"FPointsLeft", kInt},     {"FHighestOutshot", kInt}, {"FBestLeg", kInt},
          {"FTonPlus", kInt},        {"FMaximums", kInt},      {"FTons", kInt},
          {"FGameShot", kNo},        {"FSaveStats", kNo},      {"FSide", kNo},
          {"FScoreside", kInt},      {"FMatchId", kInt},       {"FLegNum", kInt},
          {"FStartedMatch", kNo},    {"FTeamId", kInt},
          // A pairs leg's throwers: the player of its first visit, and of its second.
          {"FPairPlayer1", kInt},    {"FPairPlayer2", kInt}}},
        {"SingleStats", Key::AutoIncrement, Throw,
         {{"MatchId", kInt}, {"PlayerId", kInt}, {"PlayerType", kInt}, {"Points", kInt}, {"Deror", kInt},
          {"LegsPlayed", kInt}, {"LegsWon", kInt}, {"Tons", kInt}, {"TonPlus", kInt}, {"Maxs", kInt},
          {"BestShot", kInt}, {"MatchType", kInt}}},
        {"DartsOut", Key::AutoIncrement, Throw,
         {{"Outshot", kInt}, {"Deror", kInt}, {"TheDate", kDate}, {"PlayerId", kInt}, {"LegFormat", kInt},
          {"PlayerType", kInt}, {"Comments", kText}, {"MatchId", kInt}, {"MatchType", kInt}, {"LegNum", kInt}}},
        {"Hits", Key::AutoIncrement, Throw,
         {{"MatchId", kInt}, {"PlayerId", kInt}, {"ThrowsOnDouble", kInt}, {"Hits", kInt}, {"Legnum", kInt}}},
        {"TeamMatchLog", Key::AutoIncrement, Throw,
         {{"MatchId", kInt}, {"MatchNo", kInt}, {"Player1", kInt}, {"Player2", kInt}, {"Leg1", kInt},
          {"Leg2", kInt}, {"Darts1", kInt}, {"Darts2", kInt}, {"TeamId1", kInt}, {"TeamId2", kInt}}},
        {"TeamPlayorder", Key::AutoIncrement, Throw, {{"MatchNo", kInt}, {"Player1", kInt}, {"Player2", kInt}}},
        {"NationPlayorder", Key::AutoIncrement, Throw,
         {{"MatchNo", kInt}, {"Player1", kInt}, {"Player2", kInt}, {"Playertype", kInt0}}},
        {"Restore", Key::AutoIncrement, Throw,
         {{"Playertype", kInt},     {"Title", kText},         {"MatchDate", kDate},     {"ScoreL", kText},
          {"ScoreR", kText},        {"Side", kNo},            {"PointsL", kInt},        {"PointsR", kInt},
          {"PlayerId", kInt},       {"Deror", kInt},          {"LegShot", kInt},        {"RowCountPos", kInt},
          {"SetActive", kNo},       {"SetLegsWon", kInt},     {"MatchId", kInt},        {"ScoresEntered", kInt},
          {"LegNum", kInt},         {"MaxL", kInt},           {"MaxR", kInt},           {"TonTonpMaxL", kInt},
          {"TonTonpMaxR", kInt},    {"TonTonpMaxVal", kInt},  {"TotalInLeg", kInt},     {"PairPlayerL", kInt},
          {"PairPlayerR", kInt},    {"TeamPlayer12L", kInt},  {"TeamPlayer34L", kInt},  {"TeamPlayer12R", kInt},
          {"TeamPlayer34R", kInt},  {"TeamPlayer5", kInt},    {"StartPoints", kInt},    {"PointsLeft", kInt},
          {"BestOfLegSets", kInt},  {"DartsUsed", kInt},      {"GameMatchFormat", kInt}, {"MyTurnStartTie", kInt},
          {"LegsWon", kInt},        {"TeamId", kInt},
          // Each packed value whole as well (ids above 65535, more than 255 rows).
          {"PlayerIdL", kInt}, {"PlayerIdR", kInt}, {"TotalDartsL", kInt}, {"TotalDartsR", kInt},
          {"BestLegL", kInt}, {"BestLegR", kInt}, {"HighestOutshotL", kInt}, {"HighestOutshotR", kInt},
          {"RowCountL", kInt}, {"RowCountR", kInt}, {"CurrentPosL", kInt}, {"CurrentPosR", kInt},
          {"SetsWonL", kInt}, {"SetsWonR", kInt}, {"LegsWonL", kInt}, {"LegsWonR", kInt},
          {"LegNumL", kInt}, {"LegNumR", kInt}, {"TonsL", kInt}, {"TonsR", kInt},
          {"TonPlusL", kInt}, {"TonPlusR", kInt}, {"TotalInLegL", kInt}, {"TotalInLegR", kInt},
          {"PairPlayer1L", kInt}, {"PairPlayer1R", kInt}, {"PairPlayer2L", kInt}, {"PairPlayer2R", kInt},
          {"TeamPlayer1L", kInt}, {"TeamPlayer1R", kInt}, {"TeamPlayer2L", kInt}, {"TeamPlayer2R", kInt},
          {"TeamPlayer3L", kInt}, {"TeamPlayer3R", kInt}, {"TeamPlayer4L", kInt}, {"TeamPlayer4R", kInt},
          {"TeamPlayer5L", kInt}, {"TeamPlayer5R", kInt}, {"StartPointsL", kInt}, {"StartPointsR", kInt},
          {"PointsLeftL", kInt}, {"PointsLeftR", kInt}, {"DartsUsedL", kInt}, {"DartsUsedR", kInt},
          {"TeamIdL", kInt}, {"TeamIdR", kInt}, {"BestOfLegs", kInt}, {"BestOfSets", kInt},
          // The practice template the computer throws the right side with (0 none).
          {"AutoplayTemplate", kInt}}},
        {"Fkeys", Key::AutoIncrement, Throw, {{"FKey", kInt}, {"Keyvalue", kInt}, {"Shift", kNo}}},
        {"Templates", Key::Plain, Throw,
         {{"Title", kText}, {"Playertype", kInt}, {"PlFormat", kInt}, {"GameType", kInt}, {"GameTEnabled", kNo},
          {"MatchType", kInt}, {"MatchTEnabled", kNo}, {"Legs", kInt}, {"UnlimLegs", kNo}, {"Sets", kInt},
          {"Unlimsets", kNo}, {"Matches", kInt}, {"UnlimMatch", kNo}}},
        {"Pics", Key::AutoIncrement, Throw, {{"Pict", kBlob}, {"Pictype", kText}}},
        // ---- tournaments ----
        {"Tournament", Key::AutoIncrement, ReturnFalse,
         {{"Name", kText}, {"Description", kText}, {"Playertype", kInt}, {"MatchType", kInt}, {"DrawType", kInt},
          {"TheDate", kNow}, {"Groups", kInt1}, {"Sessions", kInt1}, {"Header", kText}, {"Footer", kText},
          {"WDFTable", kInt0}}},
        {"Tourformat", Key::AutoIncrement, ReturnFalse,
         {{"TournamentId", kInt}, {"FormatFrom", kInt}, {"FormatTo", kInt}, {"Startfrom", kInt},
          {"BestOfLegs", kInt}, {"BestOfSets", kInt}, {"TheDate", kNow}}},
        {"Draw", Key::AutoIncrement, ReturnFalse,
         {{"TournamentId", kInt}, {"MatchId", kInt0}, {"MatchNum", kInt}, {"Playerpos", kNo}, {"PlayerId", kInt},
          {"LegsWon", kInt0}, {"BTime", "TEXT DEFAULT '00:00'"}, {"Board", "TEXT DEFAULT '0'"}, {"TheDate", kNow},
          {"Paid", kNo}, {"Start", kInt0}}},
        {"RoundRobin", Key::AutoIncrement, ReturnFalse,
         {{"Title", kText}, {"Playertype", kInt}, {"Groups", kInt}, {"Players", kInt}, {"DrawType", kInt},
          {"BestOf", "INTEGER DEFAULT 5"}, {"PtsWin", kInt1}, {"PtsDraw", kInt0}, {"Pointsprleg", kNo},
          {"WDFtype", kInt}, {"StartFrom", "INTEGER DEFAULT 501"}, {"Rounds", kInt1}, {"Bolegs", kYes},
          {"TheDate", kNow}, {"Header", kText}, {"Footer", kText}}},
        {"RoundRobinLines", Key::AutoIncrement, ReturnFalse,
         {{"RRid", kInt}, {"Groupnum", kInt}, {"Player", kInt}, {"Line", kInt}}},
        {"RoundRobinPoints", Key::AutoIncrement, ReturnFalse,
         {{"RRid", kInt}, {"Groupnum", kInt}, {"Player", kInt}, {"Line", kInt}, {"Matchnum", kInt},
          {"LegFor", kInt}, {"LegAg", kInt}, {"Posit", kInt}, {"Won", kInt}, {"Draws", kInt}, {"Lost", kInt},
          {"Points", kInt}, {"Round", kInt}, {"Opponent", kInt}, {"MatchId", kInt}}},
        {"RRpos", Key::AutoIncrement, ReturnFalse,
         {{"RRId", kInt}, {"RRGroup", kInt}, {"Player", kInt}, {"Opponent", kInt}, {"Line", kInt}}},
        {"Toss", Key::AutoIncrement, ReturnFalse,
         {{"RRId", kInt}, {"iGroup", kInt}, {"Tossval", kInt}, {"Player", kInt}, {"Opponent", kInt},
          {"Board", kText}, {"sTime", kText}}},
        {"Pent", Key::AutoIncrement, ReturnFalse, {{"Title", kText}, {"TheDate", kNow}}},
        {"Pentlines", Key::AutoIncrement, ReturnFalse,
         {{"PentId", kInt}, {"PlayerId", kInt}, {"Points", kInt}, {"Line", kInt}, {"Pos", kInt}}},
        {"Pentpoints", Key::AutoIncrement, ReturnFalse,
         {{"PentId", kInt}, {"PlayerId", kInt}, {"Points", kInt}, {"Line", kInt}, {"Col", kInt}}},
        {"Wdf", Key::AutoIncrement, Throw,
         {{"Title", kText}, {"Playertype", kInt}, {"RRId", kInt}, {"TheDate", kNow}}},
        {"WdfLines", Key::AutoIncrement, ReturnFalse,
         join({{{"Wdfid", kInt}, {"Team", kInt}, {"Line", kInt}}, numbered("S", 1, 4, kInt),
               {{"P1", kInt}, {"P2", kInt}, {"RR", kInt}, {"RRBonus", kInt}, {"TKo", kInt}, {"Bonus", kInt}}})},
        {"WDFPoints", Key::AutoIncrement, ReturnFalse,
         {{"TournamentId", kInt}, {"WDFTable", kInt}, {"Matchnum", kInt}, {"PosPoints", kInt},
          {"RoundNum", kInt}, {"Win", kNo}}},
        {"Attendance", Key::AutoIncrement, ReturnFalse, {{"Day1", kInt}, {"Day2", kInt}, {"Venue", kText}}},
        {"Leagues", Key::AutoIncrement, ReturnFalse,
         {{"Name", kText}, {"Divisions", kInt}, {"County", kInt}, {"dDate", kNow}, {"Extra", kText}}},
        // ---- template database ----
        {"Autoplay", Key::AutoIncrement, Throw,
         {{"Title", kText}, {"TheDate", kDate}, {"RecNums", kInt}, {"HighestOut", kInt}}},
        {"AutoplaySc", Key::AutoIncrement, Throw, {{"Score", kInt}, {"AutoplayId", kInt}}},
    };
    return defs;
}

// Finds a definition without regard to case, as SQLite itself treats table names. An unknown name
// throws and never yields an empty definition.
const TableDef& tableDef(const QString& name) {
    for (const TableDef& d : tableDefs())
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) return d;
    throw DbError(QStringLiteral("Unknown table %1").arg(name));
}

// Builds the statement with ID first and then the columns in list order. For Tournament the text
// ends in ", WDFTable INTEGER DEFAULT 0)". There is no IF NOT EXISTS, so creating a table that is
// already there is an error, handled by the table's failure policy.
QString createStatement(const TableDef& d, bool keyed) {
    QString sql = QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(d.name));
    // Without a key ID is an ordinary column: SQLite neither fills it in nor refuses duplicates,
    // so whoever inserts rows must supply it.
    if (!keyed) sql += QStringLiteral("ID INTEGER");
    else if (d.key == Key::Plain) sql += QStringLiteral("ID INTEGER PRIMARY KEY NOT NULL");
    else sql += QLatin1String(KsmSqlType::AutoKey);
    // Name and type are filled in by one arg() call, so a percent sign in the name could not be
    // taken for the second placeholder.
    for (const Column& c : d.columns) sql += QStringLiteral(", %1 %2").arg(c.name, c.type);
    return sql + QLatin1Char(')');
}

// Runs one statement once per row of values, prepared once.
void insertRows(const QSqlDatabase& db, const QString& sql, const std::vector<QVariantList>& rows) {
    KsmQuery q(db);
    q.prepare(sql);
    for (const QVariantList& row : rows) {
        // Positions count from 0 and follow the question marks in the statement. Each row must
        // therefore hold exactly as many values as there are marks, in the same order.
        for (int i = 0; i < row.size(); ++i) q.raw().bindValue(i, row[i]);
        q.exec();
    }
}

// Creates the table and runs `rows` in one unit of work. A table whose
// creator reports failure returns false instead of throwing.
bool createTable(const QSqlDatabase& db, const char* name, bool keyed = true,
                 const std::function<void()>& rows = {}) {
    // Looked up before the try block, so a name missing from the list throws even for tables that
    // otherwise report failure by returning false.
    const TableDef& d = tableDef(QLatin1String(name));
    try {
        InTransaction(db, [&] {
            // Must come before `rows`, which creates triggers on the new table and inserts into
            // it.
            ExecSql(db, createStatement(d, keyed));
            // An empty function means a table without starting rows. When `rows` throws, the
            // exception leaves the transaction and the table goes with it, so no half-filled table
            // remains.
            if (rows) rows();
        });
    } catch (const DbError&) {
        // Caught outside InTransaction, so the unit of work has already ended when the policy is
        // applied. Only DbError is handled here; another kind of exception passes through under
        // either policy.
        if (d.onFailure == OnFailure::ReturnFalse) return false;
        throw;
    }
    return true;
}

// A row for Teams, short name first. The two INSERT statements that use it order their columns
// differently, so take care which field goes where. Short names are not unique: "NOR" is Norway
// among the countries and Norfolk among the counties.
struct NameRow {
    const char* shortName;
    const char* name;
};

// The countries a new register starts with ("No Team" first: ID 1).
const NameRow kCountries[] = {
    {"", "No Team"},          {"ENG", "England"},  {"NL", "Netherlands"},
    {"SCO", "Scotland"},      {"WAL", "Wales"},    {"NOR", "Norway"},
    {"CAN", "Canada"},        {"IRE", "Republic of Ireland"}, {"NIR", "Northern Ireland"},
};

// The counties of the inter-county championship, in the order they are added.
const NameRow kCounties[] = {
    {"AYR", "Ayrshire"},         {"ANG", "Angus"},           {"AVO", "Avon (WOE)"},
    {"BED", "Bedfordshire"},     {"BRE", "Breconshire"},     {"BUC", "Buckinghamshire"},
    {"BER", "Berkshire"},        {"BOR", "Borders"},         {"CEN", "Central"},
    {"CHE", "Cheshire"},         {"CLE", "Cleveland"},       {"CLW", "Clwyd"},
    {"CUM", "Cumbria"},          {"CAM", "Cambridgeshire"},  {"COD", "County Durham"},
    {"COR", "Cornwall"},         {"DER", "Derbyshire"},      {"DEV", "Devon"},
    {"DOR", "Dorset"},           {"DFS", "Dumfries & Stewartry "}, {"DFG", "Dumfries & Galloway"},
    {"ESS", "Essex"},            {"ERN", "East Renfrewshire"}, {"EST", "East Stirlingshire"},
    {"FIF", "Fife"},             {"GLA", "Glamorgan"},       {"GLO", "Gloucestershire"},
    {"GRA", "Grampian"},         {"GG", "Greater Glasgow"},  {"GWE", "Gwent"},
    {"GWY", "Gwynedd"},          {"HAM", "Hampshire"},       {"HEF", "Herefordshire"},
    {"HER", "Hertfordshire"},    {"HIG", "Highland"},        {"HUM", "Humberside"},
    {"IOW", "Isle Of Wight"},    {"KEN", "Kent"},            {"LAN", "Lancashire"},
    {"LEI", "Leicestershire"},   {"LIN", "Lincolnshire"},    {"LON", "London"},
    {"LOT", "Lothian"},          {"LNK", "Lanarkshire"},     {"MER", "Merseyside"},
    {"MID", "Middlesex"},        {"MR", "Montgomery & Radnor"}, {"NOR", "Norfolk"},
    {"NOH", "Northamptonshire"}, {"NOU", "Northumberland"},  {"NOT", "Nottinghamshire"},
    {"OXF", "Oxfordshire"},      {"PEM", "Pembrokeshire"},   {"PER", "Perthshire"},
    {"REN", "Renfrewshire"},     {"SHR", "Shropshire"},      {"SOM", "Somerset"},
    {"STA", "Staffordshire"},    {"SUF", "Suffolk"},         {"SUR", "Surrey"},
    {"SUS", "Sussex"},           {"TV", "Tay Valley"},       {"TAY", "Tayside"},
    {"TW", "Tyne & Wear"},       {"WAR", "Warwickshire"},    {"WL", "West Lothian"},
    {"WES", "West Midlands"},    {"WOR", "Worcestershire"},  {"WAY", "West Ayrshire"},
    {"WIL", "Wiltshire"},        {"YOR", "Yorkshire"},
};

// Pairings as (game number, player of the first side, player of the second side).
const int kTeamPlayorder[][2] = {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {2, 2}, {1, 4}, {4, 1}, {3, 3},
                                 {4, 4}, {1, 1}, {2, 3}, {3, 2}, {1, 3}, {2, 4}, {3, 1}, {4, 2}};
// The game number is not stored in these arrays: it is the position counted from 1. The 25 entries
// hold every pairing of five players with five exactly once, so reordering them changes the order
// of play, while dropping one loses a pairing.
const int kNationFiveASide[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {3, 4}, {4, 5}, {5, 1}, {1, 2},
                                   {2, 3}, {5, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 1}, {2, 5}, {3, 1}, {4, 2},
                                   {1, 4}, {5, 3}, {3, 2}, {1, 5}, {5, 4}, {2, 1}, {4, 3}};
// The nine pairings of three players with three, each once. They share a table with the 25 above
// and are told apart by Playertype.
const int kNationThreeASide[][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 1}, {1, 2}};

// Scores of F1..F12 without and with Shift.
const int kFkeyValues[] = {60, 81, 85, 95, 97, 99, 100, 121, 125, 135, 140, 180};
// Read by the same index as kFkeyValues, so both need twelve entries: index 2 is F3, which gives
// 85 alone and 43 with Shift.
const int kShiftFkeyValues[] = {26, 41, 43, 45, 55, 59, 66, 105, 123, 131, 137, 177};
// The Windows virtual-key code of F1. The codes of F2 to F12 follow without a gap, up to 123, so a
// key's code is this plus its index.
constexpr int kVirtualKeyF1 = 112;

// The scores of the default template. CreateAutoplayTable writes their number as a literal 7,
// which has to change when an entry is added or removed.
const int kDefaultAutoplayScores[] = {26, 41, 45, 60, 81, 95, 100};

// Turns a pairing array into rows for insertRows; the number of games comes from the array's own
// length. A negative playerType is left out, which gives the three values TeamPlayorder needs,
// while 0 or more is added as the fourth value for NationPlayorder. The fourth entry of
// kNationThreeASide, {2, 1}, with type 1 becomes 4, 2, 1, 1.
template <size_t N>
std::vector<QVariantList> pairingRows(const int (&pairs)[N][2], int playerType = -1) {
    std::vector<QVariantList> rows;
    for (size_t i = 0; i < N; ++i) {
        QVariantList r{static_cast<int>(i) + 1, pairs[i][0], pairs[i][1]};
        if (playerType >= 0) r << playerType;
        rows.push_back(r);
    }
    return rows;
}

// Adds either set or both. Playertype is 0 for five a side and 1 for three a side, and game
// numbers start at 1 in each set, so MatchNo identifies a game only together with Playertype.
void insertNationRows(const QSqlDatabase& db, bool fiveASide, bool threeASide) {
    const QString sql =
        QStringLiteral("INSERT INTO NationPlayorder (MatchNo,Player1,Player2,Playertype) VALUES(?,?,?,?)");
    if (fiveASide) insertRows(db, sql, pairingRows(kNationFiveASide, 0));
    if (threeASide) insertRows(db, sql, pairingRows(kNationThreeASide, 1));
}

using Creator = bool (*)(const QSqlDatabase&);

// Ties a table name to the function that makes it, so that the same list serves creating
// everything, creating one table by name and listing the names.
struct CreatorEntry {
    const char* table;
    // A plain function pointer cannot carry default arguments. Creators with a second parameter
    // are therefore wrapped in a small lambda, which calls them with their defaults; the others
    // are entered directly.
    Creator create;
};

// Keyed creators by table, in the order of a rebuild.
const CreatorEntry kRebuildOrder[] = {
    {"Teams", [](const QSqlDatabase& db) { return CreateTeamsTable(db); }},
    {"DartsOut", CreateDartsOutTable},
    {"Players", [](const QSqlDatabase& db) { return CreatePlayersTable(db); }},
    {"Matchlog", CreateMatchlogTable},
    {"SavedLegs", CreateSavedLegsTable},
    {"FourPersTeam", CreateFourPersTeamTable},
    {"CountyTeam", CreateCountyTeamTable},
    {"Pairs", [](const QSqlDatabase& db) { return CreatePairsTable(db); }},
    {"Triples", [](const QSqlDatabase& db) { return CreateTriplesTable(db); }},
    {"Templates", CreateTemplatesTable},
    {"Fkeys", CreateFkeysTable},
    {"TeamPlayorder", CreateTeamPlayorderTable},
    {"NationPlayorder", [](const QSqlDatabase& db) { return CreateNationPlayorderTable(db); }},
    {"TeamMatchLog", CreateTeamMatchLogTable},
    {"Restore", CreateRestoreTable},
    {"Tournament", [](const QSqlDatabase& db) { return CreateTournamentTable(db); }},
    {"SingleStats", CreateSingleStatsTable},
    {"Tourformat", [](const QSqlDatabase& db) { return CreateTourformatTable(db); }},
    {"Draw", [](const QSqlDatabase& db) { return CreateDrawTable(db); }},
    {"Hits", CreateHitsTable},
    {"Pentlines", CreatePentlinesTable},
    {"Pent", CreatePentTable},
    {"Pentpoints", CreatePentpointsTable},
    {"RoundRobin", CreateRoundRobinTable},
    {"RoundRobinLines", CreateRoundRobinLinesTable},
    {"RoundRobinPoints", CreateRoundRobinPointsTable},
    {"Pics", CreatePicsTable},
    {"Toss", CreateTossTable},
    {"RRpos", CreateRRposTable},
    {"WDFPoints", CreateWDFPointsTable},
    {"Attendance", CreateAttendanceTable},
    {"Leagues", CreateLeaguesTable},
    {"Wdf", CreateWdfTable},
    {"WdfLines", CreateWdfLinesTable},
};

} // namespace

// ---- whole database ------------------------------------------------------------

bool IsPlainIdentifier(const QString& name) {
    // For names that are put into SQL text, where values cannot be bound. ASCII letters, digits
    // and the underscore pass, with no digit in front: "_tmp2" is accepted, while "", "2tmp" and
    // "Pl-1" are not. SQL keywords are not looked for, so "order" passes as well.
    if (name.isEmpty() || name.front().isDigit()) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

// Makes every competition table or none. Each creator opens its own unit of work inside this one,
// so this depends on InTransaction accepting nested calls.
void CreateAllCompetitionTables(const QSqlDatabase& db) {
    InTransaction(db, [&] {
        // Some creators report failure by returning false. Without turning that into an exception
        // the outer transaction would be committed with a table missing.
        for (const CreatorEntry& e : kRebuildOrder)
            if (!e.create(db)) throw DbError(QStringLiteral("Cannot create the table %1").arg(QLatin1String(e.table)));
    });
}

// The names in rebuild order, spelled as in the definitions. Autoplay and AutoplaySc are not among
// them, as they belong to the template database.
QStringList CompetitionTableNames() {
    QStringList names;
    for (const CreatorEntry& e : kRebuildOrder) names << QLatin1String(e.table);
    return names;
}

// Makes one table by name, in any case, with its guards and starting rows: "fkeys" gives Fkeys
// with its 24 rows. There are three outcomes to handle: true, false for a table whose policy is
// ReturnFalse, and DbError for the other tables or an unknown name.
bool CreateCompetitionTable(const QSqlDatabase& db, const QString& name) {
    for (const CreatorEntry& e : kRebuildOrder)
        if (name.compare(QLatin1String(e.table), Qt::CaseInsensitive) == 0) return e.create(db);
    throw DbError(QStringLiteral("Unknown table %1").arg(name));
}

// Returns the type text with its default, such as "INTEGER DEFAULT 501" for StartFrom of
// RoundRobin. The result is empty for an unknown table or column and also for ID, which is not in
// the column lists.
QString SchemaColumnType(const QString& table, const QString& column) {
    for (const TableDef& d : tableDefs()) {
        if (table.compare(QLatin1String(d.name), Qt::CaseInsensitive) != 0) continue;
        for (const Column& c : d.columns)
            if (column.compare(c.name, Qt::CaseInsensitive) == 0) return c.type;
    }
    return {};
}

// Lists the columns in the order in which createStatement writes them, ID included. An unknown
// table gives an empty list, which cannot be mistaken for a real one because a known table has at
// least ID.
QStringList SchemaColumnNames(const QString& table) {
    for (const TableDef& d : tableDefs()) {
        if (table.compare(QLatin1String(d.name), Qt::CaseInsensitive) != 0) continue;
        QStringList names{QStringLiteral("ID")};
        for (const Column& c : d.columns) names << c.name;
        return names;
    }
    return {};
}

// ---- register and match tables ---------------------------------------------------

QString NameKeyGuardName(const QString& table) { return QStringLiteral("Trg%1NameKey").arg(table); }

// Clears a stored key that no longer fits its name. It acts when an UPDATE changes Name but leaves
// NameKey as it was: "Kent" to "Essex" without a new key sets the key to NULL, while "Kent" to
// "KENT" keeps it, since lower() makes the two equal. IS and IS NOT compare NULL like any other
// value. The inner UPDATE does not touch Name, so it does not set off the trigger again. The table
// name goes in unquoted and must be a plain identifier.
QString NameKeyGuardSql(const QString& table) {
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF Name ON %2 "
                          "WHEN NEW.NameKey IS OLD.NameKey AND lower(NEW.Name) IS NOT lower(OLD.Name) "
                          "BEGIN UPDATE %2 SET NameKey = NULL WHERE ID = NEW.ID; END")
        .arg(NameKeyGuardName(table), table);
}

// Makes the table with its name guard and, when keyed, the countries followed by the counties. The
// order matters: IDs are handed out as rows arrive, so "No Team" has to be the first row inserted.
bool CreateTeamsTable(const QSqlDatabase& db, bool keyed) {
    return createTable(db, "Teams", keyed, [&] {
        ExecSql(db, NameKeyGuardSql(QStringLiteral("Teams")));
        // The rows below are inserted without an ID. In a table without a key they would all get a
        // NULL ID, so such a table is left empty.
        if (!keyed) return;
        std::vector<QVariantList> rows;
        for (const NameRow& c : kCountries) {
            const QString name = QString::fromUtf8(c.name);
            // The values stand in the order of the INSERT below: name, short name, County 0 for a
            // country, division 0 and the key made from the same name.
            rows.push_back({name, QString::fromUtf8(c.shortName), 0, 0, KsmNameKey(name)});
        }
        insertRows(db, QStringLiteral("INSERT INTO Teams (Name,ShortName,County,iDiv,NameKey) VALUES (?,?,?,?,?)"),
                   rows);
        // Runs within the transaction of createTable, so a failure here also takes back the
        // countries and the table. It finds the NameKey column because the table was created a few
        // steps earlier on the same connection.
        InsertCounties(db);
    });
}

// Adds the counties to an existing Teams table, marked with County 1. It does not look for
// counties already there, so a second call adds them all again. Failure shows as an exception; the
// return value is true whenever the function returns.
bool InsertCounties(const QSqlDatabase& db) {
    // An older file's Teams may not have the key yet: the upgrade that adds
    // it makes the key of every name.
    const bool keyed = ColumnExists(db, QStringLiteral("Teams"), QStringLiteral("NameKey"));
    std::vector<QVariantList> rows;
    for (const NameRow& c : kCounties) {
        const QString name = QString::fromUtf8(c.name);
        rows.push_back({QString::fromUtf8(c.shortName), name});
        // The third value must be present exactly when the statement below has its third question
        // mark, so both depend on the same flag.
        if (keyed) rows.back() << KsmNameKey(name);
    }
    InTransaction(db, [&] {
        insertRows(db,
                   keyed ? QStringLiteral("INSERT INTO Teams (ShortName,Name,County,NameKey) VALUES(?,?,1,?)")
                         : QStringLiteral("INSERT INTO Teams (ShortName,Name,County) VALUES(?,?,1)"),
                   rows);
    });
    return true;
}

// The guard is created in the same unit as the table, so a Players table made here never exists
// without it. Unlike Teams it starts empty, keyed or not.
bool CreatePlayersTable(const QSqlDatabase& db, bool keyed) {
    return createTable(db, "Players", keyed, [&] { ExecSql(db, NameKeyGuardSql(QStringLiteral("Players"))); });
}
// Pairs and Triples report a database error by returning false, so the result has to be checked.
// The register tables Teams, Players, FourPersTeam and CountyTeam throw instead.
bool CreatePairsTable(const QSqlDatabase& db, bool keyed) { return createTable(db, "Pairs", keyed); }
bool CreateTriplesTable(const QSqlDatabase& db, bool keyed) { return createTable(db, "Triples", keyed); }
bool CreateFourPersTeamTable(const QSqlDatabase& db) { return createTable(db, "FourPersTeam"); }
bool CreateCountyTeamTable(const QSqlDatabase& db) { return createTable(db, "CountyTeam"); }
bool CreateMatchlogTable(const QSqlDatabase& db) { return createTable(db, "Matchlog"); }
bool CreateSavedLegsTable(const QSqlDatabase& db) { return createTable(db, "SavedLegs"); }
bool CreateSingleStatsTable(const QSqlDatabase& db) { return createTable(db, "SingleStats"); }
bool CreateDartsOutTable(const QSqlDatabase& db) { return createTable(db, "DartsOut"); }
bool CreateHitsTable(const QSqlDatabase& db) { return createTable(db, "Hits"); }
bool CreateTeamMatchLogTable(const QSqlDatabase& db) { return createTable(db, "TeamMatchLog"); }

// Fills the table with the sixteen pairings of four players with four. The rows carry no player
// type, matching the three columns named in the INSERT.
bool CreateTeamPlayorderTable(const QSqlDatabase& db) {
    return createTable(db, "TeamPlayorder", true, [&] {
        insertRows(db, QStringLiteral("INSERT INTO TeamPlayorder (MatchNo,Player1,Player2) VALUES(?,?,?)"),
                   pairingRows(kTeamPlayorder));
    });
}

bool CreateNationPlayorderTable(const QSqlDatabase& db, bool rowsOnly) {
    // For a table that already exists: it adds the three-a-side games and leaves the rows present
    // alone. Nothing checks whether those games are there already, so each call adds nine more
    // rows.
    if (rowsOnly) {
        InTransaction(db, [&] { insertNationRows(db, false, true); });
        return true;
    }
    return createTable(db, "NationPlayorder", true, [&] { insertNationRows(db, true, true); });
}

bool CreateRestoreTable(const QSqlDatabase& db) { return createTable(db, "Restore"); }

// Stores 24 rows, the twelve plain keys and then the same twelve with Shift set to 1. F1 is stored
// as 112 with the value 60, and as 112 with the value 26 under Shift.
bool CreateFkeysTable(const QSqlDatabase& db) {
    return createTable(db, "Fkeys", true, [&] {
        std::vector<QVariantList> rows;
        for (int i = 0; i < 12; ++i) rows.push_back({kVirtualKeyF1 + i, kFkeyValues[i], 0});
        for (int i = 0; i < 12; ++i) rows.push_back({kVirtualKeyF1 + i, kShiftFkeyValues[i], 1});
        insertRows(db, QStringLiteral("INSERT INTO Fkeys (FKey,Keyvalue,Shift) VALUES (?,?,?)"), rows);
    });
}

bool CreateTemplatesTable(const QSqlDatabase& db) { return createTable(db, "Templates"); }
bool CreatePicsTable(const QSqlDatabase& db) { return createTable(db, "Pics"); }

// ---- tournament, round-robin and other tables -------------------------------------

bool CreateTournamentTable(const QSqlDatabase& db, bool keyed) { return createTable(db, "Tournament", keyed); }
bool CreateTourformatTable(const QSqlDatabase& db, bool keyed) { return createTable(db, "Tourformat", keyed); }
bool CreateDrawTable(const QSqlDatabase& db, bool keyed) { return createTable(db, "Draw", keyed); }
bool CreateRoundRobinTable(const QSqlDatabase& db) { return createTable(db, "RoundRobin"); }
bool CreateRoundRobinLinesTable(const QSqlDatabase& db) { return createTable(db, "RoundRobinLines"); }
bool CreateRoundRobinPointsTable(const QSqlDatabase& db) { return createTable(db, "RoundRobinPoints"); }
bool CreatePentTable(const QSqlDatabase& db) { return createTable(db, "Pent"); }
bool CreatePentlinesTable(const QSqlDatabase& db) { return createTable(db, "Pentlines"); }
bool CreatePentpointsTable(const QSqlDatabase& db) { return createTable(db, "Pentpoints"); }
bool CreateWdfTable(const QSqlDatabase& db) { return createTable(db, "Wdf"); }
bool CreateWdfLinesTable(const QSqlDatabase& db) { return createTable(db, "WdfLines"); }
bool CreateRRposTable(const QSqlDatabase& db) { return createTable(db, "RRpos"); }
bool CreateTossTable(const QSqlDatabase& db) { return createTable(db, "Toss"); }
bool CreateWDFPointsTable(const QSqlDatabase& db) { return createTable(db, "WDFPoints"); }
bool CreateAttendanceTable(const QSqlDatabase& db) { return createTable(db, "Attendance"); }
bool CreateLeaguesTable(const QSqlDatabase& db) { return createTable(db, "Leagues"); }

// ---- template database -----------------------------------------------------------

bool CreateAutoplayTable(const QSqlDatabase& db) {
    // Stores the default template along with the table. RecNums is 7, the number of default
    // scores, and HighestOut is 60. As the first row of a new table it gets ID 1, the number that
    // CreateAutoplayScTable writes into its rows.
    return createTable(db, "Autoplay", true, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO Autoplay (Title,TheDate,RecNums,HighestOut) VALUES (?,?,?,?)"),
                {QStringLiteral("Default autoplay"), DbDateTimeText(QDateTime::currentDateTime()), 7, 60});
    });
}

// Stores the scores of the default template. No foreign key ties them to Autoplay, so the two
// tables can be made in either order, but the scores have an owner only once both exist.
bool CreateAutoplayScTable(const QSqlDatabase& db) {
    return createTable(db, "AutoplaySc", true, [&] {
        std::vector<QVariantList> rows;
        // The 1 is the ID of the default template, fixed here and not read back from Autoplay. It
        // holds as long as that template is the first row put into a new Autoplay table.
        for (int score : kDefaultAutoplayScores) rows.push_back({score, 1});
        insertRows(db, QStringLiteral("INSERT INTO AutoplaySc (Score,AutoplayId) VALUES (?,?)"), rows);
    });
}
