#include "tournament/ui/TournamentDelete.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "match/KmMessages.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "data/ui/KsmCommandGuard.h"

bool AskAndDeleteTournament(int id, const QString& name) {
    if (id <= 0) return false;
    if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"),
                 QStringLiteral("Delete tournament \"%1\" from database ?").arg(name)) != mrYes)
        return false;
    if (!GuardCommand([&] { TTournamentDbStore(SharedDb()).DeleteTournament(id); })) return false;
    // Every tournament window's lists follow, wherever it was deleted.
    for (const ksm::WindowHandle w : ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")))
        ksm::SendMessage(w, KM_TOURNAMENTDELETED, 0, id);
    return true;
}
