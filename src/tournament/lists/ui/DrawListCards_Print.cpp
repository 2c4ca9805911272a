/*
 * Turns list rows into card jobs and sends each job either to a sink that was set or to the
 * program's printer. Callers append cards row by row, then pass the filled job to PrintCardJob,
 * which looks at the sink at that moment.
 */
#include "tournament/lists/ui/DrawListCards_Print.h"

#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"

namespace {

// The function-local static starts out empty, and an empty sink means the printer. PrintCardJob
// and SetCardSink share this one object.
TCardSink& Sink() {
    static TCardSink sink;
    return sink;
}

void PrintCards(const TCardJob& job, KsmReportDevice& printer) {
    auto report = CreateDartsReport(&printer, false);
    report->FJobTitle = job.JobTitle;
    switch (job.Kind) {
    case TCardKind::Singles:
        report->PrintSinglesCards(job.PrintTwo, job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    case TCardKind::Pairs:
        report->PrintPairsCards(job.PrintTwo, job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    // This layout takes no PrintTwo, so the job's flag has no effect here.
    case TCardKind::FourPerPlayer:
        report->PrintFourCardsPerPlayer(job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    }
}

} // namespace

// Puts one entry into each of the same lists as AppendPairsCard, so an index means the same card
// in all of them. Singles have no second players, yet empty names must go in, or the lists would
// differ in length.
void AppendSinglesCard(TCardList& cards, const TSinglesCardData& card) {
    cards.PlayerNames << card.PlayerName;
    cards.OpponentNames << card.OpponentName;
    cards.PlayerNames2 << QString();
    cards.OpponentNames2 << QString();
    cards.PlayerTeams << card.PlayerTeam;
    cards.OpponentTeams << card.OpponentTeam;
    cards.BoardTexts << card.Board;
    cards.TimeTexts << card.Time;
    cards.PlayerEntries << card.PlayerEntry;
    cards.OpponentEntries << card.OpponentEntry;
    cards.FormatTexts << card.Format;
    cards.GroupNumbers << card.Group;
    cards.SessionNumbers << card.Session;
    cards.ThrowFirst << card.Toss;
}

void AppendPairsCard(TCardList& cards, const TPairsCardData& card) {
    cards.PlayerNames << card.Pair1Player1;
    cards.OpponentNames << card.Pair2Player1;
    cards.PlayerNames2 << card.Pair1Player2;
    cards.OpponentNames2 << card.Pair2Player2;
    cards.PlayerTeams << card.Pair1Team;
    cards.OpponentTeams << card.Pair2Team;
    cards.BoardTexts << card.Board;
    cards.TimeTexts << card.Time;
    cards.PlayerEntries << card.Pair1Entry;
    cards.OpponentEntries << card.Pair2Entry;
    cards.FormatTexts << card.Format;
    cards.GroupNumbers << card.Group;
    // Pairs cards carry no session; the 0 keeps this list as long as the others.
    cards.SessionNumbers << 0;
    cards.ThrowFirst << card.Toss;
}

void PrintCardJob(const TCardJob& job) {
    if (Sink()) {
        Sink()(job);
        return;
    }
    PrintOnProgramPrinter([&job](KsmReportDevice& printer) { PrintCards(job, printer); });
}

void SetCardSink(TCardSink sink) { Sink() = std::move(sink); }
