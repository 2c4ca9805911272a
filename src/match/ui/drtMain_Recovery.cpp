// Crash recovery of the X01 window: the snapshot written after every visit,
// correction and undo, and a fresh window rebuilt from it.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSavedLegs.h"
#include "match/KsmLegEndRecord.h"
#include "match/drtMatchStart.h"
#include "match/drtRules.h"
#include "match/ui/drtMatchStart.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/MatchSettings.h"

#include <QHash>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int kDartsHistoryLength = 40;

// One stored leg: the winner's and the loser's rows, the winner's side, the
// checkout and the row it was entered in.
struct StoredLeg {
    const TBackupRec* won = nullptr;
    const TBackupRec* lost = nullptr;
    int side = msLeft;
    int checkout = 0;
    int checkoutRow = 0;
};

// The legs the match's stored rows show won, by leg number; a leg whose two
// rows are not both there, or show no winner, is left out.
QMap<int, StoredLeg> StoredLegs(const QList<TBackupRec>& rows) {
    QMap<int, std::array<const TBackupRec*, 2>> sides;
    for (const TBackupRec& r : rows) sides[r.FLegNum][r.FScoreside == ssRight ? 1 : 0] = &r;
    QMap<int, StoredLeg> legs;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
        const std::array<const TBackupRec*, 2>& s = it.value();
        if (!s[0] || !s[1]) continue;
        const int w = s[0]->FPointsLeft == 0 ? 0 : (s[1]->FPointsLeft == 0 ? 1 : -1);
        if (w < 0) continue;
        TScoreGridRules scratch;
        TUndo cells;
        scratch.RestoreFromBackup(*s[w]);
        scratch.SaveUndo(cells);
        if (cells.Cells.Count < 1) continue;
        StoredLeg leg;
        leg.won = s[w];
        leg.lost = s[1 - w];
        leg.side = w == 0 ? msLeft : msRight;
        leg.checkout = cells.Cells.Score.last();
        leg.checkoutRow = cells.Cells.Count - 1;
        legs.insert(it.key(), leg);
    }
    return legs;
}

// The play order a team or six-nations leg was played in, as the live
// window held it at that leg's end: a team match's deciding leg has none, a
// six-nations leg beyond the fixed legs kept the order of the last of them.
std::pair<int, int> StoredLegOrder(const TScoreGridRules& g, int legNum) {
    if (g.GameType != gtTeam && g.GameType != gtSixNations) return {0, 0};
    if (g.GameType == gtTeam && legNum >= g.BestOfLegs) return {0, 0};
    TKsmTeamOrder order(SharedDb());
    if (g.GameType == gtTeam)
        order.LoadPlayOrder(legNum, g.PlayerType, TKsmTeamOrder::TeamOfFourOrder);
    else
        order.LoadPlayOrder(std::min(legNum, TScoreGridRules::SixNationsFixedLegs(g.PlayerType)), g.PlayerType,
                            TKsmTeamOrder::SixNationsOrder);
    return {order.FPlayer1No, order.FPlayer2No};
}

// What a stored leg credited, as the live leg end and its checkout visit
// credited it: the controller's own choice of players, made on grids as the
// leg's stored rows show them at its end (the players and entries of that
// leg), with the match's pair players, team players and deciding-leg
// players. The leg figures first, then the checkout visit.
QVector<TStatsCredit> StoredLegCredits(const KsmMatchController& match, int legNum, const StoredLeg& leg) {
    TScoreGridRules left, right;
    (leg.side == msLeft ? left : right).RestoreFromBackup(*leg.won);
    (leg.side == msLeft ? right : left).RestoreFromBackup(*leg.lost);
    // The stored legs keep no pair players: a side's pair is the match's.
    for (TScoreGridRules* g : {&left, &right}) {
        const TScoreGridRules& now = g == &left ? match.Left() : match.Right();
        g->PairPlayer1 = now.PairPlayer1;
        g->PairPlayer2 = now.PairPlayer2;
    }
    KsmMatchController atEnd(left, right);
    atEnd.TeamPlayer = match.TeamPlayer;
    atEnd.DecidingLegPlayers = match.DecidingLegPlayers;
    const std::pair<int, int> order = StoredLegOrder(match.Left(), legNum);
    QVector<TStatsCredit> credits =
        atEnd.LegStats(leg.side, leg.checkoutRow, legNum, order, leg.won->FDartsUsed, leg.checkout);
    TStatsCredit visit;
    visit.Side = leg.side == msLeft ? ssLeft : ssRight;
    visit.PlayerId = atEnd.CheckoutPlayer(leg.side, order);
    visit.Score = leg.checkout;
    visit.Deror = 3;
    credits << visit;
    return credits;
}

// The undo entries of the checkout that ended the match, which a resumed
// window never saw, rebuilt from the match's stored legs so that undo reopens
// the match as it reopens it live: the winner's grid before the checkout, the
// loser's before the leg end (the legs and sets won, best leg and checkout as
// the legs before left them), and what the leg end and the checkout visit
// credited, to the players the live leg end chose (the controller's own
// choice, from the leg's checkout row and play order). Each best shot comes
// back as the legs before left it. False, and nothing seeded, when the
// stored legs do not show a won last leg.
bool SeedMatchEndUndo(KsmMatchController& match, const QList<TBackupRec>& rows) {
    const int legNum = match.Left().LegNum;
    const QMap<int, StoredLeg> legs = StoredLegs(rows);
    if (legNum < 1 || !legs.contains(legNum)) return false;
    if (legNum > 1 && !legs.contains(legNum - 1)) return false;
    const StoredLeg last = legs.value(legNum);
    const int w = last.side;
    const TBackupRec none;
    const TBackupRec& won = *last.won;
    const TBackupRec& lost = *last.lost;
    const StoredLeg before = legs.value(legNum - 1);
    const TBackupRec& wonBefore = legNum == 1 ? none : w == before.side ? *before.won : *before.lost;
    const TBackupRec& lostBefore = legNum == 1 ? none : w == before.side ? *before.lost : *before.won;
    const int checkout = last.checkout;

    TScoreGridRules scratch;
    TUndo winner;
    scratch.RestoreFromBackup(won);
    scratch.SaveUndo(winner);
    winner.Cells.Score.removeLast();
    winner.Cells.Left.removeLast();
    --winner.Cells.Count;
    const int checkoutDarts = won.FDartsUsed - 3 * winner.Cells.Count;
    winner.CurrentPos = winner.Cells.Count;
    winner.PointsLeft = checkout;
    winner.TotalInLeg -= checkout;
    winner.TotalPoints -= checkout;
    winner.DartsUsed -= checkoutDarts;
    winner.TotalDarts -= checkoutDarts;
    switch (VisitClassOf(checkout, scratch.TonValue, scratch.TonPlusValue, scratch.MaximumValue)) {
    case vcTon: --winner.Tons; break;
    case vcTonPlus: --winner.TonPlus; break;
    case vcMaximum: --winner.Maximums; break;
    case vcNone: break;
    }
    winner.LegNum = legNum - 1;
    winner.LegsWon = wonBefore.FLegsWon;
    winner.SetsWon = wonBefore.FSetsWon;
    winner.BestLeg = wonBefore.FBestLeg;
    winner.HighestOutshot = wonBefore.FHighestOutshot;
    winner.MatchOver = winner.SetOver = false;
    winner.MyTurnToThrow = false;
    const TScoreGridRules& winnerGrid = match.Grid(w);
    const TScoreGridRules& loserGrid = match.Grid(w == msLeft ? msRight : msLeft);
    winner.ScoresEntered = std::max(0, winnerGrid.ScoresEntered - 1);

    TUndo loser;
    scratch.RestoreFromBackup(lost);
    scratch.SaveUndo(loser);
    loser.LegNum = legNum - 1;
    loser.LegsWon = lostBefore.FLegsWon;
    loser.SetsWon = lostBefore.FSetsWon;
    loser.MatchOver = loser.SetOver = false;
    loser.MyTurnToThrow = true;
    loser.ScoresEntered = loserGrid.ScoresEntered;

    // The best shot each player held before the last leg: the best of the
    // checkouts the legs before credited to him.
    QHash<int, int> bestBefore;
    for (auto it = legs.cbegin(); it != legs.cend() && it.key() < legNum; ++it)
        for (const TStatsCredit& c : StoredLegCredits(match, it.key(), it.value()))
            if (c.BestShot > 0) bestBefore[c.PlayerId] = std::max(bestBefore.value(c.PlayerId), c.BestShot);
    QVector<TStatsCredit> credits = StoredLegCredits(match, legNum, last);
    for (TStatsCredit& c : credits)
        if (c.BestShot > 0) c.BestBefore = bestBefore.value(c.PlayerId);

    // Pushed as the live window pushed them: the winner's visit with its
    // side marker, the loser's snapshot at the leg end; the credits then go
    // to each side's top entry, as the live leg end hands its own over.
    (w == msLeft ? match.LeftUndoStack : match.RightUndoStack).append(winner);
    (w == msLeft ? match.RightUndoStack : match.LeftUndoStack).append(loser);
    match.SideStack.append(w == msRight);
    match.LastSide = w;
    match.KeepLegCredits(credits);
    if (match.OnUndoAvailable) match.OnUndoAvailable(match.UndoAvailable());
    return true;
}

} // namespace

TRestorePoint TfrmMain::CurrentRestorePoint() const {
    TRestorePoint p;
    TScoreGridRules::SaveToBackup(*strScore1, p.Left);
    TScoreGridRules::SaveToBackup(*strScore2, p.Right);
    p.Title = m_match->MatchTitle;
    p.MatchDate = CurrentDateTime();
    // The window's own player type: another match start changes the
    // program-wide one while this window plays on.
    p.PlayerType = static_cast<int>(strScore1->PlayerType);
    p.LeftThrowsNext = ArrowTag(msLeft) == 1;
    p.ScoresEnteredL = strScore1->ScoresEntered;
    p.ScoresEnteredR = strScore2->ScoresEntered;
    // Also while the throws-on-double box pauses the computer.
    p.AutoplayTemplate = m_autoplayTemplateId;
    return p;
}

void TfrmMain::SaveRestorePoint() {
    if (strScore1->MatchId <= 0) return;  // not a logged match
    GuardCommand([&] {
        WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    });
}

void TfrmMain::ArrowsFromState(bool setPlay) {
    const bool leftStarted = strScore1->StartedMatch;
    const int legNo = setPlay ? strScore1->LegsWon + strScore2->LegsWon + 1 : strScore1->LegNum + 1;
    const int setNo = setPlay ? strScore1->SetsWon + strScore2->SetsWon + 1 : 0;
    const bool leftNext =
        LeftThrowsNext(legNo, setNo, strScore1->CurrentPos, strScore2->CurrentPos, leftStarted);
    const bool leftOpened = LeftThrowsNext(legNo, setNo, 0, 0, leftStarted);
    m_match->SetThrowingSide(leftNext ? msLeft : msRight);
    SetTurn(m_match->ThrowingSide, false);
    labPlayerL->SetMarker(leftOpened);
    labPlayerR->SetMarker(!leftOpened);
}

void TfrmMain::RestoreCountySides(int matchId) {
    const bool perSet = ksm::setting::PerSetStats.read();
    SetPerSetStats(perSet);
    // The snapshot the checkout that ended a set wrote still holds that
    // set's figures: the live window clears them right after it, before the
    // next set's first dart. A set nobody has thrown at starts from none.
    if (perSet && m_match->SetNotBegun()) {
        for (TScoreGrid* g : {strScore1, strScore2}) {
            g->ResetSetStats();
            g->UpdateLabels();
        }
    }
    // The players of the set under way, the county totals and each county
    // team's legs won against the throw over the whole match. After the
    // last set no players come in: a match that was over shows the last
    // set's players, as the live window kept them.
    const int played = strScore1->SetsWon + strScore2->SetsWon;
    const int last = strScore1->BestOfSets - 1;
    NextCountyPlayers(last >= 0 && played > last ? last : played);
    m_match->RememberSetStart();
    if (!txtScoreL->isHidden()) ShowCountyCounters();
    GuardCommand([&] {
        for (bool left : {true, false}) {
            const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftCountyTeam : m_match->RightCountyTeam;
            const int playerId = (left ? strScore1 : strScore2)->PlayerId;
            const int won = team ? SideLegsWonAgainstThrow(matchId, playerId, team.get(), perSet) : 0;
            (left ? txtLwatL : txtLwatR)->SetCaption(QString::number(won));
        }
    });
}

void TfrmMain::ReloadSinglesStats(int matchId) {
    // The statistics rows are credited with every visit, so they hold the
    // match's counts whatever the snapshot was written by.
    GuardCommand([&] {
        for (TScoreGrid* g : {strScore1, strScore2}) {
            TKsmPlayer player;
            player.SetConnection(SharedDb());
            player.LoadMatchStats(g->PlayerId, matchId);
            g->Tons = player.FStats.FTons;
            g->TonPlus = player.FStats.FTonPlus;
            g->Maximums = player.FStats.FMaxs;
            g->UpdateLabels();
        }
    });
}

void TfrmMain::RestoreMatch(int matchId) {
    txtScoreL->hide();
    txtScoreR->hide();
    // The snapshot fills what the table holds; the rest keeps this window's own.
    TRestorePoint p;
    TScoreGridRules::SaveToBackup(*strScore1, p.Left);
    TScoreGridRules::SaveToBackup(*strScore2, p.Right);
    bool found = false;
    GuardCommand([&] {
        found = ReadRestorePoint(SharedDb(), matchId, p);
    });
    if (found) {
        const TBackupRec& L = p.Left;
        const TGameType gameType = L.FGameType;
        const TMatchType matchType = L.FMatchType;

        // The sides as the register holds them now (missing rows leave empty names).
        TSetupValues setup;
        setup.FGameType = gameType;
        setup.FMatchType = matchType;
        setup.FPlayerType = p.PlayerType;
        setup.FBestOfLegs = L.FBestOfLegs;
        setup.FBestOfSets = L.FBestOfSets;
        setup.FStartScore = L.FLegStartPoints;
        // County-type singles load their county entries; the grids' player
        // ids are then the players of the set under way.
        const bool countySingles = matchType == mtSingles && IsCountyType(gameType);
        setup.FSide1Id = countySingles ? L.FTeamId : L.FPlayerId;
        setup.FSide2Id = countySingles ? p.Right.FTeamId : p.Right.FPlayerId;
        const bool lastNames = ksm::setting::LastNames.read() != 0;
        const TStartSides sides = LoadSetupSides(setup, lastNames, L.FLegNum + 1);
        if (sides.loaded) TakeStartSides(sides, p.Title);

        for (TBackupRec* r : {&p.Left, &p.Right}) {
            TScoreGrid* grid = r == &p.Left ? strScore1 : strScore2;
            r->FPlayerName = grid->PlayerName();
            r->FCountry = grid->PlayerCountry;
            r->FGameFormat = r->FLegStartPoints;
        }
        // County matches of the four main categories are always played in sets.
        const bool countySets = gameType == gtCounty && p.PlayerType <= ptGirls;
        if (countySets) p.Left.FIsSetActive = p.Right.FIsSetActive = true;
        strScore1->RestoreFromBackup(p.Left);
        strScore2->RestoreFromBackup(p.Right);
        strScore1->SetGameFormat(p.Left.FLegStartPoints);
        strScore2->SetGameFormat(p.Right.FLegStartPoints);
        strScore1->PointsLeft = p.Left.FPointsLeft;
        strScore2->PointsLeft = p.Right.FPointsLeft;
        // The count of visits goes on from the snapshot's (an undo steps it back).
        strScore1->ScoresEntered = p.ScoresEnteredL;
        strScore2->ScoresEntered = p.ScoresEnteredR;
        // The snapshot holds the legs and sets won, not whether they decided
        // the match: a match that was over is over again, and takes no visit.
        for (TScoreGrid* g : {strScore1, strScore2}) g->RecheckMatchOver();
        if (countySets) {
            const bool show = ShowsCountyCounters(
                p.PlayerType, ksm::setting::ShowTotalLegs.read());
            txtScoreL->setVisible(show);
            txtScoreR->setVisible(show);
        }
        for (TScoreGrid* g : {strScore1, strScore2}) {
            g->UpdateLabels();
        }
        if (countySingles)
            RestoreCountySides(matchId);
        else if (matchType == mtSingles && (gameType == gtLegMatch || gameType == gtSetMatch || gameType == gtPremier))
            ReloadSinglesStats(matchId);
        // Each side's legs won against the throw, as every leg end of the
        // live window shows them (team entries too); county sides count
        // their county team's above.
        if (!IsCountyType(gameType)) ShowLegsWonAgainstThrow(matchId, L.FPlayerId, p.Right.FPlayerId);

        m_match->MatchTitle = p.Title;
        ShowMatchTitle();
        const bool setPlay = IsSetPlayType(gameType);
        ArrowsFromState(setPlay && gameType != gtTeam && gameType != gtSixNations);
        if (setPlay) ShowSetsLabels(true, IsCountyType(gameType));
        if (matchType == mtTeam)
            LoadTeamLegPlayers(gameType == gtSixNations ? TKsmTeamOrder::SixNationsOrder
                                                        : TKsmTeamOrder::TeamOfFourOrder);
        const bool namedCaption = matchType == mtDoubles || gameType == gtLegMatch || gameType == gtPremier ||
                                  gameType == gtSetMatch;
        if (namedCaption && matchType != mtTeam) {
            // Pairs by their shortened names, singles by their players.
            const QString left = matchType == mtDoubles ? labPlayerL->Header() : strScore1->PlayerName();
            const QString right = matchType == mtDoubles ? labPlayerR->Header() : strScore2->PlayerName();
            setWindowTitle(QStringLiteral("%1 v %2").arg(left, right));
        }
        ShowMatchFormat(MatchFormatText(*strScore1));
        ShowTieBreakState();
        if (m_match->MatchOver()) {
            GuardCommand([&] {
                SeedMatchEndUndo(*m_match, SavedLegsOfMatch(SharedDb(), matchId));
            });
            // Once the window is up, it ends the match as the live window ended it.
            QTimer::singleShot(0, this, [this] { MatchEnd(); });
        } else if (strScore1->TieBreakQuestionDue()) {
            // Killed while "Enable tie-break ?" was up: the checkout is
            // stored, the answer is not. Asked again once the window is up.
            QTimer::singleShot(0, this, [this] { m_match->AskDueTieBreak(); });
        }
        // The computer opponent the match was played against throws again,
        // once the window is up, as after a start with its template chosen.
        if (!m_match->MatchOver() && p.AutoplayTemplate > 0) {
            const int templateId = p.AutoplayTemplate;
            QTimer::singleShot(0, this, [this, templateId] { ResumeTemplateOpponent(templateId); });
        }
    }
    // The darts of the newest checkouts, oldest first.
    GuardCommand([&] {
        QStringList darts;
        for (int d : NewestCheckoutDarts(SharedDb(), matchId, kDartsHistoryLength)) darts << QString::number(d);
        stPanels[4]->setText(darts.join(QLatin1Char(',')));
    });
}
