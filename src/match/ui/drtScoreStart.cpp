/*
 * Turns a match set-up into an open score window. StartScoreMatch controls the order: it formats
 * both grids, fills the sides for singles, asks who starts, logs the match and then starts a
 * computer opponent if one was chosen. The log comes after the starter question, and its id is put
 * on both grids so that they belong to one match. The other routines do single steps and report a
 * missing player as id 0 rather than by failing.
 */
#include "match/ui/drtScoreStart.h"

#include "controls/cmpKsmLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/KmMessages.h"
#include "match/drtMatchStart.h"
#include "match/autoplaybig.h"
#include "match/ui/drtMatchStart.h"
#include "match/ui/drtScore.h"
#include "settings/keys/MatchSettings.h"

#include <QPushButton>

namespace {
// Numbers not listed, 0 among them, are taken as singles instead of being refused.
TMatchType GridMatchType(int setupMatchType) {
    switch (setupMatchType) {
    case 1:
    case 3: return mtDoubles;
    case 2: return mtTeam;
    default: return mtSingles;
    }
}
} // namespace

void ApplySetupToGrids(const TKsmSetupGame& setup, TfrmScore& w, bool playAgainst) {
    // ReplayInUse reads this Tag after each visit against the computer, so 1 keeps the replay
    // opponent throwing instead of the list one.
    if (playAgainst) w.apAutoplayBig->Tag = 1;
    w.ResetMatch();
    const auto type = static_cast<TGameType>(setup.FGameType);
    for (TScoreGrid* g : {w.sc1, w.sc2}) {
        g->SetGameFormat(setup.FStartScore);
        g->GameType = type;
        g->MatchType = GridMatchType(setup.FMatchType);
        g->TieBreak = false;
        g->SetActive = IsSetPlayType(type);
        g->BestOfLegs = setup.FBestOfLegs;
        g->BestOfSets = setup.FBestOfSets;
        g->PlayerType = static_cast<TPlayerType>(setup.FPlayerType);
    }
    w.sc1->StartedMatch = true;
    w.sc2->StartedMatch = false;
}

void SetPlayerLabel(TKsmLabel& label, TScoreGridRules& grid, int playerId, QString& soundName, QString& lastName,
                    bool lastNameOnly) {
    TKsmPlayer p;
    p.SetConnection(SharedDb());
    const bool loaded = p.LoadById(playerId, 0, true);
    const QString first = loaded ? p.FFirstName : QString();
    const QString last = loaded ? p.FLastName : QString();
    // Anna Berg becomes "A.BERG", or "BERG" with lastNameOnly. A failed load gives "." or, with
    // lastNameOnly, an empty caption.
    const QString caption =
        lastNameOnly ? last.toUpper() : (first.left(1) + QLatin1Char('.') + last).toUpper();
    const int id = loaded ? p.FId : 0;
    label.SetCaption(caption);
    label.setProperty("Tag", id);
    grid.PlayerCountry = loaded ? p.FTeam.FName : QString();
    grid.TeamId = loaded ? p.FTeam.FId : 0;
    grid.SetPlayerName(caption);
    grid.PlayerId = id;
    lastName = last;
    // Written only when there is a sound file; otherwise the caller's value stays, whereas
    // lastName is overwritten on each call.
    if (loaded && !p.FSoundFile.isEmpty()) soundName = p.FSoundFile;
}

// The pointer is not null even if the entry brought no players, so callers check FCount before
// asking for one.
std::shared_ptr<TKsmTeamData> LoadCountyEntry(int entryId) {
    auto entry = std::make_shared<TKsmTeamData>();
    entry->SetConnection(SharedDb());
    entry->Load(entryId, ttCountyTeam, true);
    return entry;
}

TfrmScore* StartScoreMatch(QMdiArea* area, const TKsmSetupGame& setup) {
    const bool replay = setup.FStartMode == TKsmSetupGame::StartPlayAgainst;
    // Tested before the window is created, so a refused start mode leaves nothing behind.
    if (setup.FStartMode != TKsmSetupGame::StartMatch && !replay) return nullptr;
    auto* w = new TfrmScore(area);
    const QString format = DescribeSetup(setup, true).toUpper();
    w->labFormat->SetCaption(format);
    ApplySetupToGrids(setup, *w, replay);
    const auto type = static_cast<TGameType>(setup.FGameType);
    w->ShowLegsOrSets(IsSetPlayType(type));

    KsmMatchController& m = w->Match();
    QString title = setup.FTitle;
    // Other match types load no players here and keep the set-up's title, even an empty one.
    if (setup.FMatchType == mtSingles) {
        if (type == gtLegMatch || type == gtSetMatch || type == gtPremier) {
            SetPlayerLabel(*w->txtPlayer1, *w->sc1, setup.FSide1Id, m.LeftSoundName, m.LeftFullName, false);
            SetPlayerLabel(*w->txtPlayer2, *w->sc2, setup.FSide2Id, m.RightSoundName, m.RightFullName, false);
            // Needs both SetPlayerLabel calls first, because it reads the captions back from the
            // grids, giving for example "A.BERG v C.DAHL".
            if (title.isEmpty()) title = QStringLiteral("%1 v %2").arg(w->sc1->PlayerName(), w->sc2->PlayerName());
            if (OffersTieBreak(setup.FGameType, setup.FBestOfLegs,
                               ksm::setting::TieBreakLegs.read())) {
                // Unchecked to agree with the TieBreak = false that ApplySetupToGrids gave both
                // grids.
                w->cmdTieOn->setText(QStringLiteral("Tie-break: Off"));
                w->cmdTieOn->setChecked(false);
                w->cmdTieOn->show();
            }
        } else if (type == gtCounty) {
            w->SetTeamEntry(LoadCountyEntry(setup.FSide1Id), 2);
            w->SetTeamEntry(LoadCountyEntry(setup.FSide2Id), 3);
            // The entry's first player opens the match; CountyPlayerChange puts later ones on the
            // grids. An empty entry gives id 0.
            const auto firstOf = [](const std::shared_ptr<TKsmTeamData>& t) {
                const TKsmPlayer* p = t && t->FCount > 0 ? t->GetPlayer(0) : nullptr;
                return p ? p->FId : 0;
            };
            SetPlayerLabel(*w->txtPlayer1, *w->sc1, firstOf(m.LeftCountyTeam), m.LeftSoundName, m.LeftFullName,
                           false);
            SetPlayerLabel(*w->txtPlayer2, *w->sc2, firstOf(m.RightCountyTeam), m.RightSoundName,
                           m.RightFullName, false);
            if (title.isEmpty())
                title = QStringLiteral("%1 v %2").arg(m.LeftCountyTeam->FTeam.FDisplayName,
                                                      m.RightCountyTeam->FTeam.FDisplayName);
            const bool games = ShowsCountyCounters(
                setup.FPlayerType, ksm::setting::ShowTotalLegs.read());
            w->ShowCountyGames(games);
            if (games) ksm::SendMessage(w->handle(), KM_COUNTYCOUNTERS, 0, 0);
            // CountyPlayerChange and ShowLegsWonAgainstThrow read this from the left grid to
            // decide whether figures restart with each set's players.
            w->sc1->PerSetStats = w->sc2->PerSetStats = ksm::setting::PerSetStats.read();
        }
    }
    m.MatchTitle = title;
    w->setWindowTitle(title);

    const int answer = AskYesNo(QStringLiteral("Left side"), QStringLiteral("Right side"),
                                QStringLiteral("Who starts the match ?"), RightSideIsDefault(setup.FGameType));
    w->sc1->StartedMatch = StartingSideOf(answer) == msLeft;
    w->ApplyStartingSide();

    const int id = AddMatchLog(title, setup.FMatchType, w->sc1->GameFormat(), CurrentDateTime(), setup.FPlayerType,
                               setup.FGameType);
    // Restore points are written only while the left grid's MatchId is above 0.
    w->sc1->MatchId = w->sc2->MatchId = id;
    w->sc1->UpdateLabels();
    w->sc2->UpdateLabels();
    w->labFormat->SetCaption(format);
    // The template opponent once the starting side is known, so that it
    // throws at once when the right side starts.
    if (setup.FAutoplayTemplateId != 0)
        ksm::SendMessage(w->handle(), KM_USETEMPLATE, setup.FAutoplayTemplateId, setup.FAutoplayIndex);
    // The load runs only for a replay start. If it returns false, no message is sent and the
    // window still opens.
    if (replay && LoadReplayOpponent(*w->apAutoplay, *w->apAutoplayBig, w->sc2, setup, m.LeftFullName,
                                     m.RightFullName))
        ksm::SendMessage(w->handle(), KM_STARTREPLAY, 0, 0);
    w->show();
    return w;
}
