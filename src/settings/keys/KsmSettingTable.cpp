/*
 * Gathers the addresses of the entries inside the setting constants into one list, topic header by
 * topic header, and hands the same list to every caller. The list is filled on the first call and
 * only read afterwards. It holds pointers, not copies, so a default or range changed in a topic
 * header shows here without an edit.
 */
#include "settings/keys/KsmSettingTable.h"

#include "settings/keys/ProgramSettings.h"
#include "settings/keys/MatchSettings.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/RegisterSettings.h"
#include "settings/keys/TournamentSettings.h"
#include "settings/keys/PrintSettings.h"

namespace ksm::setting {

const QList<const Entry*>& AllEntries() {
    // A function-local static is initialised once, even when several threads make the first call
    // together. The pointers stay valid because the constants are inline variables with static
    // storage: each is one object for the whole program, so its address is the same in every
    // source file that includes the header.
    static const QList<const Entry*> table = [] {
        // Nothing collects the constants by itself: a new one in a topic header is absent from the
        // table until its address is added under its group.
        QList<const Entry*> t = {
            // ProgramSettings
            &DatabaseFile.entry, &AutoplayDatabase.entry, &CheckedSchemas.entry, &Recovery.entry, &StartMaximized.entry,
            &RegisterOnDoubles.entry,
            // MatchSettings
            &Average3.entry, &ShowAverages.entry, &DartsOnDoubles.entry, &ShowMaximizedScoreSheet.entry,
            &RoboticSpeech.entry, &SoundOn.entry, &ThrowForBull.entry, &ShowOutshotTip.entry,
            &ShowStats.entry, &ShowTotalLegs.entry, &DunkSound.entry, &PerSetStats.entry, &Max177.entry,
            &TieBreakLegs.entry, &LastNames.entry, &TopPanelAtTop.entry, &ScorePrefix.entry,
            &RestPrefix.entry, &LegEndPrefix.entry, &SetEndPrefix.entry, &MatchEndPrefix.entry,
            &FloatBoard.entry, &FloatLeft.entry, &FloatHideDarts.entry, &FloatHideAverage.entry,
            &ScoreWindowWidth.entry, &ScoreWindowHeight.entry, &ScoreWindowState.entry, &ScorerWidth.entry,
            &ScorerHeight.entry, &BoardScrollSpeed.entry,
            // DisplaySettings
            &GridRows.entry, &ShowDivider.entry, &DividerColour.entry, &ScoresColour.entry,
            &ViewerScoresColour.entry, &ScoreColour.entry, &PointsLeftColour.entry, &TonColour.entry,
            &ShowTonColour.entry, &MaxColour.entry, &MaxValueFrom.entry, &AverageSize.entry,
            &LegsHeaderBack.entry, &LegsHeaderFont.entry, &LegsBack.entry, &LegsFont.entry,
            &StatsHeaderBack.entry, &StatsHeaderFont.entry, &StatsBack.entry, &StatsFont.entry,
            &AreaTop.entry, &AreaMiddle.entry, &AreaLeft.entry, &AreaRight.entry, &TurnBorder.entry,
            &Wallpaper.entry, &WallpaperMode.entry, &StatsPanels.entry,
            // RegisterSettings
            &DefaultTeam.entry, &Division.entry, &TeamKind.entry, &FilterByTeam.entry,
            &ImportFilterByTeam.entry, &RankingHost.entry,
            // TournamentSettings
            &DrawUpperCase.entry, &DrawOwnFont.entry, &DrawFontSize.entry, &DrawBoxWidth.entry,
            &DrawPictureLeft.entry, &DrawPictureTop.entry, &DrawPrintPicture.entry, &SinglesDisplay.entry,
            &PairsDisplay.entry, &RoundRobinSinglesStyle.entry, &RoundRobinPairsStyle.entry, &WdfGroups.entry,
            &WdfTeams.entry, &WdfPlayersPerTeam.entry, &WdfDraw.entry, &WdfAutoRefresh.entry,
            &ByesEvenly.entry, &ByesOnTop.entry, &WebPlayerBack.entry, &WebPlayerFont.entry,
            &WebResultBack.entry, &WebResultFont.entry, &WebBack.entry, &WebRefresh.entry, &WebCharset.entry,
            &WebNoGroups.entry,
            // PrintSettings
            &WhatToPrint.entry, &AutoWidth.entry, &MaxDarts.entry, &MaxLegs.entry, &LeftRight.entry,
            &PrintTwo.entry, &FourCardsPerPlayer.entry, &CardHeaderFont.entry, &CardHeaderFontSize.entry,
            &FooterPicture.entry,
        };
        // The menu colours are an array, so they are added by loop, after the PrintSettings group,
        // and a longer array needs no change here. The loop variable must stay a reference: with a
        // copy, the stored address would point into a temporary that is gone after each turn.
        for (const Colour& c : MenuColours) t.append(&c.entry);
        return t;
    }();
    return table;
}

} // namespace ksm::setting
