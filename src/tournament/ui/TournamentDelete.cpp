#include "tournament/ui/TournamentDelete.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "data/ui/KsmCommandGuard.h"

bool AskAndDeleteTournament(int id, const QString& name) {
    if (id <= 0) return false;
    if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"),
                 QStringLiteral("Delete tournament \"%1\" from database ?").arg(name)) != mrYes)
        return false;
    // Once it is committed, every tournament window's lists and the pool
    // follow (TDrawChangeNotice), wherever it was deleted.
    return GuardCommand([&] { TTournamentDbStore(SharedDb()).DeleteTournament(id); });
}
