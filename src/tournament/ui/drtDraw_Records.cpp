// The tournament window's knock-out records: the list, creating, opening,
// editing, deleting, renaming and re-dating tournaments, and filling the
// two sheets from their stored rows.

#include "tournament/ui/drtDraw.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/ui/TournamentDelete.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtConfigDraw.h"
#include "tournament/ui/drtDraw_List.h"
#include "tournament/knockout/ui/drtDraw_Stats.h"
#include "data/ui/KsmCommandGuard.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>

#include <algorithm>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kFinalsFrom = dr64;  // draws of 64 places and more have a finals sheet

// Painting of a sheet off and the window's input blocked while it is
// filled; both back in every case.
class TSheetFill {
public:
    TSheetFill(TDrawSheet& sheet, QWidget& window) : m_sheet(sheet), m_window(window) {
        m_sheet.Loading = true;
        m_sheet.setUpdatesEnabled(false);
        m_window.setEnabled(false);
    }
    ~TSheetFill() {
        m_sheet.Loading = false;
        m_sheet.setUpdatesEnabled(true);
        m_window.setEnabled(true);
        m_sheet.viewport()->update();
    }
    TSheetFill(const TSheetFill&) = delete;
    TSheetFill& operator=(const TSheetFill&) = delete;

private:
    TDrawSheet& m_sheet;
    QWidget& m_window;
};

} // namespace

// ---- the list --------------------------------------------------------------------------

void TfrmDraw::FillTournamentList() {
    lstTournaments->clear();
    m_tournaments.clear();
    GuardCommand([&] {
        ::FillTournamentList(m_tournaments);
    });
    for (const KsmTournamentItem& line : m_tournaments) {
        auto* item = new QListWidgetItem(line.text, lstTournaments);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(line.object.get())));
    }
    if (lstTournaments->count() > 0) lstTournaments->setCurrentRow(0);
}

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
    cmdList->setEnabled(open && drSheet->Matchtype != 4);
    UpdatePrintCommands();
    for (QAction* a : {mnuSaveHtml, mnuUp}) a->setEnabled(open);
}

void TfrmDraw::TakeTournament(const TKsmTournaments& t, int startfrom) {
    drSheet->TournamentId = 0;
    drSheet->SetDrawType(static_cast<TDrawType>(t.FDrawType));
    drSheet->SetGroups(std::max(1, t.FGroups));
    drSheet->SetSessions(std::max(1, t.FSessions));
    drSheet->SetDescription(t.FDescription);
    drSheet->SetTitle(t.FName);
    drSheet->Playertype = t.FPlayerType;
    drSheet->Matchtype = t.FMatchType;
    drSheet->Startfrom = startfrom;
    drSheet->Pairsname = cmbPairs->currentIndex();
    drSheet->Singlesname = cmbSingles->currentIndex();
    drSheet->TournamentId = t.FId;
}

void TfrmDraw::PrepareFinals(const QString& name) {
    drFinals->ClearMatches();
    drFinals->SetDrawType(dr32);
    drFinals->Pairsname = drSheet->Pairsname;
    drFinals->Singlesname = drSheet->Singlesname;
    drFinals->Playertype = drSheet->Playertype;
    drFinals->Matchtype = drSheet->Matchtype;
    drFinals->Startfrom = drSheet->Startfrom;
    drFinals->TournamentId = drSheet->TournamentId;
    drFinals->SetSessions(drSheet->Sessions());
    drFinals->SetTitle(QStringLiteral("The Finals - ") + name);
    drFinals->SetDescription(drSheet->Description());
    // The finals' entries come from the main draw's last rounds, which the
    // finals part of the window places.
    LoadTourFormat(drSheet->TournamentId, *drFinals, true);
    drFinals->UpdateRoundCaptions();
    ShowFinalsTab(true);
}

void TfrmDraw::ResetToNoTournament() {
    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        sheet->ResetSheet();
        sheet->TournamentId = 0;
        sheet->SetTitle(QStringLiteral("Tournament title"));
        sheet->SetDescription(QStringLiteral("Tournament description"));
    }
    cmbGroup->clear();
    cmbGroup->setEnabled(false);
    ShowFinalsTab(false);
    EnableTournamentCommands(false);
}

// ---- creating ---------------------------------------------------------------------------------

void TfrmDraw::cmdNewClick() {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Create a new tournament ?")) != mrYes)
        return;
    cmdEdit->setEnabled(false);
    cmdClear->setEnabled(false);
    cmdRefresh->setEnabled(false);
    ShowFinalsTab(false);

    TNewTournamentValues v;
    {
        TfrmNewTournament dialog(this);
        dialog.PresetNew(drSheet->Playertype, drSheet->Matchtype, drSheet->DrawType());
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
    const TRoundFormats formats = BuildRoundFormats(0, v.DrawType, v.Startfrom, v.BestOf);
    std::vector<TDrawPlacement> byes;
    for (const int index : ByeOrder(DrawSize(v.DrawType), v.Groups, v.Byes, v.ByeMode))
        byes.push_back({index, true, kByeId});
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

    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        sheet->ClearMatches();
        sheet->TournamentId = 0;
    }
    TakeTournament(t, v.Startfrom);
    cmbGroup->clear();
    cmbGroup->setEnabled(false);
    EnableTournamentCommands(true);
    ShowInfo(QStringLiteral("Click on the \"Add players to draw....\" button on the menubar to add players to the drawsheet"));
    LoadTourFormat(t.FId, *drSheet, false);
    if (v.DrawType >= kFinalsFrom) {
        FillGroupCombo(v.Groups);
        PrepareFinals(t.FName);
        NumberMainDrawGroups();
    }
    FillTournamentList();
    drSheet->UpdateRoundCaptions();
    // The byes' rows are stored already: the sheet only shows them.
    m_play->ShowByes(v.Byes, v.Groups, v.ByeMode);
    ApplyBoxWidths();
    FitSheets();
    pg1->setCurrentWidget(tbDraw);
}

// ---- opening ---------------------------------------------------------------------------------

void TfrmDraw::lstTournamentsDblClick() {
    CloseSharedPlayerPool();
    pgDraw->setCurrentIndex(0);
    const TKsmTournaments* line = SelectedTournament();
    if (line && line->FId > 0) {
        ksm::WaitCursor busy;
        drSheet->ScrollToSheetPoint({0, 0});
        ApplySinglesFormat();
        ApplyPairsFormat();
        drSheet->ClearMatches();
        drFinals->ClearMatches();
        ShowFinalsTab(false);
        const TRoundFormats stored = m_records->LoadTourFormat(line->FId);
        TakeTournament(*line, stored.Startfrom > 0 ? stored.Startfrom : drSheet->Startfrom);
        EnableTournamentCommands(true);
        LoadTourFormat(line->FId, *drSheet, false);
        if (stored.Startfrom > 0) drFinals->Startfrom = stored.Startfrom;
        if (drSheet->Matchtype == 0) LoadSinglesDraw(*drSheet);
        else LoadDraw(*drSheet);
        ApplyBoxWidths();
        drSheet->UpdateRoundCaptions();
        cmbGroup->clear();
        cmbGroup->setEnabled(false);
        if (line->FDrawType >= kFinalsFrom) {
            PrepareFinals(line->FName);
            LoadFinals(*drSheet, *drFinals);
            drFinals->SetLabelWidth(spBoxWidth->AsInteger());
            FillGroupCombo(drSheet->Groups());
            NumberMainDrawGroups();
        }
    }
    FitSheets();
    pg1->setCurrentWidget(tbDraw);
}

void TfrmDraw::LoadTourFormat(int tournamentId, TDrawSheet& sheet, bool finals) {
    if (!GuardCommand([&] {
        sheet.RoundFormats = finals ? m_records->LoadFinalsFormat(tournamentId) : m_records->LoadTourFormat(tournamentId);
    }))
        return;
    if (finals) sheet.ApplyFinalsFormats();
    else sheet.ApplyRoundFormats();
}

void TfrmDraw::LoadDraw(TDrawSheet& sheet) {
    PlaceRows(sheet, false);
    FitSheets();
}

void TfrmDraw::LoadSinglesDraw(TDrawSheet& sheet) { PlaceRows(sheet, true); }

void TfrmDraw::PlaceRows(TDrawSheet& sheet, bool singles) {
    std::vector<TDrawRow> rows;
    if (!GuardCommand([&] {
        rows = m_drawStore->LoadDrawRows(sheet.TournamentId, singles);
    }))
        return;
    // All rows in one pass with the window blocked: no message arrives
    // while the sheet is half filled.
    TSheetFill fill(sheet, *this);
    pgBarLoad->setRange(0, std::max<int>(1, static_cast<int>(rows.size())));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDrawRow& r = rows[i];
        if (singles)
            sheet.PlacePlayerRec(r.Player, r.PlayerId, r.MatchNum, r.Upper, r.LegsWon, r.MatchId, false);
        else
            sheet.PlacePlayer(r.PlayerId, r.MatchNum, r.Upper, r.LegsWon, r.MatchId, false);
        // Board and time from the first row of each match: a match left with
        // its lower row only still shows them.
        const bool firstOfMatch = i == 0 || rows[i - 1].MatchNum != r.MatchNum;
        if (firstOfMatch && r.MatchNum >= 0 && r.MatchNum <= sheet.GetHighMatch()) {
            TDrawLabel& box = sheet.GetMatchLabel(r.MatchNum);
            box.SetBoard(r.Board);
            box.SetTime(r.BTime);
        }
        pgBarLoad->setValue(static_cast<int>(i) + 1);
    }
    ResetLoadProgress();
}

// ---- editing ------------------------------------------------------------------------------------

void TfrmDraw::cmdEditClick() {
    const int id = drSheet->TournamentId;
    if (id <= 0) return;
    TKsmTournaments t(SharedDb());
    TEditTournamentPreset stored;
    bool loaded = false;
    GuardCommand([&] {
        if (!t.Load(id)) return;
        stored.Formats = m_records->LoadTourFormat(id);
        stored.Points = m_records->LoadRankingPoints(id, t.FDrawType);
        loaded = true;
    });
    if (!loaded) return;
    stored.Id = id;
    stored.Name = drSheet->Title();
    stored.Description = drSheet->Description();
    stored.Startfrom = drSheet->Startfrom;
    stored.Sessions = drSheet->Sessions();
    stored.Groups = drSheet->Groups();

    TNewTournamentValues v;
    {
        TfrmNewTournament dialog(this);
        dialog.PresetEdit(drSheet->Playertype, drSheet->Matchtype, drSheet->DrawType(), stored);
        if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return;
        v = dialog.Values();
    }

    t.FName = v.Name;
    t.FDescription = v.Description;
    t.FSessions = v.Sessions;
    t.FGroups = v.Groups;
    if (!GuardCommand([&] {
        m_records->UpdateTournament(t, BuildRoundFormats(id, t.FDrawType, v.Startfrom, v.BestOf), v.Points);
    }))
        return;

    const bool groupsChanged = v.Groups != drSheet->Groups();
    drSheet->SetDescription(v.Description);
    drSheet->SetTitle(v.Name);
    drSheet->SetSessions(v.Sessions);
    drSheet->Startfrom = v.Startfrom;
    if (groupsChanged) drSheet->SetGroups(v.Groups);
    LoadTourFormat(id, *drSheet, false);
    drSheet->UpdateRoundCaptions();
    if (drSheet->DrawType() >= kFinalsFrom && drSheet->Groups() > 1) {
        FillGroupCombo(drSheet->Groups());
        drFinals->SetSessions(v.Sessions);
        drFinals->Startfrom = v.Startfrom;
        LoadTourFormat(id, *drFinals, true);
        drFinals->UpdateRoundCaptions();
    }
    FillTournamentList();
    if (groupsChanged) {
        LoadDraw(*drSheet);
        NumberMainDrawGroups();
    }
    drSheet->SetLabelWidth(spBoxWidth->AsInteger());
    drFinals->SetLabelWidth(spBoxWidth->AsInteger());
}

// ---- deleting, renaming, dating ---------------------------------------------------------------------

void TfrmDraw::lstTournamentsKeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    TKsmTournaments* line = SelectedTournament();
    if (!line || line->FId <= 0) return;
    const int id = line->FId;
    if (!AskAndDeleteTournament(id, line->FName)) return;
    if (drSheet->TournamentId == id) ResetToNoTournament();
    FillTournamentList();
    statsPage->FillTournamentCombo();
}

void TfrmDraw::drSheetTournamentTitleClick() { RenameTournament(true); }

void TfrmDraw::drSheetDescriptionClick() { RenameTournament(false); }

void TfrmDraw::RenameTournament(bool title) {
    if (drSheet->TournamentId <= 0) return;
    QString value = title ? drSheet->Title() : drSheet->Description();
    const bool ok = title ? ksm::prompter().inputText(QStringLiteral("Tournament title"),
                                                      QStringLiteral("Enter tournament title:"), value,
                                                      TKsmTournaments::MaxNameLength, false)
                          : ksm::prompter().inputText(QStringLiteral("Tournament description"),
                                                      QStringLiteral("Enter tournament description:"), value,
                                                      TKsmTournaments::MaxDescriptionLength, false);
    if (!ok) return;
    TKsmTournaments t(SharedDb());
    t.SetId(drSheet->TournamentId);
    // On failure the sheet keeps the stored text.
    if (!GuardCommand([&] {
            if (title) t.SaveName(value);
            else t.SaveDescription(value);
        }))
        return;
    if (title) drSheet->SetTitle(value);
    else drSheet->SetDescription(value);
}

void TfrmDraw::mnuChangeDateClick() {
    TKsmTournaments* line = SelectedTournament();
    if (!line || line->FId <= 0) return;
    QString value = ShortDateText(line->FTheDate.date());
    if (!ksm::prompter().inputText(ProductLine(), QStringLiteral("Set new date:"), value, 0, false)) return;
    const QDate date = QLocale().toDate(value.trimmed(), ShortDateFormat());
    if (!date.isValid()) {
        ShowError(QStringLiteral("'%1' is not a valid date").arg(value));
        return;
    }
    if (!GuardCommand([&] {
        line->SaveDate(QDateTime(date, QTime(0, 0)));
    }))
        return;
    lstTournaments->viewport()->update();
}
