// The finals sheet of a draw of 64 places and more: its last 31 matches
// shown again as a draw of 32, filled from the main draw's rows. A finals
// box has no rows of its own: what is done on it is done on the main draw's
// match it shows.

#include "tournament/knockout/ui/drtDraw_Knockout.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "match/ui/drtMain.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "data/ui/KsmCommandGuard.h"

#include <QMdiArea>
#include <QProgressBar>

#include <algorithm>

void TKnockoutDrawPage::LoadFinals(TDrawSheet& main, TDrawSheet& finals) {
    if (finals.Bracket().TournamentId <= 0 || main.DrawType() < dr64) return;
    const int offset = FinalsOffset(main.Places());
    // Only the rows of the matches the finals show: of a draw of 2048 the
    // whole draw is 4,000 rows for the finals' 62.
    std::vector<int> shown;
    for (int k = 0; k <= finals.GetHighMatch(); ++k) shown.push_back(offset + k);
    std::vector<TDrawRow> rows;
    if (!GuardCommand([&] {
        rows = m_drawStore->LoadDrawRows(finals.Bracket().TournamentId, false, shown);
    }))
        return;
    finals.Bracket().Loading = true;
    finals.Bracket().ClearMatches();
    finals.Bracket().ApplyFinalsFormats();
    if (LoadBar) LoadBar->setRange(0, std::max<int>(1, static_cast<int>(rows.size())));
    int lastMatch = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDrawRow& r = rows[i];
        if (LoadBar) LoadBar->setValue(static_cast<int>(i) + 1);
        const int index = r.MatchNum - offset;
        if (index < 0 || index > finals.GetHighMatch()) continue;
        finals.Bracket().PlacePlayer(r.PlayerId, index, r.Upper, r.LegsWon, r.MatchId, false);
        // Board and time from the first row of each match, also of a match
        // that has only one row.
        if (r.MatchNum != lastMatch) {
            TDrawLabel& box = finals.GetMatchLabel(index);
            box.SetBoard(r.Board);
            box.SetTime(r.BTime);
            lastMatch = r.MatchNum;
        }
    }
    ResetLoadProgress();
    finals.Bracket().Loading = false;
    finals.viewport()->update();
}

int TKnockoutDrawPage::FindMatchIndex(const TDrawSheet& sheet, const TDrawLabel& box) {
    // Every box, the first too: finals box 0 is the first match of the last 32.
    if (box.PlayerId1 <= 0 || box.PlayerId2 <= 0) return -1;
    for (int i = sheet.GetHighMatch(); i >= 0; --i) {
        const TDrawLabel& b = sheet.GetMatchLabel(i);
        if (b.PlayerId1 == box.PlayerId1 && b.PlayerId2 == box.PlayerId2) return i;
    }
    return -1;
}

int TKnockoutDrawPage::FindMatchOfPlayers(int playerId1, int playerId2, int tournamentId) {
    int found = -1;
    GuardCommand([&] { found = m_drawStore->FindMatchOfPlayers(playerId1, playerId2, tournamentId); });
    return found;
}

bool TKnockoutDrawPage::MatchWindowOpen(int matchId) {
    for (const ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain"))) {
        const auto* w = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h));
        if (w && w->strScore1->MatchId == matchId) return true;
    }
    return false;
}

int TKnockoutDrawPage::MainIndexOfFinals(int finalsIndex) const {
    return finalsIndex + FinalsOffset(drSheet->Places());
}

void TKnockoutDrawPage::drFinalsClickBoard(TDrawLabel& box) {
    const int mainIndex = MainIndexOfFinals(box.Index);
    if (mainIndex < 0 || mainIndex > drSheet->GetHighMatch()) return;
    QString board, time;
    if (!drFinals->AskBoardAndTime(box.Index, board, time)) return;
    // Stored for the main draw's match; both sheets show it when its notice comes.
    GuardCommand([&] { m_play->SetBoardAndTime(mainIndex, board, time); });
}

void TKnockoutDrawPage::drFinalsClickedPlayer(TDrawLabel& box, int playerId) {
    const QString name = playerId == box.PlayerId1 ? box.Player1() : box.Player2();
    const int answer =
        drFinals->MatchMenu(drFinals->Bracket().Matchtype, box.Player1() + QStringLiteral(" v ") + box.Player2(), name);
    GuardCommand([&] {
        switch (answer) {
        case 0:
            ShowInfo(QStringLiteral("A player can not be removed from the finals. Remove the player from the draw "
                                    "instead !"));
            break;
        case 1: {
            const int k = FindMatchIndex(*drSheet, box);
            if (k < 0) break;
            // Both sheets show what was stored when its notice comes.
            MoveOnFromMainBox(k, playerId);
            break;
        }
        case 2: {
            if (!MayStartMatch(box, FindMatchIndex(*drSheet, box))) return;
            const int p1 = box.PlayerId1, p2 = box.PlayerId2;
            const int m = FindMatchOfPlayers(p1, p2, drFinals->Bracket().TournamentId);
            if (m < 0) return;
            StartMatch(m, p1, p2, box.BestOfLegs, box.BestOfSets, drFinals->Bracket().Playertype, drFinals->Bracket().Matchtype);
            break;
        }
        case 6:
            ShowInfo(GameFormatText(box.BestOfSets, box.BestOfLegs));
            break;
        case 7:
            if (drSheet->Bracket().Matchtype == 5) ShowInfo(QStringLiteral("Sorry, no support for triples assignment cards yet !"));
            else ShowInfo(QStringLiteral("Not available from \"The Finals\" yet. Do it from the \"Draw\" tab instead !"));
            break;
        default: break;  // 3: the saved-match viewer is not built yet; 5: Cancel
        }
    });
}
