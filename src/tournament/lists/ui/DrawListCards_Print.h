#pragma once
// Printing the assignment cards of a draw's player or pair list: the job a
// list hands over (which card entry, its lists and texts; a range print
// takes its pages from the print services' "Pages" dialog) and the sink
// that prints the job on the program's printer. Tests put their own sink in place.

#include "reports/reports_Cards.h"
#include "tournament/lists/store/DrawListCards.h"
#include "tournament/lists/store/DrawPairList_DbStore.h"

#include <QImage>
#include <QString>

#include <functional>

enum class TCardKind { Singles, Pairs, FourPerPlayer };

struct TCardJob {
    TCardKind Kind = TCardKind::Singles;
    bool PrintTwo = false;  // one card for each side of a match
    QString Caption;        // the list window's caption
    QString Footer;
    TCardList Cards;
    TCardHeader Header;
    QImage Picture;         // null: no footer picture
    QString JobTitle;       // empty: the report's default
};

// Appends one row's card to the parallel lists of a singles or four-per-player job.
void AppendSinglesCard(TCardList& cards, const TSinglesCardData& card);

// Appends one row's card to the parallel lists of a pairs job.
void AppendPairsCard(TCardList& cards, const TPairsCardData& card);

// Prints the job through the sink in place (the program's printer unless a
// test set one); a failing read or printer is reported in an error box.
void PrintCardJob(const TCardJob& job);
using TCardSink = std::function<void(const TCardJob&)>;
// An empty sink restores the program's printer.
void SetCardSink(TCardSink sink);
