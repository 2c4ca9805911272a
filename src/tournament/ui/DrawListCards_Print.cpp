/*
 * Collects score cards into parallel lists and sends a finished job to a printer or to a
 * replacement function. Callers append one card per row, put the lists into a job and pass it to
 * PrintCardJob, which prefers the installed sink and otherwise picks the report method by the
 * job's kind. The page range dialog is separate from this path and only returns numbers. Sink and
 * dialog runner are process-wide, so a replacement stays in force until it is set again.
 */
#include "tournament/ui/DrawListCards_Print.h"

#include "data/base/drtUtils_Boxes.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrinterDevice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A static inside a function is built on first use, so it does not depend on the start-up order of
// other files. The reference lets SetCardSink replace it.
TCardSink& Sink() {
    static TCardSink sink;
    return sink;
}

TfrmPages::TDialogRunner& PagesRunner() {
    static TfrmPages::TDialogRunner runner;
    return runner;
}

void PrintOnProgramPrinter(const TCardJob& job) {
    // Declared before the report, which is given its address, so the device is still there when
    // the report variable goes.
    KsmPrinterDevice printer(ksm::programPrinter());
    auto report = CreateDartsReport(&printer, false);
    report->FJobTitle = job.JobTitle;
    switch (job.Kind) {
    case TCardKind::Singles:
        report->PrintSinglesCards(job.PrintTwo, job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    case TCardKind::Pairs:
        report->PrintPairsCards(job.PrintTwo, job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    case TCardKind::Winmau:
        // PrintTwo has no effect on this kind: it is not passed on.
        report->PrintWinmauCards(job.Caption, job.Footer, job.Cards, job.Header, job.Picture);
        break;
    }
}

} // namespace

void AppendSinglesCard(TCardList& cards, const TSinglesCardData& card) {
    cards.PlayerNames << card.PlayerName;
    cards.OpponentNames << card.OpponentName;
    // Blank second names keep the lists equally long. Index n must mean the same card in every
    // list, so each append adds exactly one entry to all fourteen.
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
    // Pairs cards carry no session; the 0 holds the place.
    cards.SessionNumbers << 0;
    cards.ThrowFirst << card.Toss;
}

void PrintCardJob(const TCardJob& job) {
    if (Sink()) {
        Sink()(job);
        return;
    }
    // Only KsmPrintError becomes a message box. Other exceptions, and whatever a sink throws
    // above, reach the caller.
    try {
        PrintOnProgramPrinter(job);
    } catch (const KsmPrintError& e) {
        ShowError(e.text());
    }
}

void SetCardSink(TCardSink sink) { Sink() = std::move(sink); }

// ---- the "Pages" dialog ---------------------------------------------------------------

TfrmPages::TfrmPages(int pages, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pages"));
    // With 0 pages the range becomes 1..1 instead of an upside-down 1..0.
    const int last = std::max(1, pages);
    spFrom = new QSpinBox(this);
    spFrom->setObjectName(QStringLiteral("spFrom"));
    spFrom->setRange(1, last);
    spFrom->setValue(1);
    spTo = new QSpinBox(this);
    spTo->setObjectName(QStringLiteral("spTo"));
    spTo->setRange(1, last);
    spTo->setValue(last);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("From"), this));
    row->addWidget(spFrom);
    row->addWidget(new QLabel(QStringLiteral("To"), this));
    row->addWidget(spTo);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addWidget(cmdOk, 0, Qt::AlignHCenter);
}

void TfrmPages::AskPages(int pages, int& from, int& to, QWidget* parent) {
    TfrmPages dlg(pages, parent);
    if (PagesRunner())
        PagesRunner()(dlg);
    else
        dlg.exec();
    // The dialog has only "Ok": a closed dialog prints the pages it shows.
    from = dlg.spFrom->value();
    // Neither box limits the other while the dialog is open, so From 5 and To 3 is possible; it
    // gives 5 to 5.
    to = std::max(from, dlg.spTo->value());
}

void TfrmPages::SetDialogRunner(TDialogRunner runner) { PagesRunner() = std::move(runner); }
