#include "match/ui/KsmMatchEnd.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "data/ui/KsmCommandGuard.h"

void ShowMatchEndBoardOrMessage(const TMatchEndSource& source) {
    bool shown = false;
    GuardCommand([&] {
        shown = ShowMatchEndStats(source);
    });
    // Without a board the match still ends with the message.
    if (!shown) ShowMatchEndMessage();
}

void ShowMatchEndMessage() { ShowInfo(QStringLiteral("GAME SHOT AND THE MATCH...")); }
