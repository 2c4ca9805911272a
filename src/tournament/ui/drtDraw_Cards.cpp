// The tournament window's way to the assignment cards: the player list of a
// singles draw or the pair list of a pairs draw, for the whole draw or for
// one match box.

#include "tournament/ui/drtDraw.h"

#include "data/base/drtUtils_Boxes.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/lists/ui/drtShowPair.h"
#include "tournament/lists/ui/drtShowp.h"

#include <QMdiArea>

#include <algorithm>

namespace {

constexpr int kSingles = 0, kFourPersTeams = 4, kTriples = 5;

// The list opened for a sheet: its caption and the first-round matches of
// a group.
template <class TList>
TList* NewCardList(QMdiArea* area, const TDrawSheet& sheet) {
    auto* w = new TList(area);
    w->SetMatchesPerGroup(DrawSize(sheet.DrawType()) / std::max(1, sheet.Groups()) / 2);
    w->setWindowTitle(sheet.Title() + QStringLiteral(" - ") + sheet.Description());
    w->show();
    return w;
}

// Triples have no cards: the pair list would read the triples' ids as pair
// ids and print unrelated pairs.
bool RefuseCards(int matchtype) {
    if (matchtype == kTriples) {
        ShowInfo(QStringLiteral("Sorry, no support for triples assignment cards yet !"));
        return true;
    }
    return matchtype == kFourPersTeams;
}

} // namespace

QMdiSubWindow* TfrmDraw::cmdListClick() {
    const TDrawSheet& sheet = MainSheet();
    if (sheet.Bracket().TournamentId <= 0 || RefuseCards(sheet.Bracket().Matchtype)) return nullptr;
    if (sheet.Bracket().Matchtype == kSingles) {
        auto* w = NewCardList<TfrmShowp>(mdiArea(), sheet);
        w->OpenList(sheet.Bracket().TournamentId, sheet.Sessions(), sheet.Groups(), sheet.DrawType(), sheet.Title());
        return w;
    }
    auto* w = NewCardList<TfrmShowPr>(mdiArea(), sheet);
    w->OpenList(sheet.Bracket().TournamentId, sheet.DrawType());
    return w;
}

QMdiSubWindow* TfrmDraw::OpenMatchCardList(const TDrawLabel& box) {
    const TDrawSheet& sheet = MainSheet();
    if (sheet.Bracket().TournamentId <= 0 || RefuseCards(sheet.Bracket().Matchtype)) return nullptr;
    if (sheet.Bracket().Matchtype == kSingles) {
        auto* w = NewCardList<TfrmShowp>(mdiArea(), sheet);
        w->OpenMatchCard(sheet.Bracket().TournamentId, box, sheet.Title(), sheet.DrawType());
        return w;
    }
    auto* w = NewCardList<TfrmShowPr>(mdiArea(), sheet);
    w->OpenMatchCard(box, sheet.Bracket().TournamentId, sheet.DrawType());
    return w;
}
