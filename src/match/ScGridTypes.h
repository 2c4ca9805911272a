#pragma once
// Enumerations and records of the score grid. The ordinal values of the
// enumerations are stored in the database and passed between windows: never
// reorder them.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

enum TGameType : quint8 {
    gtLegMatch = 0,
    gtSetMatch = 1,
    gtTeam = 2,
    gtCounty = 3,
    gtSixNations = 4,
    gtSuperLeague = 5,
    gtCelticCup = 6,
    gtPremier = 7
};

enum TMatchType : quint8 { mtSingles = 0, mtDoubles = 1, mtTeam = 2 };

enum TScoreside : quint8 { ssLeft = 0, ssRight = 1 };

enum TPlayerType : quint8 {
    ptMen = 0,
    ptWomen = 1,
    ptBoys = 2,
    ptGirls = 3,
    ptMixedYouth = 4,
    ptMixedPairs = 5
};

enum TVAlignMent : quint8 { vaTop = 0, vaBottom = 1, vaCenter = 2 };

// County, super league and celtic cup: the sides play sets of county legs.
constexpr bool IsCountyType(TGameType t) { return t == gtCounty || t == gtSuperLeague || t == gtCelticCup; }
// Game types whose legs are grouped in sets.
constexpr bool IsSetPlayType(TGameType t) { return t == gtSetMatch || IsCountyType(t); }

// The whole state of one grid, stored once per side and leg. The field names
// are those of the SavedLegs columns.
struct TBackupRec {
    qint32 FRowCount = 0;
    qint32 FTonColor = 0;  // colour as $00BBGGRR
    bool FShowTonColor = false;
    qint32 FTonValue = 0;
    qint32 FTonPlusValue = 0;
    qint32 FMaxValue = 0;
    bool FAllowEdit = false;
    QString FPlayerName;
    qint32 FPlayerNameLen = 0;
    QString FCountry;
    qint32 FCountryLen = 0;
    QString GridText;
    qint32 GridTextLen = 0;
    qint32 FPlayerId = 0;
    bool FIsSetActive = false;
    qint32 FBestOfLegs = 0;
    bool FTieBreak = false;
    qint32 FBestOfSets = 0;
    qint32 FTotalPoints = 0;
    qint32 FTotalDarts = 0;
    qint32 FLegsWon = 0;
    qint32 FSetsWon = 0;
    qint32 FDartsUsed = 0;
    qint32 FTotalInLeg = 0;
    qint32 FGameFormat = 0;
    TGameType FGameType = gtLegMatch;
    TMatchType FMatchType = mtSingles;
    qint32 FLegStartPoints = 0;
    qint32 FCurrentPos = 0;
    qint32 FPointsLeft = 0;
    qint32 FHighestOutshot = 0;
    qint32 FBestLeg = 0;
    qint32 FTonPlus = 0;
    qint32 FMaximums = 0;
    qint32 FTons = 0;
    bool FGameShot = false;
    bool FSaveStats = false;
    bool FSide = false;
    TScoreside FScoreside = ssLeft;
    qint32 FMatchId = 0;
    qint32 FLegNum = 0;
    bool FStartedMatch = false;
    qint32 FPairPlayer1 = 0;
    qint32 FPairPlayer2 = 0;
    qint32 FTeamPlayer1 = 0;
    qint32 FTeamPlayer2 = 0;
    qint32 FTeamPlayer3 = 0;
    qint32 FTeamPlayer4 = 0;
    qint32 FTeamPlayer5 = 0;
    TPlayerType FPlayerType = ptMen;
    qint32 FTeamId = 0;

    friend bool operator==(const TBackupRec&, const TBackupRec&) = default;
};

// The filled rows of a grid: element i belongs to row i.
struct TScoreAndLeft {
    QVector<qint32> Score;
    QVector<qint32> Left;
    qint32 Count = 0;

    friend bool operator==(const TScoreAndLeft&, const TScoreAndLeft&) = default;
};

// One undo step of one grid. MatchOver, SetOver and TieBreak belong to the
// step so that undoing a deciding checkout leaves a match that goes on;
// ScoresEntered is the count when the step was taken. The step lives only in
// memory.
struct TUndo {
    qint32 RowCount = 0;
    qint32 CurrentPos = 0;
    qint32 LegsWon = 0;
    qint32 SetsWon = 0;
    qint32 TotalPoints = 0;
    qint32 TotalDarts = 0;
    qint32 DartsUsed = 0;
    qint32 TotalInLeg = 0;
    qint32 PointsLeft = 0;
    TScoreAndLeft Cells;
    qint32 Tons = 0;
    qint32 Maximums = 0;
    qint32 TonPlus = 0;
    bool MyTurnToThrow = false;
    qint32 LegNum = 0;
    qint32 BestLeg = 0;
    qint32 HighestOutshot = 0;
    qint32 PlayerId = 0;
    qint32 TeamId = 0;
    bool MatchOver = false;
    bool SetOver = false;
    bool TieBreak = false;
    qint32 ScoresEntered = 0;

    friend bool operator==(const TUndo&, const TUndo&) = default;
};

// One side of one stored leg as read back for reports.
struct TStreamRec {
    qint32 LegNum = 0;
    qint32 LegsWon = 0;
    qint32 SetsWon = 0;
    qint32 DartsUsed = 0;
    QString GridText;
    QString PlayerName;
    qint32 PlayerId = 0;
    qint32 BestOfLegs = 0;
    TGameType GameType = gtLegMatch;
    TMatchType MatchType = mtSingles;
    QString TeamName;
    qint32 TeamId = 0;
};

// A two-column grid rebuilt from a GridText for printing (MakeFakeGrid).
struct TFakeGrid {
    qint32 ColCount = 2;
    qint32 RowCount = 0;
    QStringList Scores;
    QStringList Lefts;
};

// The text form of the cells: match/ScGridText.h.

// ---- colours as stored ($00BBGGRR) ------------------------------------------
qint32 QColorToTColor(const QColor& c);
QColor TColorToQColor(qint32 c);
