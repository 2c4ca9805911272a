// The order of play on the Round Robin page: the window of a single-round
// group, the grids of the multi-round groups with their results, matches
// started from them and logged matches dropped on them, and the messages
// that keep the page and the order-of-play windows in step.
#include "tournament/roundrobin/ui/RoundRobinPage.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtCheckouts.h"
#include "match/KmMessages.h"
#include "match/ScGridTypes.h"
#include "match/ui/drtMatchStart.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "platform/KsmPrintServices.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/roundrobin/store/RoundRobinResultOwner.h"
#include "tournament/roundrobin/ui/drtRRsched.h"
#include "data/ui/KsmCommandGuard.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString kMatchNotInOrderOfPlay = QStringLiteral("Save aborted, match not found in \"OOP\" !");

// The MDI area of the child window the page stands in. A child window is no
// top-level window of its own (the page's window() is the main window), so
// the frame is the nearest ancestor that is one.
QMdiArea* AreaOf(const QWidget* w) {
    // The walk starts at the widget itself and climbs one parent at a time, so a page that stands
    // in no MDI child window ends at null. The callers pass that null on as the area.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(p)) return frame->mdiArea();
    return nullptr;
}

} // namespace

// ---- single-round groups -----------------------------------------------------------------

TRoundRobin* TRoundRobinPage::FindGroup(int rrId, int group) const {
    // An id of 0 or less means no round robin is shown, and an id other than the shown one belongs
    // to groups that have been replaced. Only the single-round groups are searched; the
    // multi-round ones live in m_multiGroups.
    if (rrId <= 0 || rrId != m_rrTag) return nullptr;
    for (TRoundRobin* g : m_groups)
        if (g->RoundRobinId == rrId && g->Group == group) return g;
    return nullptr;
}

void TRoundRobinPage::RRClickOrder(int group) {
    const TRoundRobinData* d = SelectedData();
    TRoundRobin* g = FindGroup(m_rrTag, group);
    if (!d || !g) return;
    // The window finds the group again at every use: the page rebuilds its
    // groups at each choice and refresh.
    QPointer<TRoundRobinPage> page(this);
    // The id is copied at the click. When the page later shows another round robin, FindGroup
    // compares the old id with the new m_rrTag and gives null instead of a group of the same
    // number from the wrong round robin.
    const int rrId = m_rrTag;
    // The callback holds the guarded page pointer rather than `this`, so a window that outlives
    // the page gets null. Without an owner function the handle is 0.
    OpenOrderOfPlay(AreaOf(this), m_owner ? m_owner() : 0, *g, d->Playertype, d->Startfrom, d->Title, d->Groups,
                    [page, rrId, group]() -> TRoundRobin* { return page ? page->FindGroup(rrId, group) : nullptr; });
}

void TRoundRobinPage::KMCheckRoundRobin(ksm::WindowHandle sender, int rrId) {
    // The test for a positive id matters when nothing is shown: with m_rrTag 0 and rrId 0 the two
    // are equal, yet the window is still rejected.
    if (m_rrTag > 0 && rrId == m_rrTag) return;
    RejectOrderOfPlayWindow(sender);
}

void TRoundRobinPage::RejectOrderOfPlayWindow(ksm::WindowHandle sender) {
    ShowError(QStringLiteral("The original Round Robin is no longer active, the \"OOP\" window will now be closed !"));
    ksm::SendMessage(sender, KM_CLOSEROUNDROBIN, 0, 0);
}

// ---- multi-round groups ------------------------------------------------------------------------

void TRoundRobinPage::RRMultiClickOrder() {
    // The two lists run in parallel: standings i belongs to order grid i. The double bound stops
    // at the shorter list.
    for (int i = 0; i < m_multiGroups.size() && i < m_orderGrids.size(); ++i) {
        TRoundRobinMulti* s = m_multiGroups[i];
        TRoundRobinOOP* o = m_orderGrids[i];
        if (s->PlayerCount() == 0) continue;
        bool played = false;
        // Rows count from 1. A single row that can no longer be replaced is taken as a played
        // match and blocks its whole group, while the loop goes on to the other groups.
        for (int r = 1; r <= s->PlayerCount(); ++r)
            if (!s->CanReplace(r)) played = true;
        if (played) {
            ShowInfo(QStringLiteral("Order of play is already set for group %1.").arg(s->Group) +
                     QStringLiteral("\r\nYou are not allowed to set order of player after") +
                     QStringLiteral("\r\none or more matches has been played."));
            continue;
        }
        // This comes after the played check, so a group of two with a played match still gets the
        // message, while an unplayed one is passed over silently.
        if (s->PlayerCount() <= 2) continue;
        GuardCommand([&] {
            // The stored records decide, not what the grid shows: a new order is filled in only
            // when none is stored. A stored one is loaded, and the standings are refreshed after
            // it.
            if (IsOrderOfPlayEmpty(s->RoundRobinId, s->Group)) {
                o->FillOrderOfPlay();
            } else {
                LoadOrderOfPlay(*o);
                s->RefreshStandings();
            }
        });
    }
}

void TRoundRobinPage::KMRoundRobinResult(int matchId) {
    // Single-round cross tables show leg ends only when reloaded.
    if (m_rrTag <= 0 || matchId <= 0) return;
    // Every order grid is asked, and one that doesn't hold the match is left as it is, so a result
    // from outside this round robin changes nothing here.
    for (TRoundRobinOOP* o : m_orderGrids)
        if (o->HasMatchId(matchId)) RefreshOrderOfPlayMatch(*o, matchId);
}

void TRoundRobinPage::ConnectOrderOfPlay(TRoundRobinMulti& s, TRoundRobinOOP& o) {
    // The handlers below outlive this call, so they capture this wrapper by value. It captures
    // nothing itself, which makes the copies independent of this function's locals.
    auto guarded = [](const std::function<void()>& f) {
        GuardCommand([&] {
            f();
        });
    };
    // A typed result shows once stored, here as in every other window on the group.
    o.OnTypedResult = [guarded](TRoundRobinOOPRules& g, int ARow, int ALeftLegs, int ARightLegs) {
        guarded([&] { EnterFixtureResult(g, ARow, ALeftLegs, ARightLegs); });
    };
    o.OnEditResult = [guarded](TRoundRobinOOPRules& g, int ARow, int APlayer, int AOpponent, int AFor, int AAgainst,
                               int ARound) {
        // A match-log drop or a leg end: this grid shows the result already; other windows are told.
        guarded([&] {
            SaveFixtureResult(ARow, g.Group, g.RoundRobinId, APlayer, AOpponent, AFor, AAgainst, ARound, &g);
        });
    };
    o.OnShowPlayers = [guarded](TRoundRobinOOPRules&, const QList<TMatchEntry>& ALeft,
                                const QList<TMatchEntry>& ARight, int AGroup, int AId) {
        // The grid's entries are unwrapped to their matches in the same order, so the position in
        // each list remains the place in the order of play.
        QList<TMatches> left, right;
        for (const TMatchEntry& e : ALeft) left << e.Match;
        for (const TMatchEntry& e : ARight) right << e.Match;
        guarded([&] { SaveOrderOfPlay(left, right, AGroup, AId); });
    };
    o.OnRowMoved = [this](TRoundRobinOOPRules& g, int AId, int AFrom, int ATo, int AGroup, int APlayer,
                             int AOpponent) {
        // True accepts the move without storing it. With one match 1 + 1 <= 2 holds and there is
        // no order to keep; with two, 2 + 1 = 3 goes on to the store.
        if (g.RoundRobinId <= 0 || g.MatchCount() + 1 <= 2) return true;
        // The grid moved the row before asking: a refused move reads the stored order back.
        return GuardCommand([&] { MoveOrderOfPlayLine(AId, AGroup, AFrom, ATo, APlayer, AOpponent, &g); },
                            [this, AId, AGroup] { RoundRobinChanged(AId, AGroup, nullptr); });
    };
    // The saved-match viewer opens on a double click once it exists.
    o.OnDblClickMatch = nullptr;
    // The handlers receive the grid as its rules type, but the page's methods take the widget, so
    // the widget's pointer is captured. It is held by the widget's own handlers.
    TRoundRobinOOP* order = &o;
    o.OnStartAMatch = [this, order](TRoundRobinOOPRules&, int ARow, int APlayer, int AOpponent, int ARound,
                                    const QString&) { OnRRMultiStartAMatch(*order, ARow, APlayer, AOpponent, ARound); };
    o.OnDropFromMatchLog = [this, order](TRoundRobinOOPRules&, int AMatchId, int ARound) {
        OnRRMultiDropFromMatchLog(*order, AMatchId, ARound);
    };
    TRoundRobinMulti* standings = &s;
    s.OnDeletePlayer = [this, standings](TRoundRobinMultiRules&, int APlayer, int, int AGroup, int ARRId,
                                         bool& ADelete) {
        OnRRMultiDeletePlayer(*standings, APlayer, AGroup, ARRId, ADelete);
    };
}

void TRoundRobinPage::OnRRMultiStartAMatch(TRoundRobinOOP& o, int ARow, int APlayer, int AOpponent, int ARound) {
    const TRoundRobinData* d = SelectedData();
    if (APlayer <= 0 || AOpponent <= 0 || !d || m_rrTag <= 0) return;
    TFixtureStart f;
    f.side1Id = APlayer;
    f.side2Id = AOpponent;
    f.playerType = GetEntrantPlayerType(d->Playertype, APlayer, f.kind);
    f.startScore = d->Startfrom;
    f.bestOfSets = 0;
    f.bestOfLegs = d->BestOf;
    // The id is taken before the match is started, so the link goes to the round robin the row
    // belongs to even if the page shows another one by then.
    const int rrId = m_rrTag;
    // The page deletes and rebuilds its grids on a new choice or refresh, so the grid is held by a
    // guarded pointer and tested again once the start returns.
    QPointer<TRoundRobinOOP> grid(&o);
    const int matchId = StartTournamentMatch(AreaOf(this), f);
    if (matchId <= 0 || !grid) return;
    GuardCommand([&] {
        // The records are linked first. Only when that succeeds does the row take the match id, by
        // which KMRoundRobinResult later finds the grid.
        if (!LinkRoundRobinMatch(matchId, APlayer, AOpponent, rrId, grid->Group, ARound)) {
            ShowError(kMatchNotInOrderOfPlay);
            return;
        }
        grid->SetMatchId(matchId, ARow);
    });
}

void TRoundRobinPage::OnRRMultiDeletePlayer(TRoundRobinMulti& s, int APlayer, int AGroup, int ARRId, bool& ADelete) {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                 QStringLiteral("Delete selected player from Round Robin ?\r\nPlease be aware of that all matches and "
                                "data related to this player\r\nand his/hers opponents will be deleted from the "
                                "database.")) != mrYes) {
        // ADelete carries the answer back to the standings. Any reply other than mrYes counts as a
        // cancel.
        ADelete = false;
        return;
    }
    ADelete = true;
    // The failure handler turns the answer back to false, and the early return keeps the order
    // grid's rows, so the display still agrees with the records.
    if (!GuardCommand([&] { DeleteRoundRobinGroupPlayer(APlayer, ARRId, AGroup); }, [&] { ADelete = false; })) return;
    if (TRoundRobinOOP* o = s.OrderOfPlay()) o->RemovePlayerMatches(APlayer);
}

void TRoundRobinPage::OnRRMultiDropFromMatchLog(TRoundRobinOOP& o, int AMatchId, int ARound) {
    const TRoundRobinData* d = SelectedData();
    if (!d) return;
    if (AMatchId <= 0) return;
    const std::unique_ptr<TKsmMatchlog> m = LoadMatchlog(AMatchId);
    if (!m || m->FId != AMatchId) return;  // no such match
    int left = 0, right = 0;
    const int type = d->Playertype;
    // The match kind must fit the entrant type: 0 takes singles, 1 and 2 take doubles, 3 takes
    // team matches.
    const bool singles = m->FMatchType == mtSingles && type == 0;
    const bool pairs = m->FMatchType == mtDoubles && (type == 1 || type == 2);
    // Both ids start at 0 and are set only for a fitting kind. A doubles match dropped on a type 0
    // round robin, for example, leaves them at 0 and ends at the check below.
    if (singles || pairs) {
        TKsmUtil::GetMatchPlayerIds(SharedDb(), AMatchId, left, right);
    } else if (m->FMatchType == mtTeam && type == 3) {
        TKsmCounties counties;
        counties.SetConnection(SharedDb());
        counties.LoadMatch(AMatchId);
        // A side that was not loaded counts as 0, and the ids are taken over only as a pair.
        const int a = counties.FSide1 ? counties.FSide1->FId : 0;
        const int b = counties.FSide2 ? counties.FSide2->FId : 0;
        if (a > 0 && b > 0) {
            left = a;
            right = b;
        }
    }
    if (left <= 0 || right <= 0) return;  // a match of another kind
    GuardCommand([&] {
        const TLoggedMatchPlace p =
            EnterLoggedMatchResult(o, AMatchId, left, right, ARound, m->FLegSetL, m->FLegSetR);
        if (p.Row <= 0) {
            ShowInfo(QStringLiteral("Match not found !"));
            return;
        }
        QString text = QStringLiteral("Result saved to row ") + QString::number(p.Row);
        // With Row 5 and To 3 the message names row 5 and then the move to 3. With To equal to
        // Row, or 0, the second line is left out.
        if (p.To != p.Row && p.To > 0) text += QStringLiteral("\r\nRow moved to first available (%1).").arg(p.To);
        ShowInfo(text);
    });
}

// ---- printing ------------------------------------------------------------------------------------

TRRPrintChoice TRoundRobinPage::mnuPrintRRClick(int itemTag) {
    const TRRPrintChoice none;
    const TRoundRobinData* d = SelectedData();
    if (m_rrTag <= 0 || !d) return none;
    const bool multi = d->Rounds >= 2;
    // The multi-round layout takes the player count from the record. A single round takes it from
    // the first group on the page, and from the record only when no group is built.
    const int firstPlayers = multi ? d->Players : (m_groups.isEmpty() ? d->Players : m_groups.first()->Players());
    QString groupTitle = d->Title;
    // In the multi-round layout a tag within range is also the index of the group, whose own title
    // is then used. Other tags keep the round robin's title.
    if (multi && itemTag >= 0 && itemTag < m_multiGroups.size()) groupTitle = m_multiGroups[itemTag]->Title();
    const TRRPrintChoice c = ChooseRRPrint(itemTag, m_prevTag, multi, d->Groups, firstPlayers, d->Title, groupTitle);
    // The preview choice holds for one print: it is reset only after ChooseRRPrint has read it,
    // and the next click prints on paper unless the preview button is entered again.
    m_prevTag = 0;
    TDrawPrintPlan plan;
    plan.Entry = c.Preview ? TDrawReportEntry::PreviewRRPages : TDrawReportEntry::RRPages;
    plan.RREntry = c.Entry;
    plan.Group = c.Group;
    for (const TRoundRobin* g : m_groups) plan.RRGroups << g;
    for (const TRoundRobinMulti* g : m_multiGroups) plan.RRSchedules << g;
    if (c.Preview) {
        // The preview titles each group itself from the round robin's title.
        plan.Title = d->Title;
    } else {
        ksm::PrintRequest request;
        // A cancelled dialog or a missing printer prints nothing, but the choice is still returned
        // to the caller.
        if (!ksm::printServices().choosePrinter(request) || !ksm::printServices().printerInstalled()) return c;
        plan.Title = c.ReportTitle;
        plan.JobTitle = TKsmUtil::RemoveSubstrings(d->Title, QStringLiteral(" ,',&"));
        plan.Footer = ProductLine();
    }
    RunDrawPrintPlan(plan);
    return c;
}
