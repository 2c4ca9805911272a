#include "match/ui/KsmMatchEnd.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"

void ShowMatchEndBoardOrMessage(const TMatchEndSource& source) {
    bool shown = false;
    try {
        shown = ShowMatchEndStats(source);
    } catch (const DbError& e) {
        ShowError(e.text());
    }
    // Without a board the match still ends with the message.
    if (!shown) ShowMatchEndMessage();
}

void ShowMatchEndMessage() { ShowInfo(QStringLiteral("GAME SHOT AND THE MATCH...")); }
