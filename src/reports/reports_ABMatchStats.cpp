// The A and B match statistics of a county weekend: two landscape pages,
// each with two matches, each match as its two teams' tables side by side.

#include "reports/reports.h"

#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtAverages.h"
#include "reports/reports_BdoSheetPages.h"

#include <algorithm>

namespace {

// The type and match letters of a match by its first team entry: "M" or
// "W", then "A" or "B".
QString ABMatchLetters(const TKsmTeamData& FirstTeam) {
    return QString(FirstTeam.FPlayerType == 1 ? QLatin1Char('W') : QLatin1Char('M')) +
           QString(FirstTeam.FMatchNo == 1 ? QLatin1Char('B') : QLatin1Char('A'));
}

// The heading of a page: both matches with their teams and results.
QString ABMatchHeading(const TKsmCounties& First, const TKsmMatchlog& FirstLog, const TKsmCounties& Second,
                       const TKsmMatchlog& SecondLog) {
    auto half = [](const TKsmCounties& c, const TKsmMatchlog& log) {
        return QStringLiteral("%1: %2 v %3 %4-%5")
            .arg(ABMatchLetters(*c.FSide1), c.FSide1->FTeam.FName, c.FSide2->FTeam.FName)
            .arg(log.FLegSetL)
            .arg(log.FLegSetR);
    };
    return half(First, FirstLog) + QStringLiteral(" * ") + half(Second, SecondLog);
}

} // namespace

void TDartsReport::PrintABMatchStats(int MenA, int WomenA, const QString& Title, int WomenB, int MenB) {
    TKsmUtil::WaitCursor busy;
    SetCanvasFont(10, fsRegular);
    if (FPrinter) {
        FPrinter->setOrientation(kLandscape);
        FPrinter->refresh();
    }
    FOrientation = kLandscape;
    ReadPrintableArea();
    ReadPhysicalOffset();
    ReadPageSize();
    FJobTitle = Title;
    FPageNo = 1;

    TBdoUnits u;
    u.Engine = this;
    u.Scale = CurrentPaperScale();
    TKsmCounties counties[2];
    for (TKsmCounties& c : counties) {
        c.SetConnection(SharedDb());
        c.SetAverageFactor(AverageFactor());
    }
    TKsmMatchlog logs[2] = {TKsmMatchlog(SharedDb()), TKsmMatchlog(SharedDb())};
    const int pages[2][2] = {{MenA, WomenA}, {MenB, WomenB}};

    RunJob([&] {
        if (FCanvas) FCanvas->setBackgroundTransparent(true);
        for (int page = 0; page < 2; ++page) {
            for (int k = 0; k < 2; ++k) {
                const int id = pages[page][k];
                counties[k].LoadMatch(id);
                counties[k].SetMatchId(id);
                logs[k].Load(id, false);
            }
            int y = u.S(14) + u.S(4) - FOffsetY;
            FTitle = ABMatchHeading(counties[0], logs[0], counties[1], logs[1]);
            DrawSlimHeader();
            y += u.S(12);
            SetCanvasFont(u.Pt(9), fsRegular);
            y += u.S(10.4);
            const int x0 = MmToDotsX(10) - FOffsetX;
            for (int k = 0; k < 2; ++k) {
                TKsmCounties& c = counties[k];
                int last1 = 0, last2 = 0;
                const TTeamTableStyle style{1.9, false};
                const int right = DrawTeamStatsTable(*this, u, *c.FSide1, c.FMatchId, x0, y, style, last1);
                DrawTeamStatsTable(*this, u, *c.FSide2, c.FMatchId, right, y, style, last2);
                // The next match goes below the longer table.
                y = std::max(last1, last2) + 2 * u.S(10.4);
            }
            DrawPageFooter();
            ++FPageNo;
            if (page == 0) NewPage();
        }
    });
}
