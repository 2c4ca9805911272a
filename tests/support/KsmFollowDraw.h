#pragma once
// A sheet outside any window, kept as a tournament window keeps its own:
// the draw's owner never changes the sheet it was given, and after every
// committed change of its draw the sheet is filled again from the stored
// rows. For fixtures that drive an owner over a bare sheet and then look at
// the sheet.
#include "tournament/knockout/DrawBracket.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <memory>

class KsmFollowDraw {
public:
    KsmFollowDraw(TDrawBracket& sheet, std::shared_ptr<TDrawSheetDbStore> store)
        : m_subscription(TDrawChangeNotice::Subscribe([&sheet, store](const TDrawChange& c) {
              if (c.Result || c.Deleted || sheet.TournamentId <= 0 || c.TournamentId != sheet.TournamentId) return;
              const bool singles = sheet.Matchtype == 0;
              sheet.ClearMatches();
              sheet.ApplyRoundFormats();
              PlaceStoredRows(sheet, store->LoadDrawRows(sheet.TournamentId, singles), singles);
          })) {}

private:
    TDrawChangeNotice::TSubscription m_subscription;
};
