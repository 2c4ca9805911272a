// Playing the knock-out draw of the "Draw" page: the menu of a box,
// starting its match in a scoring window, results typed in or arriving
// after each leg, the pool and the random draw, clearing and reloading the
// draw, group numbers, scrolling, searching, and the boards, times and
// sessions other windows send.

#include "tournament/knockout/ui/drtDraw_Knockout.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/ui/drtMatchStart.h"
#include "platform/KsmPrompter.h"
#include "records/ui/drtShow.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/knockout/ui/drtTime.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/lists/DrawPrint_Rules.h"
#include "tournament/wdf/store/WdfPoints_DbStore.h"

#include <QComboBox>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// What a refused change of the draw did not save, before the database's reason.
const QString kResultNotSaved = QStringLiteral("The result was not saved; nothing was changed.");
const QString kPointsNotSaved = QStringLiteral("The ranking points were not saved; nothing was changed.");
const QString kNotMoved = QStringLiteral("The player was not moved on; nothing was saved.");
const QString kNotPlaced = QStringLiteral("The player was not placed; nothing was saved.");
const QString kNotStarted = QStringLiteral("The match was not started; nothing was changed.");
const QString kNotAssigned = QStringLiteral("The match was not assigned to the box; nothing was saved.");

} // namespace

// ---- the menu of a box ----------------------------------------------------------------------

void TKnockoutDrawPage::drSheetClickedPlayer(TDrawLabel& box, int playerId) {
    const bool upper = playerId == box.PlayerId1;
    const QString name = upper ? box.Player1() : box.Player2();
    const int answer =
        drSheet->MatchMenu(drSheet->Bracket().Matchtype, box.Player1() + QStringLiteral(" v ") + box.Player2(), name);
    const int index = box.Index;
    GuardCommand([&] {
        switch (answer) {
        case 0:
            RemoveFromMainBox(index, upper);
            break;
        case 1:
            MoveOnFromMainBox(index, playerId);
            break;
        case 2: {
            if (!MayStartMatch(box, index)) return;
            const int p1 = box.PlayerId1, p2 = box.PlayerId2;
            StartMatch(index, p1, p2, box.BestOfLegs, box.BestOfSets, drSheet->Bracket().Playertype, drSheet->Bracket().Matchtype);
            break;
        }
        case 3:
            OpenMatchViewer(Area(), 0, QString::number(box.MatchId));
            break;
        case 6: ShowInfo(GameFormatText(box.BestOfSets, box.BestOfLegs)); break;
        case 7:
            // The team match sheets of a team-of-four match, else the assignment card.
            if (drSheet->Bracket().Matchtype == 4) {
                if (OnTeamSheets)
                    OnTeamSheets(drSheet->Title(), TeamSheetBoardText(box.Board(), box.Time()), box.PlayerId1,
                                 box.PlayerId2);
            } else if (drSheet->Bracket().Matchtype == 5) {
                ShowInfo(QStringLiteral("Sorry, no support for triples matches yet !"));
            } else if (OnMatchCards) {
                OnMatchCards(box);
            }
            break;
        default: break;  // 5: Cancel
        }
    });
}

void TKnockoutDrawPage::RemoveFromMainBox(int index, bool upper) {
    const QString notRemoved = QStringLiteral("The player was not removed; nothing was saved.");
    // Planned on the draw as stored; the question names what it takes.
    TDrawPlayOwner::TRemovePlan plan;
    if (!StoreResultWhole(notRemoved, [&] { plan = m_play->PlanRemove(index, upper); })) return;
    if (!plan.Removes) return;
    if (plan.Ask) {
        // The box's own match, when one is being scored, goes with its result.
        std::vector<TClearedMatch> changed = plan.Change.Cleared;
        changed.insert(changed.begin(), TClearedMatch{index, upper, plan.EntryId, 0, plan.Text1, plan.Text2,
                                                      plan.Legs1, plan.Legs2, plan.MatchId, {}});
        if (AskYesNo(QStringLiteral("Remove"), QStringLiteral("Cancel"),
                     WithScoredMatches(plan.Question, ScoredNow(changed), drSheet->DrawType()))
            != mrYes)
            return;
    }
    StoreResultWhole(notRemoved, [&] { m_play->Remove(plan); });
}

TKnockoutDrawPage::TMoveDone TKnockoutDrawPage::MoveOnFromMainBox(int index, int entryId) {
    // Planned on the draw as stored: a box decided since the sheet showed it
    // is a correction, asked with the stored names and legs.
    std::optional<TDrawPlayOwner::TResultPlan> correction;
    if (!StoreResultWhole(kNotMoved, [&] { correction = m_play->PlanMoveOn(index, entryId); })) return mdNone;
    if (!correction) {
        // An undecided box (a walkover, a bye): the plain move. It lets go of
        // the box's match; one being scored now is named first.
        int matchId = 0;
        if (!StoreResultWhole(kNotMoved, [&] { matchId = m_play->StoredMatchOf(index); })) return mdNone;
        if (matchId > 0 && MatchWindowOpen(matchId)) {
            const TDrawLabel& b = drSheet->GetMatchLabel(index);
            const QString name = b.PlayerId1 == entryId ? b.Player1() : b.Player2();
            const TClearedMatch scored{index, true, 0, 0, b.Player1(), b.Player2(), b.Legs1(), b.Legs2(), matchId, {}};
            if (AskYesNo(QStringLiteral("Move"), QStringLiteral("Cancel"),
                         WithScoredMatches(MoveFromScoredMatchQuestion(name), {scored}, drSheet->DrawType()))
                != mrYes)
                return mdNone;
        }
        return StoreResultWhole(kNotMoved, [&] { m_play->MoveOn(index, entryId); }) ? mdMoved : mdNone;
    }
    // The stored box holds the entries the sheet shows.
    const QString name = drSheet->GetMatchLabel(index).PlayerId1 == entryId ? correction->Text1 : correction->Text2;
    if (AskYesNo(QStringLiteral("Move"), QStringLiteral("Cancel"),
                 WithScoredMatches(MoveCorrectionQuestion(name, correction->Legs1, correction->Legs2,
                                                          correction->Change.Cleared, drSheet->DrawType()),
                                   ScoredNow(correction->Change.Cleared), drSheet->DrawType()))
        != mrYes)
        return mdNone;
    return StoreResultWhole(kNotMoved, [&] { m_play->EnterResult(*correction); }) ? mdCorrected : mdNone;
}

bool TKnockoutDrawPage::MayStartMatch(const TDrawLabel& box, int mainIndex) {
    const QString refusal = StartRefusal(drSheet->Bracket().Matchtype, box.PlayerId1, box.PlayerId2);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    // A typed result decides a box as a played match does: starting it again
    // asks first, naming what its winner reached in the stored draw.
    int matchId = box.MatchId;
    std::vector<TClearedMatch> reached;
    if (mainIndex >= 0) {
        TDrawPlayOwner::TResultPlan restart;
        if (!StoreResultWhole(kNotStarted, [&] { restart = m_play->PlanRestart(mainIndex); })) return false;
        if (restart.MatchId <= 0 && !restart.Decided) return true;
        matchId = restart.MatchId;
        reached = restart.Change.Cleared;
    } else if (matchId <= 0) {
        return true;
    }
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), RestartQuestion(reached, drSheet->DrawType()))
        != mrYes)
        return false;
    if (matchId > 0 && MatchWindowOpen(matchId)) {
        ShowError(QStringLiteral("This match is in progress. Close the score sheet window before you restart the "
                                 "match !"));
        return false;
    }
    return true;
}

int TKnockoutDrawPage::StartMatch(int matchNum, int playerId1, int playerId2, int bestOfLegs, int bestOfSets,
                                  int playertype, int matchtype) {
    TFixtureStart f;
    f.side1Id = playerId1;
    f.side2Id = playerId2;
    f.bestOfLegs = bestOfLegs;
    f.bestOfSets = bestOfSets;
    f.playerType = playertype;
    f.kind = matchtype;
    f.startScore = drSheet->Bracket().Startfrom;
    f.drawTournamentId = drSheet->Bracket().TournamentId;
    f.drawTitle = drSheet->Title();
    const int id = StartKnockoutMatch(Area(), f);
    // The owner links the match in its own tournament; the sheets show it
    // when its notice comes.
    GuardCommand([&] { m_play->LinkStartedMatch(matchNum, id); });
    return id;
}

// ---- results ------------------------------------------------------------------------------------

bool TKnockoutDrawPage::StoreResultWhole(const QString& notSaved, const std::function<void()>& change) {
    // Refused, the sheets show what is stored again.
    return GuardChange(notSaved, change, [&] { ShowStoredDraw(); });
}

bool TKnockoutDrawPage::StoreTypedResult(int index, int legs1, int legs2, TResultChange& change) {
    // Planned on the draw as stored; the question names what it clears there.
    TDrawPlayOwner::TResultPlan plan;
    if (!StoreResultWhole(kResultNotSaved, [&] { plan = m_play->PlanTypedResult(index, legs1, legs2); })) return false;
    change = plan.Change;
    if (!change.Cleared.empty()) {
        const QString winner = change.Winner == 0 || !plan.Basis ? QString()
                               : plan.Basis->GetMatchLabel(index).PlayerId1 == change.Winner ? plan.Text1
                                                                                             : plan.Text2;
        if (AskYesNo(QStringLiteral("Clear"), QStringLiteral("Cancel"),
                     WithScoredMatches(ClearedMatchesQuestion(change.Cleared, drSheet->DrawType(), plan.Decided, winner),
                                       ScoredNow(change.Cleared), drSheet->DrawType()))
            != mrYes)
            return false;
    }
    return StoreResultWhole(kResultNotSaved, [&] {
        m_play->EnterResult(plan,
                            [&](const TDrawBracket& stored) { AwardWdfPointsOfBox(SharedDb(), stored, index); });
    });
}

void TKnockoutDrawPage::drSheetClickedResult(TDrawLabel& box, int result, int playerId) {
    (void)result;
    if (box.HasBye()) return;
    const int index = box.Index;
    int legs1 = 0, legs2 = 0;
    if (!drSheet->AskResult(index, playerId == box.PlayerId1 ? 0 : 1, legs1, legs2)) {
        // The points of the standing result are awarded after Cancel too.
        StoreResultWhole(kPointsNotSaved,
                         [&] {
            m_play->WithStoredDraw(
                [&](const TDrawBracket& stored) { AwardWdfPointsOfBox(SharedDb(), stored, index); });
        });
        return;
    }
    // Both sheets draw what was stored when its notice comes (DrawChanged).
    TResultChange change;
    StoreTypedResult(index, legs1, legs2, change);
}

void TKnockoutDrawPage::drFinalsClickedResult(TDrawLabel& box, int result, int playerId) {
    (void)result;
    if (box.HasBye()) return;
    const int k = FindMatchIndex(*drSheet, box);
    if (k < 0) return;
    const TDrawLabel& main = drSheet->GetMatchLabel(k);
    int legs1 = 0, legs2 = 0;
    if (!drSheet->AskResult(k, playerId == main.PlayerId1 ? 0 : 1, legs1, legs2)) {
        StoreResultWhole(kPointsNotSaved,
                         [&] {
            m_play->WithStoredDraw([&](const TDrawBracket& stored) { AwardWdfPointsOfBox(SharedDb(), stored, k); });
        });
        return;
    }
    TResultChange change;
    StoreTypedResult(k, legs1, legs2, change);
}

void TKnockoutDrawPage::DrawResultMessage(int matchId, int left, int right) {
    (void)matchId;
    (void)left;
    (void)right;
    // The leg end (or the match log's delete, a match import) has planned and
    // stored the result through the draw's owner, whose own notice names the
    // boxes it wrote (DrawChanged): the sheets show what is stored already.
}

void TKnockoutDrawPage::DrawChanged(const TDrawChange& change) {
    if (change.TournamentId <= 0 || change.TournamentId != drSheet->Bracket().TournamentId) return;
    // Every owner's change, this page's own too: the boxes it names, when it
    // names a few, drawn from the store (the finals with them when one of
    // theirs is among them); else all of it.
    // This page's own change names every box it wrote, however many (the
    // pool's "Add to draw" fills a whole first round): those boxes alone are
    // drawn again, the sheet keeping its layout.
    constexpr size_t kBoxesShownAlone = 256;
    const bool own = change.Origin == m_play.get();
    if (change.Origin && !change.Boxes.empty() && (own || change.Boxes.size() <= kBoxesShownAlone))
        ShowStoredBoxes(change.Boxes);
    else ShowStoredDraw();
}

bool TKnockoutDrawPage::TouchesFinals(const std::vector<int>& boxes) const {
    if (boxes.empty()) return true;
    const int first = FinalsOffset(drSheet->Places());
    return std::any_of(boxes.begin(), boxes.end(), [first](int box) { return box >= first; });
}

void TKnockoutDrawPage::ShowStoredDraw() {
    ReloadMainSheet();
    // Laid out as the draw is when opened: its box widths and round captions.
    ApplyBoxWidths();
    drSheet->UpdateRoundCaptions();
    NumberMainDrawGroups();
    if (FinalsShown()) LoadFinals(*drSheet, *drFinals);
}

// ---- board and time --------------------------------------------------------------------------------

void TKnockoutDrawPage::drSheetClickBoard(TDrawLabel& box) {
    const int index = box.Index;
    QString board, time;
    if (!drSheet->AskBoardAndTime(index, board, time)) return;
    GuardCommand([&] { m_play->SetBoardAndTime(index, board, time); });
}

void TKnockoutDrawPage::drSheetDroppedMatch(int index, int matchId, const QString& matchText) {
    // Planned on the draw as stored; a box changed since the sheet showed it
    // is refused and the sheets show the stored draw.
    TDrawPlayOwner::TAssignPlan plan;
    if (!StoreResultWhole(kNotAssigned, [&] { plan = m_play->PlanAssign(index, matchId, matchText); })) return;
    if (plan.Kind == TDrawPlayOwner::aaNotForThisBox) return;
    const bool save = AskYesNo(QStringLiteral("Save"), QStringLiteral("Cancel"),
                               WithScoredMatches(plan.Question, ScoredNow(plan.Change.Cleared), drSheet->DrawType()))
        == mrYes;
    TDrawPlayOwner::TAssignAnswer answer = TDrawPlayOwner::aaCancelled;
    if (!StoreResultWhole(kNotAssigned, [&] { answer = m_play->AssignPlayedMatch(plan, save); })) return;
    if (answer == TDrawPlayOwner::aaIdsDiffer) ShowError(TDrawPlayOwner::IdsDifferText());
}

void TKnockoutDrawPage::drSheetDroppedEntry(bool fromPool, int index, bool side1, int entryId, int extra) {
    // Planned on the draw as stored; refused, the sheets show what is stored.
    TDrawPlayOwner::TDropPlan plan;
    if (!StoreResultWhole(kNotPlaced, [&] { plan = m_play->PlanDrop(fromPool, index, side1, entryId, extra); }))
        return;
    if (!plan.Places) return;
    if (plan.Ask) {
        // The box's own match, when one is being scored, goes with its result.
        std::vector<TClearedMatch> changed = plan.Change.Cleared;
        const TDrawLabel& box = drSheet->GetMatchLabel(index);
        changed.insert(changed.begin(), TClearedMatch{index, side1, plan.Replaced, 0, box.Player1(), box.Player2(),
                                                      box.Legs1(), box.Legs2(), plan.MatchId, {}});
        if (AskYesNo(QStringLiteral("Replace"), QStringLiteral("Cancel"),
                     WithScoredMatches(plan.Question, ScoredNow(changed), drSheet->DrawType()))
            != mrYes)
            return;
    }
    // One unit with what it moves on and clears.
    StoreResultWhole(kNotPlaced, [&] { m_play->Drop(plan); });
}

std::vector<TClearedMatch> TKnockoutDrawPage::ScoredNow(const std::vector<TClearedMatch>& changed) {
    std::vector<TClearedMatch> scored;
    for (const TClearedMatch& c : changed)
        if (c.MatchId > 0 && MatchWindowOpen(c.MatchId)) scored.push_back(c);
    return scored;
}

void TKnockoutDrawPage::SetBoardsOrTimes(int first, int last, const QString& text, bool times) {
    GuardCommand([&] { m_play->SetBoardsOrTimes(first, last, text, times); });
}

TfrmTime* TKnockoutDrawPage::OpenBoardTimes() {
    QWidget* owner = Area() ? Area()->window() : nullptr;
    auto* w = new TfrmTime(owner);
    w->Open(m_owner(), drSheet->Sessions(), drSheet, m_play.get(), drSheet->DrawType());
    w->show();
    return w;
}

void TKnockoutDrawPage::SetSessionsMessage(int sessions) {
    if (drSheet->Bracket().TournamentId <= 0) return;
    drSheet->SetSessions(sessions);
    SaveTournament();
}

void TKnockoutDrawPage::SaveTournament() {
    TKsmTournaments t(SharedDb());
    GuardCommand([&] {
        if (!t.Load(drSheet->Bracket().TournamentId)) return;
        t.FName = drSheet->Title();
        t.FDescription = drSheet->Description();
        t.FSessions = drSheet->Sessions();
        t.FGroups = drSheet->Groups();
        t.FDrawType = static_cast<int>(drSheet->DrawType());
        t.FMatchType = drSheet->Bracket().Matchtype;
        t.FPlayerType = drSheet->Bracket().Playertype;
        t.Save();
    });
}

// ---- the pool and the random draw -------------------------------------------------------------------

void TKnockoutDrawPage::OpenPool() {
    // "Add to draw" is stored whole or not at all: after a failure the
    // sheet shows what the database holds.
    ShowDrawPool(*m_play, drSheet).ReloadSheet = [this] { ReloadMainSheet(); };
}

void TKnockoutDrawPage::RandomDraw() {
    // The new draw takes every box: a match being scored in one is named.
    const auto question = [this] {
        std::vector<TClearedMatch> linked;
        GuardCommand([&] { linked = m_play->LinkedBoxes(); });
        return WithScoredMatches(RandomDrawQuestion(), ScoredNow(linked), drSheet->DrawType());
    };
    RandomDrawCommand(*m_play, this, [this] {
        if (drSheet->Bracket().TournamentId > 0) LoadDraw(*drSheet);
        SetBoxWidth(m_boxWidth);
    }, question, drSheet->Title(), drSheet->Description());
}

// ---- clearing and reloading ------------------------------------------------------------------------

void TKnockoutDrawPage::ClearDraw() {
    if (drSheet->Bracket().TournamentId <= 0) return;
    // Matches started from the draw lose their boxes: one being scored is named.
    std::vector<TClearedMatch> linked;
    if (!GuardCommand([&] { linked = m_play->LinkedBoxes(); })) return;
    if (AskYesNo(QStringLiteral("Clear"), QStringLiteral("Cancel"),
                 WithScoredMatches(ClearDrawQuestion(), ScoredNow(linked), drSheet->DrawType()))
        != mrYes)
        return;
    if (!GuardCommand([&] { m_play->ClearDraw(); })) return;
    NumberMainDrawGroups();
    drSheet->viewport()->update();
}

void TKnockoutDrawPage::ReloadDraw() {
    if (drSheet->Bracket().TournamentId <= 0) return;
    if (pgDraw->currentWidget() == tbFinals) {
        LoadFinals(*drSheet, *drFinals);
    } else {
        drSheet->Bracket().ClearMatches();
        drSheet->Bracket().ApplyRoundFormats();
        LoadDraw(*drSheet);
        NumberMainDrawGroups();
    }
    SetBoxWidth(m_boxWidth);
}

// ---- groups, scrolling and search ---------------------------------------------------------------------

void TKnockoutDrawPage::NumberGroups(TDrawType drawType, TDrawSheet& sheet) {
    if (drawType < dr64) return;
    const std::vector<int> groups = DrawGroupNumbers(sheet.Places(), sheet.Groups());
    for (int i = 0; i <= sheet.GetHighMatch() && i < static_cast<int>(groups.size()); ++i)
        sheet.GetMatchLabel(i).Group = groups[static_cast<size_t>(i)];
}

void TKnockoutDrawPage::NumberMainDrawGroups() {
    NumberGroups(drSheet->DrawType(), *drSheet);
}

void TKnockoutDrawPage::ScrollToGroup(int group) {
    const int perGroup = drSheet->Places() / std::max(1, drSheet->Groups());
    const int b = std::clamp(perGroup / 2, 0, drSheet->GetHighMatch());
    const int a = std::clamp(perGroup / 2 - 1, 0, drSheet->GetHighMatch());
    const TDrawLabel& first = drSheet->GetMatchLabel(0);
    const int top = GroupScrollTop(group, drSheet->GetMatchLabel(a).Top, drSheet->GetMatchLabel(b).Top, first.Top,
                                   first.Height);
    drSheet->ScrollToSheetPoint({0, top});
    drSheet->viewport()->update();
}

void TKnockoutDrawPage::SearchPlayer() {
    if (drSheet->Bracket().TournamentId <= 0) {
        ShowInfo(QStringLiteral("Search aborted. No draw loaded !"));
        return;
    }
    QString text;
    if (!ksm::prompter().inputText(QStringLiteral("Kestrum"), QStringLiteral("Search for"), text, 0, false)) return;
    if (text.isEmpty()) {
        ShowError(QStringLiteral("ERROR: Blank searchstring not allowed !"));
        return;
    }
    const quint32 hit = drSheet->FindPlayer(text);
    drSheet->viewport()->update();
    if (hit == 0) {
        ShowInfo(QStringLiteral("Player not found in draw"));
        return;
    }
    const int group = ksm::HiWord(hit);
    if (group > 0) ScrollToGroup(group);
    else drSheet->ScrollToSheetPoint({0, 0});
}
