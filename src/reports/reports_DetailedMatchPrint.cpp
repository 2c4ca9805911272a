// TDartsReport::PrintDetailedMatch: the leg table of a logged match, leg by
// leg, the statistics block of both sides and the team tables of pairs,
// county-type and nations matches (reports_DetailedMatch.h counts what they
// show; reports_DetailedMatchTables.cpp gathers the team tables).
#include "reports/reports.h"
#include "reports/reports_DetailedMatch.h"

#include "data/stats/drtAverages.h"
#include "data/stats/drtMatchStats.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/db/KsmSql.h"
#include "match/ScGridText.h"

#include <QColor>

namespace {

// The least sizes, in points, of a name in a cell of the tables and of a
// team's heading before they are cut: the cells are one line high.
constexpr double kLeastNameSize = 5;
// Both sizes are handed to DrawCutCellText as the point to which it may shrink a text. Cell and
// heading heights here are fixed and nothing wraps, so a taller font would spill into the row
// above or below.
constexpr double kLeastHeadingSize = 7;

// The running state of one report; every distance in the printer's dots.
class DetailedMatchPage {
public:
    // Takes the game and match type from the first row, so Legs must not be empty.
    // PrintDetailedMatch checks that before it builds this object.
    DetailedMatchPage(TDartsReport& r, int matchId, const QVector<TStreamRec>& legs)
        : R(r), MatchId(matchId), Legs(legs), Game(legs.first().GameType), Match(legs.first().MatchType) {}

    void Print();

private:
    TDartsReport& R;
    const int MatchId;
    // Held by reference, so the caller's vector must outlive this object. Rows come in pairs: the
    // even index is the left side of a leg, the next odd index the right side of the same leg.
    const QVector<TStreamRec>& Legs;
    const TGameType Game;
    const TMatchType Match;
    TDetailedSettings Set;
    int Columns = 0;
    // A leg number, not a count of rows: from this leg on, the end of a set closes page 1 even if
    // there is room left.
    int FirstPageLimit = 0;
    // The top of the next thing to draw. The leg table and the statistics block leave it below
    // what they drew, but the team tables leave it at the top of their last row.
    int Y = 0;
    int Bottom = 0;
    int LegNo = 1;       // within the current set
    int SetNo = 1;
    // The set score when the current set began. A leg row whose SetsWon differs from it is the
    // last leg of that set.
    int LastLeftSets = 0, LastRightSets = 0;
    // Running totals of both sides, filled while the leg rows are drawn. DrawDetailPlayerStats
    // reads them, so it must come after the last leg.
    TScoredata Left, Right;
    // The two nations teams; loaded for nations matches only.
    TKsmTeamData Home, Away;

    int X(double mm) const { return R.MmToDotsX(mm); }
    int Ymm(double mm) const { return R.MmToDotsY(mm); }
    // Positions are reckoned from the paper's edge and then shifted by the printer's physical
    // offset, so this holds only after ReadPhysicalOffset has run.
    int TopY() const { return Ymm(19.5) - R.FOffsetY; }
    void Box(const KsmRect& c) { R.DrawBox(c.Left, c.Top, c.Right, c.Bottom, 2, Qt::black); }

    void DrawDetailHeadline(int Offset);
    void DrawDetailColumnHeader() { DrawDetailLegRow(0, true, false); }
    void DrawDetailLegRow(int Index, bool HeaderMode, bool Caption);
    void DrawSideCells(int Left, const KsmRect& Row, bool HeaderMode, const TDetailedLegSide& Side);
    void CheckDetailPageBreak(bool Suppress);
    void NewDetailPage();
    void DrawDetailPlayerStats();
    void DrawDetailCountyTables() { DrawDetailTeamTables(DetailedCountyTables(MatchId)); }
    void DrawDetailPairTables() { DrawDetailTeamTables(DetailedPairTables(MatchId, Legs)); }
    void DrawDetailNationsTables() { DrawDetailTeamTables(DetailedNationsTables(MatchId)); }
    void DrawDetailTeamTables(const TDetailedTeamTables& Tables);
    QString NationsLegCaption(int LegNum);
};

// The play order gives player numbers counted from 1, so number 3 is GetPlayer(2). A number
// outside 1 to FCount leaves that side of the caption blank instead of reading past the team.
QString DetailedMatchPage::NationsLegCaption(int LegNum) {
    TKsmTeamOrder order(SharedDb());
    order.LoadPlayOrder(LegNum, Home.FPlayerType, TKsmTeamOrder::SixNationsOrder);
    auto name = [](const TKsmTeamData& team, int n) {
        const TKsmPlayer* p = n >= 1 && n <= team.FCount ? team.GetPlayer(n - 1) : nullptr;
        return p ? p->FName : QString();
    };
    return QStringLiteral("%1 - %2").arg(name(Home, order.FPlayer1No), name(Away, order.FPlayer2No));
}

// Settles the layout first, then prints in one job: the legs, the statistics and the team tables.
// The order of the set-up matters: the visit columns decide the orientation, and the orientation
// decides the page measures from which Y and Bottom are worked out.
void DetailedMatchPage::Print() {
    Set = TDetailedSettings::Read();
    // With automatic width the number of darts comes from the match itself, otherwise from the
    // user's setting.
    const int darts = Set.Autowidth ? ScoreSheetDartRows(MatchId) : Set.MaxDarts;
    Columns = DetailedVisitColumns(darts);
    const bool portrait = DetailedIsPortrait(Game, Columns);
    FirstPageLimit = portrait ? DetailedFirstPageLegLimit(Set.MaxLegs) : Set.MaxLegs;
    R.SetOrientation(portrait ? kPortrait : kLandscape);
    // The page measures are read again after the orientation is set, because a turned page has
    // another height and Bottom is taken from FPhysHeight.
    R.FPrinter->refresh();
    R.ReadPrintableArea();
    R.ReadPageSize();
    R.ReadPhysicalOffset();
    Y = TopY();
    Bottom = R.FPhysHeight - Ymm(20) - R.FOffsetY;
    R.FPageNo = 1;
    // Loaded before the job starts, since NationsLegCaption needs both teams for each leg it
    // draws.
    if (Game == gtSixNations) {
        // The stored rows of a team match carry the team entry as their player.
        for (auto [team, id] : {std::pair{&Home, Legs.at(0).PlayerId}, std::pair{&Away, Legs.at(1).PlayerId}}) {
            team->SetConnection(SharedDb());
            team->Load(id, ttFourPersTeam, true);
        }
    }
    // Seeded from the first leg, so that the score it already carries is not taken for a change of
    // set.
    LastLeftSets = Legs.at(0).SetsWon;
    LastRightSets = Legs.at(1).SetsWon;
    // The content area is computed again also when the job fails: the
    // orientation chosen here stays set on the printer.
    try {
        R.RunJob(
            [&] {
                // Two rows make one leg. A last row without its partner is left out, as the row
                // drawing reads Index + 1.
                for (int i = 0; i + 1 < Legs.size(); i += 2) {
                    CheckDetailPageBreak(false);
                    if (i == 0) {
                        R.DrawDetailHeader();
                        DrawDetailHeadline(Ymm(1));
                        DrawDetailLegRow(0, true, true);
                    }
                    DrawDetailLegRow(i, false, false);
                    ++LegNo;
                }
                // Pairs get the statistics right below the legs whatever the game type. The team
                // games in this range are left out here; nations and county types get the block
                // further down, on a page of its own with their team tables.
                if (Match == mtDoubles || !(Game >= gtCounty && Game <= gtCelticCup)) DrawDetailPlayerStats();
                if (Match == mtDoubles) DrawDetailPairTables();
                if (Game == gtSixNations || IsCountyType(Game)) {
                    NewDetailPage();
                    DrawDetailHeadline(Ymm(3));
                    DrawDetailPlayerStats();
                    if (Game == gtSixNations) DrawDetailNationsTables();
                    else DrawDetailCountyTables();
                }
                // NewDetailPage closes each page it leaves, so the last page still needs its
                // footer here.
                R.DrawSlimFooter(true);
            },
            TDartsReport::EndOnError);
    } catch (...) {
        R.ComputeContentArea();
        throw;
    }
    R.ComputeContentArea();
}

// The last two rows carry the final score of the left and the right side. In county types SetsWon
// counts matches, so the legs are counted separately: 7 and 5 in SetsWon end the line with
// "MATCHES 7 - 5".
void DetailedMatchPage::DrawDetailHeadline(int Offset) {
    const TStreamRec& l = Legs.at(Legs.size() - 2);
    const TStreamRec& r = Legs.last();
    QString text;
    if (IsCountyType(Game)) {
        int legsLeft = 0, legsRight = 0;
        CountLegsWonBySide(MatchId, legsLeft, legsRight);
        text = QStringLiteral("LEGS %1 - %2 MATCHES %3 - %4").arg(legsLeft).arg(legsRight).arg(l.SetsWon).arg(r.SetsWon);
    } else if (IsSetPlayType(Game)) {
        text = QStringLiteral("RESULT %1 - %2").arg(l.SetsWon).arg(r.SetsWon);
    } else {
        text = QStringLiteral("%1 - %2").arg(l.LegsWon).arg(r.LegsWon);
    }
    R.SetCanvasFont(17, fsBold);
    const int top = R.FHeaderBottom + Offset;
    R.DrawCellText(KsmRect(X(10), top, R.FPageWidth - X(10), top + Ymm(5)), text, kAlignCenter, true);
    // Moves the leg table down a little to make room for the side names that stand above a
    // county-type header. After a page break CheckDetailPageBreak sets Y afresh and this shift is
    // lost.
    if (IsCountyType(Game)) Y += Ymm(1.6);
}

// Draws one side from Left rightwards: a cell for each visit, then SHOT, DARTS and REST. The total
// width must agree with the leftStart that DrawDetailLegRow works out, or the left side will not
// meet the centre box.
void DetailedMatchPage::DrawSideCells(int Left, const KsmRect& Row, bool HeaderMode, const TDetailedLegSide& Side) {
    const int cell = X(5.5), wide = X(6.6);
    int x = Left;
    const int mid = Row.Top + Row.Height() / 2;
    for (int j = 0; j < Columns; ++j, x += cell) {
        const KsmRect c(x, Row.Top, x + cell, Row.Bottom);
        Box(c);
        if (HeaderMode) {
            R.SetCanvasFont(8, fsRegular);
            // The heading is the number of darts thrown by the end of the visit: the first column
            // says 3, the fifth 15.
            R.DrawCellText(c, QString::number((j + 1) * 3), kAlignCenter, false);
            continue;
        }
        // A leg with fewer visits than columns keeps its empty frames, as the box is already
        // drawn.
        if (j >= Side.Scores.size()) continue;
        const int score = Side.Scores.at(j).toInt();
        const bool red = DetailedRedScore(score);
        // There may be fewer remainders than scores; the cell then stays blank in that half.
        const QString left = j < Side.Lefts.size() ? Side.Lefts.at(j) : QString();
        // 0 prints the score above what is left, 2 prints what is left alone, and any other
        // setting prints the score alone.
        switch (Set.WhatToPrint) {
        case 0:
            R.SetCanvasFont(8, red ? fsBold : fsRegular, red ? QColor(Qt::red) : QColor(Qt::black));
            R.DrawCellText(KsmRect(c.Left, c.Top + 1, c.Right, mid), Side.Scores.at(j), kAlignCenter, red);
            R.SetCanvasFont(8, fsRegular);
            R.DrawCellText(KsmRect(c.Left, mid, c.Right, c.Bottom), left, kAlignCenter, false);
            break;
        case 2:
            R.SetCanvasFont(8, fsRegular);
            R.DrawCellText(KsmRect(c.Left, c.Bottom - Ymm(4.5), c.Right, c.Bottom), left, kAlignCenter, false);
            break;
        default:
            R.SetCanvasFont(8, red ? fsBold : fsRegular, red ? QColor(Qt::red) : QColor(Qt::black));
            R.DrawCellText(KsmRect(c.Left, c.Top + 1, c.Right, c.Top + 1 + Ymm(4.5)), Side.Scores.at(j), kAlignCenter,
                           red);
            break;
        }
    }
    const QString tail[3][2] = {{QStringLiteral("SHOT"), Side.Shot},
                                {QStringLiteral("DARTS"), Side.Darts},
                                {QStringLiteral("REST"), Side.Rest}};
    for (int k = 0; k < 3; ++k) {
        // REST is as wide as a visit cell; SHOT and DARTS are wider.
        const int w = k < 2 ? wide : cell;
        const KsmRect c(x, Row.Top, x + w, Row.Bottom);
        Box(c);
        R.SetCanvasFont(HeaderMode ? 5 : 8, fsRegular);
        R.DrawCellText(c, tail[k][HeaderMode ? 0 : 1], kAlignCenter, false);
        x += w;
    }
}

// Draws a heading or one leg at Y and moves Y below it. Drawing a leg also adds it to Left and
// Right, so each leg must be drawn once and once only; headings add nothing. After the last leg of
// a set it calls itself for the next heading, and that call returns before it can go deeper.
void DetailedMatchPage::DrawDetailLegRow(int Index, bool HeaderMode, bool Caption) {
    const bool sets = IsSetPlayType(Game);
    const int height = Ymm(HeaderMode ? 3.5 : 4.5);
    // Just the top and bottom of this rectangle are used; the horizontal positions come from the
    // box and from DrawSideCells.
    const KsmRect row(0, Y, 0, Y + height);
    const int centre = R.FPageWidth / 2;
    const int boxW = X(sets ? 11 : 8);
    // The right edge is the left edge plus the width, so an odd width loses no dot: with centre
    // 1000 and width 87 the box runs from 957 to 1044.
    const KsmRect box(centre - boxW / 2, row.Top, centre - boxW / 2 + boxW, row.Bottom);
    Box(box);

    // The caption: the first leg's side names above a county-type set header.
    const bool county = IsCountyType(Game);
    bool captioned = false;
    if (HeaderMode && Caption && sets && county && Index + 1 < Legs.size()) {
        R.SetCanvasFont(7, fsBold);
        R.DrawCellText(KsmRect(X(10), row.Top - Ymm(3), R.FPageWidth - X(10), row.Top),
                       QStringLiteral("%1 - %2").arg(Legs.at(Index).PlayerName, Legs.at(Index + 1).PlayerName),
                       kAlignCenter, true);
        captioned = true;
    }
    QString boxText;
    if (HeaderMode) {
        boxText = county ? QStringLiteral("MATCH") : sets ? QStringLiteral("SET") : QStringLiteral("LEG");
        if (sets) {
            boxText = QStringLiteral("%1 %2").arg(boxText).arg(SetNo);
            R.SetCanvasFont(county ? 6 : 8, county && captioned ? fsRegular : fsBold);
        } else {
            R.SetCanvasFont(10, fsBold);
        }
    } else if (Game == gtSixNations) {
        // Nations legs carry the two players' names in the 3 mm above the row, so the box number
        // is set smaller and not bold.
        R.SetCanvasFont(7, fsBold);
        R.DrawCellText(KsmRect(X(10), row.Top - Ymm(3), R.FPageWidth - X(10), row.Top),
                       NationsLegCaption(Legs.at(Index).LegNum), kAlignCenter, true);
        captioned = true;
        boxText = QString::number(LegNo);
        R.SetCanvasFont(6, fsRegular);
    } else {
        boxText = QString::number(LegNo);
        R.SetCanvasFont(10, fsBold);
    }
    R.DrawCellText(box, boxText, kAlignCenter, !captioned);

    TDetailedLegSide left, right;
    if (!HeaderMode) {
        TFakeGrid lg, rg;
        SplitVisits(lg, Legs.at(Index).GridText);
        SplitVisits(rg, Legs.at(Index + 1).GridText);
        left = AddDetailedLeg(Left, lg, Legs.at(Index).DartsUsed, Columns);
        right = AddDetailedLeg(Right, rg, Legs.at(Index + 1).DartsUsed, Columns);
    }
    // Two wide cells, the visits and one more narrow cell for REST: with 10 columns 13.2 + 60.5 =
    // 73.7 mm. Each width is turned into dots before it is multiplied, as DrawSideCells adds them
    // up, so rounding leaves no gap at the box.
    const int leftStart = box.Left - 2 * X(6.6) - X(5.5) * (Columns + 1);
    DrawSideCells(leftStart, row, HeaderMode, left);
    DrawSideCells(box.Right, row, HeaderMode, right);
    Y = row.Bottom;
    if (HeaderMode) return;

    // A new set starts after this leg.
    const bool last = Index + 2 >= Legs.size();
    const TStreamRec& l = Legs.at(Index);
    const TStreamRec& r = Legs.at(Index + 1);
    const bool changed = sets && (l.SetsWon != LastLeftSets || r.SetsWon != LastRightSets);
    // In nations matches each leg is set apart like a set of its own, which makes room for the
    // caption of the next one.
    if (last || !(Game == gtSixNations || changed)) return;
    Y += Ymm(2);
    if (Game >= gtCounty && Game <= gtCelticCup) Y += Ymm(1);
    if (l.LegNum >= FirstPageLimit && R.FPageNo == 1) {
        // Y is put on the limit to force the break, since CheckDetailPageBreak does nothing above
        // it. The result line and column heading are suppressed because a set heading of its own
        // follows in set games.
        Y = Bottom;
        CheckDetailPageBreak(true);
    }
    ++SetNo;
    // Nations legs are numbered straight through and have no heading between them, so LegNo and
    // the set score stay as they are.
    if (Game == gtSixNations) return;
    LegNo = 0;  // the caller counts the next leg as 1
    LastLeftSets = l.SetsWon;
    LastRightSets = r.SetsWon;
    // The heading is drawn with the next leg's index, because county types name the two players of
    // the coming match above it.
    DrawDetailLegRow(Index + 2, true, true);
}

// The footer must go down before the number rises and the page changes, so that it belongs to the
// page being left. Y ends at the plain top; a caller that adds the result line has to move it
// further down.
void DetailedMatchPage::NewDetailPage() {
    R.DrawSlimFooter(true);
    ++R.FPageNo;
    R.NewPage();
    R.DrawDetailHeader();
    Y = TopY();
}

// Breaks as soon as Y reaches Bottom. Suppress is for callers that put their own heading on the
// new page; without it the leg table continues under a repeated result line and column heading.
void DetailedMatchPage::CheckDetailPageBreak(bool Suppress) {
    if (Y < Bottom) return;
    NewDetailPage();
    if (Suppress) return;
    DrawDetailHeadline(Ymm(1));
    // The result line ends 6 mm below the header, 1 mm of offset and 5 mm of height, so the table
    // starts 1 mm under it.
    Y = R.FHeaderBottom + Ymm(7);
    DrawDetailColumnHeader();
}

void DetailedMatchPage::DrawDetailPlayerStats() {
    Y += Ymm(2);
    // Y is moved 9 mm ahead just to test the room. If the page stayed the same it goes back to
    // where it was; after a break the new page's top stands.
    const int keep = Y;
    const int page = R.FPageNo;
    Y += Ymm(9);
    CheckDetailPageBreak(true);
    if (R.FPageNo == page) Y = keep;

    const bool county = IsCountyType(Game);
    const bool hits = Match == mtSingles && !county;  // county types show TONAV instead
    QString hitLeft = QStringLiteral("N/A"), hitRight = hitLeft;
    if (hits) {
        float p1 = 0, p2 = 0;
        LoadDoubleHitPercent(MatchId, Legs.at(0).PlayerId, Legs.at(1).PlayerId, p1, p2);
        // When both values are 0 the cells keep N/A. If one side has a value, the other shows
        // 0.0%.
        if (p1 != 0 || p2 != 0) {
            hitLeft = QString::asprintf("%3.1f%%", double(p1));
            hitRight = QString::asprintf("%3.1f%%", double(p2));
        }
    }
    auto name = [&](int i) {
        return county ? GetCountyTeamName(Legs.at(i).TeamId) : Legs.at(i).PlayerName;
    };
    struct Column {
        QString Label;
        double Mm;
        QString L, Rt;
    };
    auto n = [](int v) { return QString::number(v); };
    QList<Column> cols = {
        {QStringLiteral("PLAYER"), 35.6, name(0), name(1)},
        {QStringLiteral("AVE"), 1.8 * 5.5, DetailedAverage(Left), DetailedAverage(Right)},
        {QStringLiteral("60+"), 1.8 * 5.5, n(Left.Sixty), n(Right.Sixty)},
        {QStringLiteral("TONS"), 1.8 * 5.5, n(Left.Tons), n(Right.Tons)},
        {QStringLiteral("TON+"), 1.8 * 5.5, n(Left.TonPlus), n(Right.TonPlus)},
        {QStringLiteral("180's"), 1.6 * 5.5, n(Left.Max180), n(Right.Max180)},
    };
    if (county) cols << Column{QStringLiteral("TONAV"), 1.8 * 5.5, DetailedTonAverage(Left), DetailedTonAverage(Right)};
    cols << Column{QStringLiteral("BLEG"), 1.6 * 5.5, n(Left.BestLeg), n(Right.BestLeg)}
         << Column{QStringLiteral("HOUT"), 1.6 * 5.5, n(Left.HighOut), n(Right.HighOut)};
    if (hits) cols << Column{QStringLiteral("HIT%"), 2.0 * 5.5, hitLeft, hitRight};
    cols << Column{QStringLiteral("DARTS"), 1.9 * 5.5, n(Left.Darts), n(Right.Darts)}
         << Column{QStringLiteral("SCORE"), 2.2 * 5.5, n(Left.Score), n(Right.Score)};

    const int rowH = Ymm(3.5);
    // This inset is in dots, so unlike the millimetre widths it does not grow with the printer's
    // resolution.
    const int inset = 10;
    int x = X(12);
    auto cellText = [&](const KsmRect& c, const QString& t, int align, bool bold) {
        Box(c);
        R.SetCanvasFont(8, bold ? fsBold : fsRegular);
        R.DrawCellText(KsmRect(c.Left + inset, c.Top, c.Right, c.Bottom), t, align, bold);
    };
    // A side's name stays inside its cell, smaller or cut with a mark.
    auto nameCell = [&](const KsmRect& c, const QString& t) {
        Box(c);
        R.SetCanvasFont(8, fsRegular);
        R.DrawCutCellText(KsmRect(c.Left + inset, c.Top, c.Right - inset, c.Bottom), t, kAlignLeft, false,
                          kLeastNameSize);
    };
    // Each column is drawn as a stack of three cells, label, left side and right side, and x
    // carries the edge to the next column. A column added to the list takes its width from the
    // outshots.
    for (const Column& col : cols) {
        const int w = X(col.Mm);
        const bool player = col.Label == QLatin1String("PLAYER");
        cellText(KsmRect(x, Y, x + w, Y + rowH), col.Label, player ? kAlignLeft : kAlignCenter, true);
        if (player) {
            nameCell(KsmRect(x, Y + rowH, x + w, Y + 2 * rowH), col.L);
            nameCell(KsmRect(x, Y + 2 * rowH, x + w, Y + 3 * rowH), col.Rt);
        } else {
            cellText(KsmRect(x, Y + rowH, x + w, Y + 2 * rowH), col.L, kAlignCenter, false);
            cellText(KsmRect(x, Y + 2 * rowH, x + w, Y + 3 * rowH), col.Rt, kAlignCenter, false);
        }
        x += w;
    }
    // The outshots take what is left up to 10 mm from the paper's right edge. In a singles match
    // that is not of a county type the columns before them add up to 135.15 mm from 12 mm on, so
    // they start at about 147 mm.
    const int outRight = R.FPhysWidth - X(10);
    cellText(KsmRect(x, Y, outRight, Y + rowH), QStringLiteral("OUTSHOTS 100-170"), kAlignLeft, true);
    cellText(KsmRect(x, Y + rowH, outRight, Y + 2 * rowH), Left.OutShots, kAlignLeft, false);
    cellText(KsmRect(x, Y + 2 * rowH, outRight, Y + 3 * rowH), Right.OutShots, kAlignLeft, false);
    Box(KsmRect(x, Y, outRight, Y + 3 * rowH));
    Y += 3 * rowH;
}

// Draws the gathered teams one below the other. Within a table Y is the top of the current row and
// is moved before each row, not after it.
void DetailedMatchPage::DrawDetailTeamTables(const TDetailedTeamTables& Tables) {
    Y += Ymm(12);
    Y += Ymm(9);
    const int left = X(12);
    const int rowH = Ymm(3.5);
    const int inset = X(1);
    QList<int> edges{left};
    // A factor of 0 marks the name column of 35.6 mm; other factors count visit cells, so 2.2
    // gives 12.1 mm. There is one edge more than there are columns, which lets a cell read its
    // right edge at col + 1.
    for (const TDetailedColumn& c : Tables.Columns) edges << edges.last() + X(c.Factor == 0 ? 35.6 : c.Factor * 5.5);
    auto cell = [&](int col, const QString& text, int align) {
        const KsmRect c(edges.at(col), Y, edges.at(col + 1), Y + rowH);
        Box(c);
        R.DrawCellText(KsmRect(c.Left + inset, c.Top, c.Right - inset, c.Bottom), text, align, true);
    };
    // A player's name stays inside its cell, smaller or cut with a mark.
    auto nameCell = [&](const QString& text) {
        const KsmRect c(edges.at(0), Y, edges.at(1), Y + rowH);
        Box(c);
        R.DrawCutCellText(KsmRect(c.Left + inset, c.Top, c.Right - inset, c.Bottom), text, kAlignLeft, true,
                          kLeastNameSize);
    };
    for (qsizetype t = 0; t < Tables.Teams.size(); ++t) {
        const TDetailedTeam& team = Tables.Teams.at(t);
        // Y still stands at the top of the last row, so 13.5 mm leaves 10 mm below that row, 7 of
        // them for the heading.
        if (t > 0) Y += Ymm(13.5);
        // A table that would pass the bottom limit starts on a new page, as
        // the leg table does: below the result line, with room for its heading.
        if (Y + rowH * int(1 + team.Rows.size()) > Bottom) {
            NewDetailPage();
            DrawDetailHeadline(Ymm(1));
            // The heading fills the 7 mm above Y, so it begins 9 mm below the header and clears
            // the result line.
            Y = R.FHeaderBottom + Ymm(7) + Ymm(9);
        }
        R.SetCanvasFont(16, fsBold);
        R.DrawCutCellText(KsmRect(left + 10, Y - Ymm(7), left + 10 + X(71.2), Y), team.Heading, kAlignLeft, true,
                          kLeastHeadingSize);
        R.SetCanvasFont(8, fsBold);
        for (int c = 0; c < int(Tables.Columns.size()); ++c) cell(c, Tables.Columns.at(c).Label, kAlignCenter);
        for (const QStringList& row : team.Rows) {
            Y += rowH;
            // A row with fewer texts than columns ends early, without frames for the rest.
            for (int c = 0; c < int(Tables.Columns.size()) && c < int(row.size()); ++c) {
                if (c == 0) nameCell(row.at(c));
                else cell(c, row.at(c), Tables.Columns.at(c).Align);
            }
        }
    }
}

} // namespace

void TDartsReport::PrintDetailedMatch(int MatchId, const QVector<TStreamRec>& Legs, const QImage& /*Picture*/) {
    // The report needs one left and one right row at least; with less, or without a printer,
    // nothing is printed and no job is started.
    if (Legs.size() < 2 || !FPrinter) return;
    DetailedMatchPage(*this, MatchId, Legs).Print();
}
