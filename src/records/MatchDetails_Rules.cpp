/*
 * Holds the details sheet as a grid in memory and lays out the singles, county, pairs, team and
 * nations matches on it. Row 0 is the headings and has no stored row; data rows start at 1 and
 * carry cells, merges, a line count and shading marks. A builder creates its columns, then sets
 * the row count, and only then fills rows by computed positions, because writes to a row that does
 * not exist are dropped without a message. Set scores, where a layout has them, are appended last,
 * as their place depends on the rows already there.
 */
#include "records/MatchDetails_Rules.h"

#include "data/objects/drtObjects_List.h"

#include <QLocale>

#include <algorithm>

// ---- the sheet -------------------------------------------------------------------------

void TMatchDetailsSheet::SetColumns(const QStringList& headers, const std::vector<int>& widths) {
    m_headers = headers;
    m_widths = widths;
    // Missing widths are filled with 64 and surplus ones cut, so there is one width per heading.
    m_widths.resize(size_t(headers.size()), 64);
    // Existing rows were sized for the former columns, so they are dropped.
    m_rows.clear();
}

int TMatchDetailsSheet::ColumnWidth(int column) const {
    return column >= 0 && column < int(m_widths.size()) ? m_widths[size_t(column)] : 0;
}

void TMatchDetailsSheet::SetRowCount(int rows) {
    // The count includes the heading row, which is not stored: 9 rows keep 8 entries, and 0 or 1
    // keep none.
    const size_t n = size_t(std::max(rows - 1, 0));
    const size_t old = m_rows.size();
    m_rows.resize(n);
    // Only added rows get new cells. Rows already filled keep their content, which lets a builder
    // enlarge the sheet halfway through.
    for (size_t i = old; i < n; ++i)
        m_rows[i].Cells.resize(size_t(ColumnCount()));
}

TDetailsRow* TMatchDetailsSheet::RowAt(int row) {
    // Null for the heading row and for rows outside the sheet; the setters and queries below rely
    // on this as their range check. Sheet row 1 is entry 0.
    return row >= 1 && row < RowCount() ? &m_rows[size_t(row - 1)] : nullptr;
}

const TDetailsRow* TMatchDetailsSheet::RowAt(int row) const {
    return row >= 1 && row < RowCount() ? &m_rows[size_t(row - 1)] : nullptr;
}

const TDetailsMerge* TMatchDetailsSheet::MergeAt(int row, int column) const {
    const TDetailsRow* r = RowAt(row);
    if (!r) return nullptr;
    // The range is half open: first 1 and count 2 cover columns 1 and 2. The first merge that
    // matches wins.
    for (const TDetailsMerge& m : r->Merges)
        if (column >= m.First && column < m.First + m.Count) return &m;
    return nullptr;
}

QString TMatchDetailsSheet::Text(int row, int column) const {
    if (row == 0) return Header(column);
    if (column < 0 || column >= ColumnCount()) return {};
    // A covered cell answers with the text of the merge's first column: with columns 1 to 10
    // merged, column 7 reads as column 1. OwnText gives what the cell itself holds.
    const TDetailsMerge* m = MergeAt(row, column);
    return OwnText(row, m ? m->First : column);
}

QString TMatchDetailsSheet::OwnText(int row, int column) const {
    if (row == 0) return Header(column);
    const TDetailsRow* r = RowAt(row);
    if (!r || column < 0 || column >= int(r->Cells.size())) return {};
    return r->Cells[size_t(column)].Text;
}

void TMatchDetailsSheet::SetText(int row, int column, const QString& text) {
    TDetailsRow* r = RowAt(row);
    // A position outside the sheet is ignored, so a row must exist before its text is set.
    if (r && column >= 0 && column < int(r->Cells.size())) r->Cells[size_t(column)].Text = text;
}

bool TMatchDetailsSheet::IsSection(int row, int column) const {
    const TDetailsRow* r = RowAt(row);
    return r && column >= 0 && column < int(r->Cells.size()) && r->Cells[size_t(column)].Section;
}

bool TMatchDetailsSheet::IsBand(int row, int column) const {
    const TDetailsRow* r = RowAt(row);
    return r && column >= 0 && column < int(r->Cells.size()) && r->Cells[size_t(column)].Band;
}

void TMatchDetailsSheet::SetSection(int row, int first, int last) {
    TDetailsRow* r = RowAt(row);
    if (!r) return;
    // A negative or too large end means up to the last column, which is how a whole row is marked.
    if (last < 0 || last >= ColumnCount()) last = ColumnCount() - 1;
    for (int c = std::max(first, 0); c <= last; ++c)
        r->Cells[size_t(c)].Section = true;
}

void TMatchDetailsSheet::SetBand(int row, int first, int last) {
    TDetailsRow* r = RowAt(row);
    if (!r) return;
    if (last < 0 || last >= ColumnCount()) last = ColumnCount() - 1;
    for (int c = std::max(first, 0); c <= last; ++c)
        r->Cells[size_t(c)].Band = true;
}

void TMatchDetailsSheet::Merge(int row, int first, int count) {
    TDetailsRow* r = RowAt(row);
    if (!r || first < 0 || first >= ColumnCount()) return;
    // A negative or too large count reaches to the right edge: in 11 columns, first 1 gives a
    // count of 10.
    if (count < 0 || first + count > ColumnCount()) count = ColumnCount() - first;
    // A single cell needs no merge, so none is recorded for it.
    if (count < 2) return;
    r->Merges.push_back({first, count});
}

std::vector<TDetailsMerge> TMatchDetailsSheet::Merges(int row) const {
    const TDetailsRow* r = RowAt(row);
    return r ? r->Merges : std::vector<TDetailsMerge>{};
}

int TMatchDetailsSheet::Lines(int row) const {
    const TDetailsRow* r = RowAt(row);
    return r ? r->Lines : 1;
}

void TMatchDetailsSheet::SetLines(int row, int lines) {
    if (TDetailsRow* r = RowAt(row)) r->Lines = std::max(lines, 1);
}

bool TMatchDetailsSheet::IsCentred(int row, int column) const {
    // A negative CentreRows puts no limit on the rows; otherwise that row is the last one centred.
    return column >= CentreFirst && column <= CentreLast && (CentreRows < 0 || row <= CentreRows);
}

// ---- figures -------------------------------------------------------------------------

QString DetailsDecimal(double value) {
    return QLocale().toString(value, 'f', 2);
}

QString DetailsAverage(qint64 points, qint64 darts, int factor) {
    // Without points or darts the cell stays empty instead of showing 0.00. 501 points with 18
    // darts give 27.83, and 83.50 with factor 3.
    if (points <= 0 || darts <= 0) return {};
    return DetailsDecimal(double(points) / double(darts) * factor);
}

QString DetailsTonAverage(int tons, int tonPlus, int maxs, int legs) {
    const int sum = tons + tonPlus + maxs;
    // Unlike the averages this shows 0.00 when there is nothing to divide. 4 tons, 2 of the next
    // class and 1 maximum in 5 legs give 7 / 5 = 1.40.
    if (sum <= 0 || legs <= 0) return DetailsDecimal(0);
    return DetailsDecimal(double(sum) / double(legs));
}

QString DetailsTeamName(const QString& name) {
    return IsNoTeamName(name) ? QString() : name;
}

QString WrapDetailsList(const QString& text, QChar separator, const TDetailsMeasure& measure, int* lines) {
    // Set first, so that the early returns below leave a count of one line.
    if (lines) *lines = 1;
    // Without a measuring function the text is never wrapped.
    if (!measure || measure(text) <= kDetailsWrapWidth) return text;
    // The search starts at index 77, and the separator found is replaced by the line break. With a
    // comma at index 80 the first line has 80 characters and the second starts at index 81. There
    // is one break at most, so the second line takes all the rest.
    const int at = text.indexOf(separator, 77); // character 78 counted from 1
    if (at < 0) return text;
    if (lines) *lines = 2;
    return text.left(at) + QLatin1Char('\n') + text.mid(at + 1);
}

// ---- layouts -------------------------------------------------------------------------

namespace {

QString Num(qint64 n) {
    return QString::number(n);
}

// A list cell: the text wrapped, merged from column 1, the row fitted.
void PutList(TMatchDetailsSheet& s, int row, const QString& text, const TDetailsMeasure& measure,
             QChar separator = QLatin1Char(',')) {
    int lines = 1;
    s.SetText(row, 1, WrapDetailsList(text, separator, measure, &lines));
    // The row's line count has to match the wrapped text, since it is what Lines reports for the
    // row.
    s.SetLines(row, lines);
    s.Merge(row, 1);
}

// A section heading over the whole row.
void PutHeading(TMatchDetailsSheet& s, int row, const QString& text) {
    s.SetText(row, 0, text);
    s.Merge(row, 0);
    s.SetSection(row);
}

// The set-score rows at the end of the sheet when there are set scores.
void AppendSetScores(TMatchDetailsSheet& s, const QString& setScores) {
    if (setScores.isEmpty()) return;
    // The old row count is the index of the first added row: a sheet of 9 rows gets the heading in
    // row 9 and the scores in row 10.
    const int row = s.RowCount();
    s.SetRowCount(row + 2);
    PutHeading(s, row, QStringLiteral("Set scores"));
    s.SetText(row + 1, 0, setScores);
    s.Merge(row + 1, 0);
}

// Ave, Ave3, (ScAve,) Tons, Ton+, 180's, TAve from column `col` on.
struct Figures {
    qint64 Points = 0, Darts = 0;
    // Turned off for a layout without the ScAve column; the figures after it then move one column
    // to the left.
    bool WithFirstNine = true;
    qint64 NinePoints = 0, NineDarts = 0;
    int Tons = 0, TonPlus = 0, Maxs = 0, Legs = 0;
};

void PutFigures(TMatchDetailsSheet& s, int row, int col, const Figures& f) {
    // The column advances with each figure, so the order here must match the headings. From column
    // 3 the last figure lands in column 9, or in column 8 without the first-nine average.
    s.SetText(row, col++, DetailsAverage(f.Points, f.Darts));
    s.SetText(row, col++, DetailsAverage(f.Points, f.Darts, 3));
    if (f.WithFirstNine) s.SetText(row, col++, DetailsAverage(f.NinePoints, f.NineDarts));
    s.SetText(row, col++, Num(f.Tons));
    s.SetText(row, col++, Num(f.TonPlus));
    s.SetText(row, col++, Num(f.Maxs));
    s.SetText(row, col, DetailsTonAverage(f.Tons, f.TonPlus, f.Maxs, f.Legs));
}

// A sheet of these columns; the result in column `result`, centred from it on.
TMatchDetailsSheet NewSheet(const QStringList& headers, const std::vector<int>& widths, int result,
                            int printLayout) {
    TMatchDetailsSheet s;
    s.SetColumns(headers, widths);
    s.ResultColumn = result;
    s.CentreFirst = result;
    // Column 10 is the last of the widest layout. In narrower sheets it lies beyond the edge, so
    // everything from the result on is centred there too.
    s.CentreLast = 10;
    s.PrintLayout = printLayout;
    return s;
}

} // namespace

TMatchDetailsSheet BuildSinglesDetails(const TSinglesStats& st, const TDetailsSinglesExtra& extra,
                                       const TDetailsMeasure& measure) {
    TMatchDetailsSheet s = NewSheet({QStringLiteral("Players"), QStringLiteral("Team"),
                                     QStringLiteral("Result"), QStringLiteral("Ave"), QStringLiteral("Ave3"),
                                     QStringLiteral("ScAve"), QStringLiteral("Tons"), QStringLiteral("Ton+"),
                                     QStringLiteral("180's"), QStringLiteral("TAve"), QStringLiteral("Hit%")},
                                    {130, 110, 38, 42, 50, 42, 32, 34, 32, 38, 32}, 2, dplSingles);
    // Headings, two player rows, then the darts block in rows 3 to 5 and the outshots block in
    // rows 6 to 8.
    s.SetRowCount(9);
    // One set won by either player is enough to show sets in the result; otherwise both rows show
    // legs.
    const bool bySets = st.SetsWon[0] + st.SetsWon[1] > 0;
    for (int i : {0, 1}) {
        const int row = 1 + i;
        s.SetText(row, 0, st.Names[size_t(i)]);
        s.SetText(row, 1, DetailsTeamName(st.Teams[size_t(i)]));
        s.SetText(row, 2, Num(bySets ? st.SetsWon[size_t(i)] : st.LegsWon[size_t(i)]));
        Figures f;
        f.Points = st.Points[size_t(i)];
        f.Darts = st.Darts[size_t(i)];
        // Slots 0 and 1 hold the whole match of the two players, slots 2 and 3 their first-nine
        // figures.
        f.NinePoints = st.Points[size_t(i + 2)];
        f.NineDarts = st.Darts[size_t(i + 2)];
        f.Tons = st.Tons[size_t(i)];
        f.TonPlus = st.TonPlus[size_t(i)];
        f.Maxs = st.Maxs[size_t(i)];
        f.Legs = st.LegsPlayed;
        PutFigures(s, row, 3, f);
        // A deleted player's darts at a double are not known: no figure, not 0.
        const bool unknown = st.NotInRegister[size_t(i)] && st.CheckoutPercent[size_t(i)] <= 0;
        s.SetText(row, 10, unknown ? QString() : DetailsDecimal(st.CheckoutPercent[size_t(i)]));
    }
    PutHeading(s, 3, QStringLiteral("Darts"));
    PutHeading(s, 6, QStringLiteral("Outshots"));
    for (int i : {0, 1}) {
        s.SetText(4 + i, 0, st.Names[size_t(i)]);
        PutList(s, 4 + i, st.DartsText[size_t(i)], measure);
        s.SetText(7 + i, 0, st.Names[size_t(i)]);
        PutList(s, 7 + i, st.CheckoutText[size_t(i)], measure);
    }
    s.SetBand(5, 0, 1);
    s.SetBand(8, 0, 1);
    if (st.SetPlay) {
        s.ExtraHeight += 100;
        // Rows 9 to 11 exist only for set play. The set scores appended afterwards start at row
        // 12, or at row 9 without this block.
        s.SetRowCount(12);
        PutHeading(s, 9, QStringLiteral("Set averages"));
        for (int i : {0, 1}) {
            s.SetText(10 + i, 0, st.Names[size_t(i)]);
            PutList(s, 10 + i, extra.SetAverages[size_t(i)], measure, QLatin1Char('-'));
        }
        s.SetBand(11, 0, 1);
    }
    AppendSetScores(s, extra.SetScores);
    return s;
}

TMatchDetailsSheet BuildCountyDetails(const TDetailsCounty& county) {
    TMatchDetailsSheet s =
        NewSheet({QStringLiteral("Team"), QString(), QStringLiteral("Result"), QStringLiteral("Ave"),
                  QStringLiteral("Ave3"), QStringLiteral("Tons"), QStringLiteral("Ton+"),
                  QStringLiteral("180's"), QStringLiteral("TAve"), QStringLiteral("Hit%")},
                 {130, 110, 38, 40, 50, 34, 34, 32, 38, 30}, 2, dplCounty);
    s.ExtraHeight = 60;
    // Both sides get as many player rows as the first side has players.
    const int count = int(county.Sides[0].Players.size());
    // For 4 players 13 rows are needed: the second block's heading is row 8 and its last player
    // row 12. The first term matters for an empty first side, where 6 rows keep room for both
    // block headings in rows 3 and 4.
    s.SetRowCount(std::max(count + 6, 2 * count + 5));
    for (int side : {0, 1}) {
        const TDetailsCountySide& d = county.Sides[size_t(side)];
        const int row = 1 + side;
        s.SetText(row, 0, d.Name);
        s.Merge(row, 0, 2);
        s.SetText(row, 2, Num(county.Result[size_t(side)]));
        Figures sum;
        sum.WithFirstNine = false;
        // The sum has the same limits as the player rows further down, so totals and rows cover
        // the same players.
        for (int i = 0; i < std::min(count, int(d.Players.size())); ++i) {
            const TDetailsCountyPlayer& p = d.Players[size_t(i)];
            sum.Points += p.Points;
            sum.Darts += p.Darts;
            sum.Tons += p.Tons;
            sum.TonPlus += p.TonPlus;
            sum.Maxs += p.Maxs;
            // Legs are added up per player, so the side's TAve is per leg of a player: two players
            // with 3 tons each in 5 legs give 6 / 10 = 0.60.
            sum.Legs += p.LegsPlayed;
        }
        PutFigures(s, row, 3, sum);

        // The first block's heading is row 3; the second follows after the heading and rows of the
        // first, with 4 players in row 8.
        const int heading = side * (count + 1) + 3;
        s.SetText(heading, 0, QStringLiteral("Players"));
        s.SetText(heading, 1, QStringLiteral("Team"));
        s.SetText(heading, 2, QStringLiteral("LWon"));
        s.SetSection(heading);
        // A side without an entry keeps its totals row and block heading, but its player rows stay
        // blank and unshaded.
        if (d.EntryId <= 0) continue;
        for (int i = 0; i < count; ++i) {
            const int r = heading + 1 + i;
            // Shading comes before the check for a player, so unused rows continue the pattern.
            if (i % 2 == 1) s.SetBand(r);
            if (i >= int(d.Players.size())) continue;
            const TDetailsCountyPlayer& p = d.Players[size_t(i)];
            s.SetText(r, 0, p.Name);
            s.SetText(r, 1, d.Name);
            s.SetText(r, 2, Num(p.LegsWon));
            Figures f;
            f.WithFirstNine = false;
            f.Points = p.Points;
            f.Darts = p.Darts;
            f.Tons = p.Tons;
            f.TonPlus = p.TonPlus;
            f.Maxs = p.Maxs;
            f.Legs = p.LegsPlayed;
            PutFigures(s, r, 3, f);
        }
    }
    AppendSetScores(s, county.SetScores);
    return s;
}

TMatchDetailsSheet BuildPairsDetails(const TPairStats& st, const QString& setScores,
                                     const TDetailsMeasure& measure) {
    TMatchDetailsSheet s = NewSheet({QStringLiteral("Pair"), QStringLiteral("Team"), QStringLiteral("Result"),
                                     QStringLiteral("Ave"), QStringLiteral("Ave3"), QStringLiteral("ScAve"),
                                     QStringLiteral("Tons"), QStringLiteral("Ton+"), QStringLiteral("180's"),
                                     QStringLiteral("TAve")},
                                    {130, 110, 40, 50, 40, 40, 30, 34, 30, 38}, 2, dplPairs);
    // Headings, two pair rows, two player blocks of 3 rows from row 3 and two list blocks of 3
    // rows from row 9.
    s.SetRowCount(15);
    // The statistics keep the pairs in slots 0 and 5 and their players between them, 1 and 2 for
    // the left pair, 3 and 4 for the right one.
    const int pairSlot[2] = {0, 5};
    const bool bySets = st.SetsWon[0] + st.SetsWon[5] > 0;
    QString team[2];
    for (int side : {0, 1}) {
        const size_t p = size_t(pairSlot[side]);
        // TeamDisplayNames hold the pairs' own display names; the team is TeamNames.
        team[side] = DetailsTeamName(st.TeamNames[size_t(side)]);
        const int row = 1 + side;
        s.SetText(row, 0, st.Names[p]);
        s.SetText(row, 1, team[side]);
        s.SetText(row, 2, Num(bySets ? st.SetsWon[p] : st.LegsWon[p]));
        Figures f;
        f.Points = st.Points[p];
        f.Darts = st.Darts[p];
        // The first-nine figures are indexed by side, not by slot like the other figures of the
        // pair.
        f.NinePoints = st.FirstNinePoints[size_t(side)];
        f.NineDarts = st.FirstNineDarts[size_t(side)];
        f.Tons = st.Tons[p];
        f.TonPlus = st.TonPlus[p];
        f.Maxs = st.Maxs[p];
        f.Legs = st.LegsPlayed;
        PutFigures(s, row, 3, f);

        // The pair's players under its name.
        const int heading = 3 + 3 * side;
        PutHeading(s, heading, st.Names[p]);
        for (int i = 0; i < 2; ++i) {
            const size_t slot = size_t(1 + 2 * side + i);
            const int r = heading + 1 + i;
            s.SetText(r, 0, st.PlayerNames[slot]);
            s.SetText(r, 1, team[side]);
            // A player has no result of his own, so the team name takes the Result column as well.
            s.Merge(r, 1, 2);
            // WithFirstNine stays on although a player has no such figures; this keeps Tons and
            // the columns after it under their headings.
            Figures pf;
            pf.Points = st.Points[slot];
            pf.Darts = st.Darts[slot];
            pf.Tons = st.Tons[slot];
            pf.TonPlus = st.TonPlus[slot];
            pf.Maxs = st.Maxs[slot];
            pf.Legs = st.LegsPlayed;
            PutFigures(s, r, 3, pf);
            s.SetText(r, 5, QString()); // no first-nine figures per player
        }
        s.SetBand(heading + 1);

        // The pair's darts and checkout lists.
        const int lists = 9 + 3 * side;
        PutHeading(s, lists, st.Names[p]);
        s.SetText(lists + 1, 0, QStringLiteral("Darts"));
        PutList(s, lists + 1, st.DartsText[size_t(side)], measure);
        s.SetBand(lists + 1);
        s.SetText(lists + 2, 0, QStringLiteral("Outshots"));
        PutList(s, lists + 2, st.CheckoutText[size_t(side)], measure);
    }
    if (!setScores.isEmpty()) s.ExtraHeight += 36;
    AppendSetScores(s, setScores);
    return s;
}

namespace {

// The team-of-four and nations layouts: n player rows a block.
template <int N>
TMatchDetailsSheet BuildTeamBlocks(const TTeamMatchStats<N>& d, int n, const std::array<int, 2>& firstSlot,
                                   const std::array<int, 2>& teamSlot,
                                   const std::array<QString, 2>& teamNames, const std::vector<int>& widths,
                                   const TDetailsMeasure& measure) {
    TMatchDetailsSheet s = NewSheet({QStringLiteral("Team"), QStringLiteral("Result"), QStringLiteral("Ave"),
                                     QStringLiteral("Ave3"), QStringLiteral("ScAve"), QStringLiteral("Tons"),
                                     QStringLiteral("Ton+"), QStringLiteral("180's"), QStringLiteral("TAve")},
                                    widths, 1, dplTeam);
    // The last player row of the second figures block, for n = 4 row 12. The list rows below it
    // are not centred.
    s.CentreRows = 2 * n + 4;
    const int block = n + 1;
    // Three rows for headings and teams, six blocks of a heading and n players, and three rows of
    // lists per team: 39 rows for n = 4.
    s.SetRowCount(3 + 6 * block + 6);
    // Fills a row from one slot of the statistics, which may be a player's or a team's; the legs
    // won go to the Result column and the averages start at column 2.
    const auto figures = [&](int row, int slot) {
        const size_t i = size_t(slot);
        s.SetText(row, 1, Num(d.LegsWon[i]));
        Figures f;
        f.Points = d.Points[i];
        f.Darts = d.Darts[i];
        f.NinePoints = d.FirstNinePoints[i];
        f.NineDarts = d.FirstNineDarts[i];
        f.Tons = d.Tons[i];
        f.TonPlus = d.TonPlus[i];
        f.Maxs = d.Maxs[i];
        f.Legs = d.LegsPlayed[i];
        PutFigures(s, row, 2, f);
    };
    // Marks the row but does not merge it. Over the figures the label has to stay above its own
    // column; over the lists the closing loop merges it from column 1.
    const auto heading = [&](int row, int side, const QString& label) {
        s.SetText(row, 0, teamNames[size_t(side)]);
        s.SetText(row, 1, label);
        s.SetSection(row);
    };
    for (int side : {0, 1}) {
        s.SetText(1 + side, 0, teamNames[size_t(side)]);
        figures(1 + side, teamSlot[size_t(side)]);
    }
    // Sections: the players' figures, darts lists and checkout lists of both teams.
    const QString labels[3] = {QStringLiteral("LegsW"), QStringLiteral("Darts"), QStringLiteral("Outshots")};
    for (int k = 0; k < 3; ++k)
        for (int side : {0, 1}) {
            // Both teams' blocks of one kind stand together before the next kind starts. With n =
            // 4 the heads are rows 3 and 8 for the figures, 13 and 18 for the darts, 23 and 28 for
            // the outshots.
            const int head = 3 + (2 * k + side) * block;
            heading(head, side, labels[k]);
            for (int i = 0; i < n; ++i) {
                const int row = head + 1 + i;
                // Each side's players lie in consecutive slots: with first slot 5 and n = 4 these
                // are 5 to 8.
                const int slot = firstSlot[size_t(side)] + i;
                s.SetText(row, 0, d.Names[size_t(slot)]);
                if (k == 0)
                    figures(row, slot);
                else
                    PutList(s, row, k == 1 ? d.DartsText[size_t(slot)] : d.CheckoutText[size_t(slot)],
                            measure);
                if (i % 2 == 0) s.SetBand(row);
            }
        }
    // The teams' own lists.
    for (int side : {0, 1}) {
        // These follow the six player blocks, for n = 4 with heads in rows 33 and 36.
        const int head = 3 + 6 * block + 3 * side;
        const size_t t = size_t(teamSlot[size_t(side)]);
        heading(head, side, QString());
        s.SetText(head + 1, 0, QStringLiteral("Darts"));
        PutList(s, head + 1, d.DartsText[t], measure);
        s.SetBand(head + 1);
        s.SetText(head + 2, 0, QStringLiteral("Outshots"));
        PutList(s, head + 2, d.CheckoutText[t], measure);
    }
    // The lists' rows span the columns from 1 on, headings included.
    for (int row = 3 + 2 * block; row < s.RowCount(); ++row)
        if (s.Merges(row).empty()) s.Merge(row, 1);
    return s;
}

} // namespace

TMatchDetailsSheet BuildTeamDetails(const TRevertData& d, const TDetailsMeasure& measure) {
    // Slots 0 and 9 hold the teams and give their names too; the players are in slots 1 to 4 and 5
    // to 8.
    TMatchDetailsSheet s = BuildTeamBlocks(d, 4, {1, 5}, {0, 9}, {d.Names[0], d.Names[9]},
                                           {170, 40, 40, 40, 40, 30, 34, 30, 38}, measure);
    s.PrintLayout = dplTeam;
    return s;
}

// The player type decides the rows per block, and with them the position of every later block of
// the nations sheet.
int DetailsNationRows(int playerType) {
    return NationPlayersPerSide(playerType);
}

TMatchDetailsSheet BuildNationsDetails(const TRevertDataNat& d, const TDetailsMeasure& measure) {
    // The teams are in slots 0 and 11, the players from 1 and from 6 on. That leaves five slots a
    // side; more rows would run into the other side's players or the team slot.
    TMatchDetailsSheet s =
        BuildTeamBlocks(d, DetailsNationRows(d.PlayerType), {1, 6}, {0, 11},
                        {d.LeftTeamName, d.RightTeamName}, {130, 46, 40, 50, 40, 32, 34, 30, 38}, measure);
    // The shared builder has set the team print layout, so it is replaced here.
    s.PrintLayout = dplNations;
    return s;
}
