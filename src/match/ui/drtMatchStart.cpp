#include "match/ui/drtMatchStart.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/KmMessages.h"
#include "match/drtMatchStart.h"
#include "match/autoplaybig.h"
#include "match/ui/drtMain.h"
#include "settings/keys/MatchSettings.h"

#include <QPushButton>

namespace {

// A new window with the format of the set-up on both grids, the left grid
// starting until the starter question says otherwise.
TfrmMain* NewFormattedWindow(QMdiArea* area, const TSetupValues& format, bool replay = false) {
    auto* w = new TfrmMain(area);
    w->PrepareNewMatch(format, replay);
    return w;
}

// County types: both grids keep per-set statistics by the setting; county
// matches of men to girls show their games won beside the names.
void ShowCountySides(TfrmMain& w, const TSetupValues& setup) {
    const bool perSet = ksm::setting::PerSetStats.read();
    w.SetPerSetStats(perSet);
    if (setup.FGameType == gtCounty) {
        w.SetCountyTotalsVisible(ShowsCountyCounters(setup.FPlayerType, ksm::setting::ShowTotalLegs.read()));
    }
    w.LayoutLegsLabels(false);
}

// The set-up of a fixture's window: its start score, format and player type.
TSetupValues FixtureValues(const TFixtureStart& f, const TFixtureFormat& format) {
    TSetupValues values;
    values.FStartScore = f.startScore;
    values.FGameType = format.gameType;
    values.FMatchType = format.matchType;
    values.FBestOfLegs = f.bestOfLegs;
    values.FBestOfSets = f.bestOfSets;
    values.FPlayerType = f.playerType;
    return values;
}

// The starter question (answered or closed), the match log row and the
// format line; returns the new match id.
int LogAndFormat(TfrmMain& w, TFixtureStarter starter, bool rightIsDefault, int matchType, int playerType,
                 int gameType) {
    int side = starter == fsLeft ? msLeft : msRight;
    if (starter == fsAsk)
        side = StartingSideOf(AskYesNo(QStringLiteral("Left side"), QStringLiteral("Right side"),
                                       QStringLiteral("Who starts the match ?"), rightIsDefault));
    w.SetStartingSide(side);
    const int id = AddMatchLog(w.Match().MatchTitle, matchType, w.Match().Left().GameFormat(), CurrentDateTime(),
                               playerType, gameType);
    w.SetMatchId(id);
    w.ShowMatchTitle();
    w.ShowMatchFormat(MatchFormatText(w.Match().Left()));
    return id;
}

} // namespace

TfrmMain* StartX01Match(QMdiArea* area, const TKsmSetupGame& setup) {
    const bool replay = setup.FStartMode == TKsmSetupGame::StartPlayAgainst;
    TfrmMain* w = NewFormattedWindow(area, setup, replay);
    const bool lastNames = ksm::setting::LastNames.read() != 0;
    const TStartSides sides = LoadSetupSides(setup, lastNames);
    if (sides.loaded) w->TakeStartSides(sides, setup.FTitle);
    else if (!setup.FTitle.isEmpty()) w->Match().MatchTitle = setup.FTitle;
    if (setup.FMatchType == mtSingles && IsCountyType(static_cast<TGameType>(setup.FGameType)))
        ShowCountySides(*w, setup);
    if (setup.FMatchType == mtSingles &&
        OffersTieBreak(setup.FGameType, setup.FBestOfLegs, ksm::setting::TieBreakLegs.read())) {
        w->OfferTieBreak();
    }
    w->ShowMatchTitle();
    w->Match().ThrowingSide = msLeft;
    w->LayoutPlayerLabels();

    LogAndFormat(*w, fsAsk, RightSideIsDefault(setup.FGameType), setup.FMatchType, setup.FPlayerType,
                 setup.FGameType);
    ksm::SendMessage(MainWindowHandle, KM_UNDOAVAILABLE, 0, w->Match().UndoAvailable() ? 1 : 0);
    if (!w->isVisible()) w->show();
    if (setup.FAutoplayTemplateId != 0)
        ksm::SendMessage(w->handle(), KM_USETEMPLATE, setup.FAutoplayTemplateId, setup.FAutoplayIndex);
    if (replay) PrepareReplay(*w, setup);
    // After every start, whatever its mode.
    w->ShowFloatIfEnabled();
    return w;
}

int StartTournamentMatch(QMdiArea* area, const TFixtureStart& f, TfrmMain** window) {
    const TFixtureFormat format = FixtureFormat(f.kind, f.bestOfLegs, f.bestOfSets);
    TfrmMain* w = NewFormattedWindow(area, FixtureValues(f, format));
    const TStartSides sides = LoadFixtureSides(f.side1Id, f.side2Id, format.matchType);
    w->TakeStartSides(sides, QString());
    w->ShowMatchTitle();
    w->Match().ThrowingSide = msLeft;
    w->LayoutPlayerLabels();
    const int id = LogAndFormat(*w, FixtureStarter(f.whoStarts), false, format.matchType, f.playerType,
                                format.gameType);
    // A fixture's sides are not marked as leg openers.
    w->ClearLegOpenerMarks();
    if (!w->isVisible()) w->show();
    if (window) *window = w;
    return id;
}

int StartKnockoutMatch(QMdiArea* area, const TFixtureStart& f, TfrmMain** window) {
    // A draw's rounds of an even leg count are still leg matches: the round
    // is won by the first side to reach the winning number.
    TFixtureFormat format = FixtureFormat(f.kind, f.bestOfLegs, f.bestOfSets);
    format.gameType = f.bestOfSets > 0 ? gtSetMatch : gtLegMatch;
    TfrmMain* w = NewFormattedWindow(area, FixtureValues(f, format));
    if (format.gameType == gtLegMatch && ksm::setting::TieBreakLegs.read()) w->OfferTieBreak();
    const TStartSides sides = LoadFixtureSides(f.side1Id, f.side2Id, format.matchType);
    w->TakeStartSides(sides, QString());
    if (format.matchType == mtTeam && sides.playOrder) {
        // Each side is named by the last name of its player who throws first.
        const int numbers[2] = {sides.playOrder->FPlayer1No, sides.playOrder->FPlayer2No};
        for (int i = 0; i < 2; ++i) {
            const TKsmTeamData* team = sides.team[static_cast<size_t>(i)].get();
            if (team && numbers[i] >= 1 && numbers[i] <= team->FCount)
                (i == 0 ? w->Match().LeftFullName : w->Match().RightFullName) =
                    team->GetPlayer(numbers[i] - 1)->FLastName;
        }
    }
    w->ShowMatchTitle();
    w->Match().ThrowingSide = msLeft;
    w->LayoutPlayerLabels();
    const int id = LogAndFormat(*w, fsAsk, false, format.matchType, f.playerType, format.gameType);
    w->SetPlayedForDraw(f.drawTournamentId, f.drawTitle);
    if (!w->isVisible()) w->show();
    if (window) *window = w;
    return id;
}
