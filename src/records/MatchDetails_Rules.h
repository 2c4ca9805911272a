#pragma once
// The match details sheet: the statistics of one recorded match as the grid
// of the match details window shows it, built from the match statistics
// records without a widget, so the window, its print and its workbook read
// one set of texts.
//
// Row 0 is the column headings; rows 1 and 2 the two sides with the match
// figures; below them the sections of each layout (singles, county, pairs,
// team of four, nations) with the players' figures and the darts and
// checkout lists of every won leg. A row may join cells into one merged
// cell (a section heading over the whole row, a list over the columns from
// 1 on); a covered cell reads as the text of its merged cell.
//
// Figures: Ave = points / darts, Ave3 = Ave x 3, ScAve = the first-nine
// points / first-nine darts, each shown only when both parts are above 0;
// TAve = (tons + ton-plus + 180s) / legs, "0.00" when either part is 0.
// Decimals carry the locale's separator. A team read "No Team" (any case)
// shows empty.

#include "data/stats/drtMatchStats.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The layouts the window is opened with.
enum TDetailsLayoutKind { dlkSingles = 0, dlkPairs = 1, dlkTeam = 2, dlkNations = 3 };
// The print layouts: the layout kinds, and 3 county, 4 nations.
enum TDetailsPrintLayout { dplSingles = 0, dplPairs = 1, dplTeam = 2, dplCounty = 3, dplNations = 4 };

// The pixel width past which a list cell is broken into two lines.
constexpr int kDetailsWrapWidth = 420;

struct TDetailsCell {
    QString Text;
    bool Section = false; // a section heading: bold on the heading shade
    bool Band = false;    // painted in the band colour
};

// Cells First .. First + Count - 1 of a row shown as one.
struct TDetailsMerge {
    int First = 0;
    int Count = 1;
};

struct TDetailsRow {
    std::vector<TDetailsCell> Cells;
    std::vector<TDetailsMerge> Merges;
    int Lines = 1; // text lines of the row (its height is fitted to them)
};

class TMatchDetailsSheet {
  public:
    // ---- shape ---------------------------------------------------------------
    // Headings and widths (pixels) of the columns; no rows yet.
    void SetColumns(const QStringList& headers, const std::vector<int>& widths);
    int ColumnCount() const { return int(m_headers.size()); }
    QString Header(int column) const { return m_headers.value(column); }
    QStringList Headers() const { return m_headers; }
    int ColumnWidth(int column) const;
    // Grid rows, the heading row 0 included.
    int RowCount() const { return int(m_rows.size()) + 1; }
    // Adds empty rows (or drops rows from the end) so that RowCount() is `rows`.
    void SetRowCount(int rows);

    // ---- cells (grid rows: 0 the headings) -------------------------------------
    // The text as shown: the heading in row 0, a covered cell the text of its
    // merged cell; empty outside the sheet.
    QString Text(int row, int column) const;
    // The cell's own text (a covered cell's own is empty).
    QString OwnText(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    bool IsSection(int row, int column) const;
    bool IsBand(int row, int column) const;
    // Section heading / band colour on the columns from `first` to `last`
    // (-1: the last column) of a row.
    void SetSection(int row, int first = 0, int last = -1);
    void SetBand(int row, int first = 0, int last = -1);
    // Joins the cells from `first` over `count` columns (-1: to the row's end).
    void Merge(int row, int first, int count = -1);
    std::vector<TDetailsMerge> Merges(int row) const;
    // The merged cell that holds (row, column); null when the cell stands alone.
    const TDetailsMerge* MergeAt(int row, int column) const;
    int Lines(int row) const;
    void SetLines(int row, int lines);

    // ---- look ----------------------------------------------------------------
    // The column of the result highlight of rows 1 and 2.
    int ResultColumn = 2;
    // Columns CentreFirst .. CentreLast are centred in rows 0 .. CentreRows
    // (-1: every row); other cells are right-aligned when they hold a
    // number, left-aligned otherwise.
    int CentreFirst = 2;
    int CentreLast = 10;
    int CentreRows = -1;
    bool IsCentred(int row, int column) const;
    // Pixels the window grows beyond its opening height (set matches,
    // county matches, set scores of a pairs match).
    int ExtraHeight = 0;
    // The print layout (TDetailsPrintLayout).
    int PrintLayout = dplSingles;

  private:
    TDetailsRow* RowAt(int row);
    const TDetailsRow* RowAt(int row) const;
    QStringList m_headers;
    std::vector<int> m_widths;
    std::vector<TDetailsRow> m_rows; // grid rows 1 .. RowCount() - 1
};

// The width of a text in pixels on the grid, for the list wrapping.
using TDetailsMeasure = std::function<int(const QString& text)>;

// ---- figures ---------------------------------------------------------------------

// points / darts with two decimals; empty unless both are above 0.
QString DetailsAverage(qint64 points, qint64 darts, int factor = 1);
// (tons + tonPlus + maxs) / legs with two decimals; "0.00" when either part is 0.
QString DetailsTonAverage(int tons, int tonPlus, int maxs, int legs);
// A value with two decimals and the locale's separator.
QString DetailsDecimal(double value);
// The team name as shown: empty for "No Team" in any case.
QString DetailsTeamName(const QString& name);
// A list wider than kDetailsWrapWidth is broken once before the first
// `separator` at or after character 78 (counted from 1); that separator is
// dropped. *Lines receives the text lines (1 or 2).
QString WrapDetailsList(const QString& text, QChar separator, const TDetailsMeasure& measure,
                        int* lines = nullptr);

// ---- layouts -------------------------------------------------------------------------

// What the singles layout needs beside its record.
struct TDetailsSinglesExtra {
    std::array<QString, 2> SetAverages; // each player's averages per completed set ("a-b-c")
    QString SetScores;                  // "3-1,2-3"; empty: no set-score rows
};
TMatchDetailsSheet BuildSinglesDetails(const TSinglesStats& stats, const TDetailsSinglesExtra& extra,
                                       const TDetailsMeasure& measure);

// One side of a county-type match with its players in playing order.
struct TDetailsCountyPlayer {
    QString Name;
    int LegsWon = 0, LegsPlayed = 0, Points = 0, Darts = 0, Tons = 0, TonPlus = 0, Maxs = 0;
};
struct TDetailsCountySide {
    QString Name;    // the side's display name
    int EntryId = 0; // 0: the side was not found (its player rows stay empty)
    std::vector<TDetailsCountyPlayer> Players;
};
struct TDetailsCounty {
    std::array<TDetailsCountySide, 2> Sides;
    // Sets won when the match was played in sets, else the legs won.
    std::array<int, 2> Result{};
    QString SetScores;
};
TMatchDetailsSheet BuildCountyDetails(const TDetailsCounty& county);

TMatchDetailsSheet BuildPairsDetails(const TPairStats& stats, const QString& setScores,
                                     const TDetailsMeasure& measure);
TMatchDetailsSheet BuildTeamDetails(const TRevertData& data, const TDetailsMeasure& measure);
TMatchDetailsSheet BuildNationsDetails(const TRevertDataNat& data, const TDetailsMeasure& measure);

// The rows of a player block of the nations layout: 5 for an even player type, 3 for an odd one.
int DetailsNationRows(int playerType);
