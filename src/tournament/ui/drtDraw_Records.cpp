// The tournament window's knock-out records: the list, creating, opening,
// editing, deleting and re-dating tournaments; the draw page shows the one
// opened.

#include "tournament/ui/drtDraw.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtConfigDraw.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/knockout/ui/drtDraw_Stats.h"
#include "tournament/ui/TournamentDelete.h"
#include "tournament/ui/drtDraw_List.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kFinalsFrom = dr64;  // draws of 64 places and more have a finals sheet

} // namespace

// ---- the list --------------------------------------------------------------------------

void TfrmDraw::FillTournamentList() {
    // The rows carry bare pointers into m_tournaments, so they are removed before the objects they
    // point to are let go.
    lstTournaments->clear();
    m_tournaments.clear();
    GuardCommand([&] {
        ::FillTournamentList(m_tournaments);
    });
    for (const KsmTournamentItem& line : m_tournaments) {
        auto* item = new QListWidgetItem(line.text, lstTournaments);
        // The row does not own the object. The pointer goes in as void* and must come out through
        // the cast in SelectedTournament, and it holds only until the next fill.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(line.object.get())));
    }
    // A refill moves the choice to the first row; TournamentListed puts the earlier choice back
    // afterwards.
    if (lstTournaments->count() > 0) lstTournaments->setCurrentRow(0);
}

// Gives null when no row is current. The object belongs to m_tournaments, so a caller that refills
// the list must copy what it needs first.
TKsmTournaments* TfrmDraw::SelectedTournament() const {
    const QListWidgetItem* item = lstTournaments->currentItem();
    return item ? static_cast<TKsmTournaments*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// ---- the window's state ---------------------------------------------------------------------

void TfrmDraw::EnableTournamentCommands(bool open) {
    // Only the commands whose work is built are enabled; the others of an
    // open tournament are enabled by the parts that do their work.
    cmdEdit->setEnabled(open);
    cmdAdd->setEnabled(open);
    cmdRandom->setEnabled(open);
    cmdExportDraw->setEnabled(open);
    for (QToolButton* b : {cmdClear, cmdRefresh, cmdTime}) b->setEnabled(open);
    cmdWdf->setEnabled(open);
    // Assignment cards: every kind of draw but teams of four.
    cmdList->setEnabled(open && MainSheet().Bracket().Matchtype != 4);
    UpdatePrintCommands();
    for (QAction* a : {mnuSaveHtml, mnuUp}) a->setEnabled(open);
}

void TfrmDraw::ResetToNoTournament() {
    drawPage->ShowNoTournament();
    FillGroupCombo(0);
    EnableTournamentCommands(false);
}

// ---- creating ---------------------------------------------------------------------------------

void TfrmDraw::cmdNewClick() {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Create a new tournament ?")) != mrYes)
        return;
    cmdEdit->setEnabled(false);
    cmdClear->setEnabled(false);
    cmdRefresh->setEnabled(false);
    drawPage->ShowFinalsTab(false);

    TNewTournamentValues v;
    {
        const TDrawSheet& shown = MainSheet();
        TfrmNewTournament dialog(this);
        dialog.PresetNew(shown.Bracket().Playertype, shown.Bracket().Matchtype, shown.DrawType());
        if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return;
        v = dialog.Values();
    }

    // Stored first, as one change: when it fails the window keeps what it showed.
    TKsmTournaments t(SharedDb());
    t.FName = v.Name;
    t.FDescription = v.Description;
    t.FPlayerType = v.PlayerType;
    t.FMatchType = v.MatchType;
    t.FDrawType = v.DrawType;
    t.FGroups = v.Groups;
    t.FSessions = v.Sessions;
    // No id exists yet, so the formats are built with 0; the row gets its id in CreateTournament,
    // and t.Load(t.FId) relies on that.
    const TRoundFormats formats = BuildRoundFormats(0, v.DrawType, v.Startfrom, v.BestOf);
    std::vector<TDrawPlacement> byes;
    for (const int index : ByeOrder(DrawSize(v.DrawType), v.Groups, v.Byes, v.ByeMode))
        byes.push_back({index, true, kByeId});
    // Example: 10 byes asked for and 8 places returned gives "Only 8 of the 10 byes", and the
    // method leaves before the tournament is stored.
    if (static_cast<int>(byes.size()) < v.Byes) {
        // A draw with fewer byes than asked for has places nobody expects.
        ShowError(QStringLiteral("Only %1 of the %2 byes can be placed in a draw of %3 places. The tournament was not "
                                 "created.")
                      .arg(byes.size())
                      .arg(v.Byes)
                      .arg(DrawSize(v.DrawType)));
        return;
    }
    if (!GuardCommand([&] {
        m_records->CreateTournament(t, formats, v.Points, byes);
        t.Load(t.FId);  // the date the database gave the row
    }))
        return;

    drawPage->ShowNewTournament(t, v);
    FillGroupCombo(v.DrawType >= kFinalsFrom ? v.Groups : 0);
    // Comes after the page shows the tournament, because the cards command is enabled by the match
    // type read from the main sheet.
    EnableTournamentCommands(true);
    FillTournamentList();
    pg1->setCurrentWidget(tbDraw);
    ShowInfo(QStringLiteral(
        "Click on the \"Add players to draw....\" button on the menubar to add players to the drawsheet"));
}

// ---- opening ---------------------------------------------------------------------------------

void TfrmDraw::lstTournamentsDblClick() {
    CloseSharedPlayerPool();
    const TKsmTournaments* line = SelectedTournament();
    if (line && line->FId > 0) {
        ApplySinglesFormat();
        ApplyPairsFormat();
        drawPage->OpenTournament(*line);
        EnableTournamentCommands(true);
        // The draw type comes from the list row but the group count from the sheet, so the page
        // has to be opened first.
        FillGroupCombo(line->FDrawType >= kFinalsFrom ? MainSheet().Groups() : 0);
    } else {
        drawPage->pgDraw->setCurrentIndex(0);
    }
    drawPage->FitSheets();
    pg1->setCurrentWidget(tbDraw);
}

// ---- editing ------------------------------------------------------------------------------------

void TfrmDraw::cmdEditClick() {
    // Editing works on the tournament on the draw page, not on the row chosen in the list, which
    // may be another one.
    const TDrawSheet* drSheet = &MainSheet();
    const int id = drSheet->Bracket().TournamentId;
    if (id <= 0) return;
    TKsmTournaments t(SharedDb());
    TEditTournamentPreset stored;
    // Set last inside the guard, so it stays false both when no row is found and when a read
    // fails, and the dialog does not open on half-read values.
    bool loaded = false;
    GuardCommand([&] {
        if (!t.Load(id)) return;
        stored.Formats = m_records->LoadTourFormat(id);
        stored.Points = m_records->LoadRankingPoints(id, t.FDrawType);
        loaded = true;
    });
    if (!loaded) return;
    // The preset mixes two sources: formats and points were just read from the database, the rest
    // comes from the sheet on screen.
    stored.Id = id;
    stored.Name = drSheet->Title();
    stored.Description = drSheet->Description();
    stored.Startfrom = drSheet->Bracket().Startfrom;
    stored.Sessions = drSheet->Sessions();
    stored.Groups = drSheet->Groups();

    TNewTournamentValues v;
    {
        TfrmNewTournament dialog(this);
        dialog.PresetEdit(drSheet->Bracket().Playertype, drSheet->Bracket().Matchtype, drSheet->DrawType(), stored);
        if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return;
        v = dialog.Values();
    }

    // Only these four fields are taken from the dialog. The player, match and draw types keep
    // their loaded values, and the formats are built on t.FDrawType, so an edit does not change
    // the stored draw size.
    t.FName = v.Name;
    t.FDescription = v.Description;
    t.FSessions = v.Sessions;
    t.FGroups = v.Groups;
    if (!GuardCommand([&] {
        m_records->UpdateTournament(t, BuildRoundFormats(id, t.FDrawType, v.Startfrom, v.BestOf), v.Points);
    }))
        return;

    // The page takes the values only after the update has gone through, so a failed one leaves the
    // old values on screen.
    drawPage->TakeEditedTournament(v);
    if (drSheet->DrawType() >= kFinalsFrom && drSheet->Groups() > 1) FillGroupCombo(drSheet->Groups());
    FillTournamentList();
}

// ---- deleting, renaming, dating ---------------------------------------------------------------------

void TfrmDraw::lstTournamentsKeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    TKsmTournaments* line = SelectedTournament();
    if (!line || line->FId <= 0) return;
    const int id = line->FId;
    // The window follows through the notice every tournament window gets.
    AskAndDeleteTournament(id, line->FName);
}

void TfrmDraw::TournamentDeleted(int id) {
    // The page is emptied only if it shows the deleted tournament. The id > 0 test keeps an id of
    // 0 from matching a sheet that holds none.
    if (id > 0 && MainSheet().Bracket().TournamentId == id) ResetToNoTournament();
    FillTournamentList();
    statsPage->FillTournamentCombo();
}

void TfrmDraw::TournamentListed() {
    // A tournament made or changed in any window: the list shows it, and the
    // line chosen here stays chosen.
    const TKsmTournaments* chosen = SelectedTournament();
    // Copied before the refill, which lets go of the object that chosen points to.
    const int id = chosen ? chosen->FId : 0;
    FillTournamentList();
    // Makes one row after another current and stops at the one with the id. Example: tournament 7
    // was chosen and is gone from a list of three: rows 0, 1 and 2 are tried, then row 0 is
    // chosen. With no earlier choice the loop is skipped and the refill's first row stays.
    for (int row = 0; id > 0 && row < lstTournaments->count(); ++row) {
        lstTournaments->setCurrentRow(row);
        const TKsmTournaments* t = SelectedTournament();
        if (t && t->FId == id) break;
        if (row == lstTournaments->count() - 1) lstTournaments->setCurrentRow(0);
    }
    statsPage->FillTournamentCombo();
}

void TfrmDraw::mnuChangeDateClick() {
    TKsmTournaments* line = SelectedTournament();
    if (!line || line->FId <= 0) return;
    QString value = ShortDateText(line->FTheDate.date());
    if (!ksm::prompter().inputText(ProductLine(), QStringLiteral("Set new date:"), value, 0, false)) return;
    // The typed text must match ShortDateFormat, apart from spaces at the ends; otherwise the date
    // is invalid and nothing is stored.
    const QDate date = QLocale().toDate(value.trimmed(), ShortDateFormat());
    if (!date.isValid()) {
        ShowError(QStringLiteral("'%1' is not a valid date").arg(value));
        return;
    }
    if (!GuardCommand([&] {
        m_records->RedateTournament(*line, QDateTime(date, QTime(0, 0)));
    }))
        return;
    // Only repaints. The rows are not rebuilt, so the choice and the pointers they hold stay as
    // they are.
    lstTournaments->viewport()->update();
}

TfrmDraw* TfrmDraw::OpenStoredTournament(QMdiArea* area, int tournamentId) {
    auto* w = new TfrmDraw(area);
    w->show();
    for (int row = 0; row < w->lstTournaments->count(); ++row) {
        // Opening goes the way of a double-click: the row is made current first, because the
        // handler reads the chosen row. If the id is not in the list, the window is still
        // returned, with the last row chosen and no tournament opened here.
        w->lstTournaments->setCurrentRow(row);
        const TKsmTournaments* t = w->SelectedTournament();
        if (t && t->FId == tournamentId) {
            w->lstTournamentsDblClick();
            break;
        }
    }
    return w;
}
