#pragma once
// The pages of the BDO-style leg score sheet, written once against the
// report engine: TDartsReport::PrintBdoStyleSheet prints them and
// TKsmCanvas::DrawBdoStyleSheet previews them; where the preview differs
// (its units, colours, strip positions and footer) the page code branches
// on IsPreview(). Also the team statistics table that the sheet's totals
// page and the A and B match statistics share.

#include "data/objects/drtObjects_Counties.h"
#include "match/ScGridTypes.h"
#include "reports/KsmReportCanvas.h"
#include "reports/reports_BdoSheet.h"

#include <QString>
#include <QVector>

class KsmReportEngine;

// Millimetres and points on a face: the print face scales by its paper
// scale and converts with the printer's resolution; the preview converts
// with its own mm() and never scales.
struct TBdoUnits {
    const KsmReportEngine* Engine = nullptr;
    float Scale = 1.0f;
    int S(double Mm) const;    // vertical
    int SX(double Mm) const;   // horizontal
    double Pt(double Points) const;  // a font size on the face
};

// The columns and sizes of a team statistics table.
struct TTeamTableStyle {
    double PointsFactor = 2.2;  // width of POINTS in 5.5 mm steps
    bool TotalsRow = true;      // the TOTALS row under the players
};

// Draws one team's table with its heading in the rows above Y, the header
// row at Y and a row per player of Team (and the TOTALS row, after the
// entry's totals are summed from its players). MatchId
// counts the players' visits of 170-179 under Max177. Returns the right
// edge of the table; LastRowTop receives the top of its last row.
int DrawTeamStatsTable(KsmReportEngine& E, const TBdoUnits& U, TKsmTeamData& Team, int MatchId, int X0, int Y,
                       const TTeamTableStyle& Style, int& LastRowTop);

// The TONS text of a table row: "%d+%d" of tons + ton-plus + 180s + Extra
// and 180s + Extra (Extra the visits of 170-179 counted under Max177).
QString TeamTableTons(const TKsmPlayerStats& Stats, int Extra);

// The whole sheet of one fixture. Construct it (it loads the teams and the
// legs won) before the job begins, then call DrawPages inside it, on the
// first page.
class TBdoStyleSheet {
public:
    TBdoStyleSheet(KsmReportEngine& E, int MatchId, const QVector<TStreamRec>& Legs);
    ~TBdoStyleSheet();

    // The paper scale the print face takes before it turns the printer.
    void SetScale(float Scale) { m_units.Scale = Scale; }
    // Every page: the match blocks, page breaks, the totals page.
    void DrawPages();

    const TKsmCounties& Teams() const { return m_teams; }

private:
    struct Layout;
    void LayOut(Layout& l) const;
    int DrawBdoMatchBlock(const QVector<TBdoLeg>& Legs, int Y, int M);
    void DrawBdoPlayerCard(const KsmRect& Card, int M, const TKsmTeamData& Team, bool LeftCard,
                           const QVector<TBdoLeg>& Legs);
    void DrawCardAverage(const KsmRect& Card, int M, const TKsmPlayer& Player, bool LeftCard);
    void DrawRunningScore(const KsmRect& Card, int M, const TKsmTeamData& Team, bool LeftCard);
    void DrawBdoTotalsPage(int Y);
    void DrawBdoTeamTotals(TKsmTeamData& Team, int X0, int Y, int& Right);
    // A visit's font on the card: bold and colour by the face's rules.
    void ScoreFont(int Score);
    void Mark(int Cx, int Cy, double Points, int RightEdge = -1);

    KsmReportEngine& E;
    TBdoUnits m_units;
    int m_matchId = 0;
    QVector<TStreamRec> m_legs;
    TKsmCounties m_teams;
    TSetsWon m_won;
    bool m_max177 = false;
    int m_factor = 1;
    // The block geometry of the face (LayOut).
    int m_cardHeight = 0;
    int m_rowHeight = 0;
    int m_left = 0;
    int m_centre = 0;
    int m_cw = 0;
    int m_thick = 1;
    int m_thin = 1;
};
