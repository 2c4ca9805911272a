#include "tournament/knockout/DrawSheet_StoreApi.h"

#include <stdexcept>

// A store of sheets alone (a form, a test's recorder) keeps no other
// tournament's rows: it refuses rather than drop them unseen.
void TDrawSheetStore::AppendImportedRows(int tournamentId, const std::vector<TImportedDrawRow>& rows) {
    (void)tournamentId;
    (void)rows;
    throw std::logic_error("This draw store cannot take an imported draw.");
}

void TDrawSheetStore::ReleaseDeletedMatch(int matchId) { (void)matchId; }
