#pragma once
// A recorded match read back from the match tables: the match log row with
// the format of its first leg, the play order of a team match, the set
// scores of a set match, the visit scores of one stored leg; and the page
// header and footer and the text-line file stream the writers use.
//
// These classes hold the connection they are given and return quietly
// (results empty or 0) when it is missing or closed.

#include "data/objects/drtObjects_Players.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

// A date-time as the database stores it ("YYYY-MM-DD HH:MM:SS", local
// time; ISO text with a "T" is read too). Invalid for an empty or unreadable value.
QDateTime DbDateTimeValue(const QVariant& value);

// One row of the match log with the format of the match's first stored leg.
class TKsmMatchlog {
public:
    explicit TKsmMatchlog(const QSqlDatabase& db) : FConnection(db) {}

    QString FTitle;
    QDateTime FTheDate;
    int FMatchType = 0;   // TMatchType order
    int FLegFormat = 0;   // start score
    int FPlayerType = 0;
    int FGameType = 0;    // TGameType order
    int FLegSetL = 0;     // legs or sets won by the left side
    int FLegSetR = 0;
    int FBestOfLegs = 0;  // from the left side's row of leg 1
    int FBestOfSets = 0;
    int FId = 0;          // the match log id last loaded
    bool FStartedMatch = false;
    bool FIsSetActive = false;  // a set match

    // Reads row `id` (0 or less: FId) as TKsmMatchlogReader does, through
    // the connection's cache of statements. With format the four format
    // fields come from the left side's row of leg 1 when there is one.
    // Without a row nothing changes. Returns true when the row was found.
    bool Load(int id, bool withFormat);

    QSqlDatabase FConnection;
};

// Matchlog rows read as TKsmMatchlog::Load reads them (the same column list
// and conversion), on a statement prepared once and kept while the reader
// lives (TKsmRowReader): for a run that reads many.
class TKsmMatchlogReader {
public:
    // Prepares the read on the open connection `db`; throws DbError.
    explicit TKsmMatchlogReader(const QSqlDatabase& db);

    // Row `id`'s columns into `log`, its FId set to `id` (the format
    // fields stay as they are); false, `log` unchanged, when there is no
    // such row. Throws DbError.
    bool Read(int id, TKsmMatchlog& log);

private:
    TKsmRowReader m_row;
};

// Who plays whom in one game of a team match.
class TKsmTeamOrder {
public:
    explicit TKsmTeamOrder(const QSqlDatabase& db);

    static constexpr int TeamOfFourOrder = 0;  // TeamPlayorder, 16 games
    static constexpr int SixNationsOrder = 1;  // NationPlayorder, rows by player type

    QSqlDatabase FConnection;
    std::array<TKsmPlayer, 2> FPlayers;  // for the caller to load
    int FPlayer1No = 0;  // player number of side 1 in the game; 0 when not found
    int FPlayer2No = 0;

    // The fixed pairing of game `gameNo`. In the team-of-four table the game
    // number counts modulo 16 (0 is game 16) and the player type is not
    // used; in the six-nations table the rows of `playerType` are read.
    void LoadPlayOrder(int gameNo, int playerType, int orderTable);
    // The first recorded pairing of the team match.
    void LoadFromMatchLog(int matchId);
};

// The leg scores of each set of a recorded set match: "2-1,0-2".
class TKsmSetResults {
public:
    TKsmSetResults(int matchId, const QSqlDatabase& db) : FConnection(db), FMatchId(matchId) {}

    QSqlDatabase FConnection;
    int FMatchId = 0;
    QString FSetScores;  // left and right legs of each finished set, sets separated by ","
    int FSetsRight = 0;  // the last sets count seen in a right-side row
    int FSetsLeft = 0;

    void Calculate();
};

// The visit scores of one stored leg.
class TKsmScoresplitter {
public:
    QString FGridText;  // assigned by the caller before a split
    int FTonPlus = 0;   // visits of 140 to 179 of the last counting split
    int FTons = 0;      // 100 to 139
    int FMaxs = 0;      // 180
    int FLastScore = 0; // the last visit score of the last split

    void Clear();
    // The visit scores of FGridText (cut at its first "@"; empty cells are
    // skipped), each followed by CR LF, into `lines`. With count the ton,
    // ton-plus and maximum counters are set from them.
    void SplitScores(bool count, QString& lines);
};

// A page header and footer.
class THeadfoot {
public:
    ~THeadfoot() { Clear(); }
    QString FFooter;
    QString FHeader;
    void Clear() {
        FFooter.clear();
        FHeader.clear();
    }
};

// A file stream for the program's text files: lines are written as UTF-8
// with CR LF; text is read as UTF-8, or as Windows-1252 where the bytes are
// not valid UTF-8.
class TKsmFileStream : public QFile {
public:
    using QFile::QFile;

    // The text followed by CR LF; false when the write fails.
    bool WriteLine(const QString& text);
    // The rest of the open file as text.
    QString ReadText();
};
