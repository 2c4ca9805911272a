// The main window's commands on the active match, its database commands and
// the messages it handles.

#include "app/drtMdiMain.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtUtils.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Services.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtRebuildStats.h"
#include "data/stats/drtSingleStats.h"
#include "data/ui/drtLaunchers.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/KsmRebuildBar.h"
#include "match/KmMessages.h"
#include "match/KsmMatchController.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtMatchWiz.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "records/ui/drtImpMatch.h"
#include "records/ui/drtRegPlayers.h"
#include "reports/drtMatchSheets.h"
#include "reports/ui/KsmPrintRunner.h"
#include "settings/keys/ProgramSettings.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>

namespace {
// Shown when no scoring window exists at all, by GuardActiveMatch and by the print command.
const QString kNoMatch =
    QStringLiteral("No match started !\r\nChoose \"New Match\" from File menu.");
// Shown when scoring windows exist but the current child window is not one of them.
const QString kNoActiveMatch =
    QStringLiteral("No match window is active or in focus !\r\nActivate a match window and try again.");

// Takes the list by value, so the reversal works on its own copy. The broadcasts below use it to
// reach windows in the opposite order to the one the registry lists them in.
QList<ksm::WindowHandle> Reversed(QList<ksm::WindowHandle> list) {
    std::reverse(list.begin(), list.end());
    return list;
}
} // namespace

// ---- the active match ---------------------------------------------------------

QMdiSubWindow* TfrmMDImain::ActiveChild() const { return m_mdi->currentSubWindow(); }

// Writes the tag even when it returns null: 0 without a message target, otherwise the window's own
// tag. With the cricket scorer active, the caller gets KM_TAG_SCORER together with a null pointer,
// so the pointer must be tested and not the tag.
KsmScoringWindow* TfrmMDImain::ActiveScoringWindow(int* tag) const {
    auto* target = dynamic_cast<ksm::MessageTarget*>(ActiveChild());
    *tag = target ? target->windowTag() : 0;
    if (*tag == KM_TAG_X01) return dynamic_cast<KsmScoringWindow*>(target);
    // Of the Tag 2 windows only the test scorer takes these commands, not the cricket scorer.
    if (*tag == KM_TAG_SCORER && target->windowClassName() == QLatin1String("TfrmScore"))
        return dynamic_cast<KsmScoringWindow*>(target);
    return nullptr;
}

// Counts by tag alone, so a cricket scorer counts here although ActiveScoringWindow returns null
// for it.
int TfrmMDImain::CountScoringWindows() const {
    return static_cast<int>(ksm::WindowRegistry::childrenByTag(handle(), KM_TAG_X01).size() +
                            ksm::WindowRegistry::childrenByTag(handle(), KM_TAG_SCORER).size());
}

// Tells "no match at all" from "a match, but not in front", with a message for each. A cricket
// scorer passes, because just the tag is tested. Callers therefore still check ActiveScoringWindow
// for null afterwards and leave without a message.
bool TfrmMDImain::GuardActiveMatch() {
    if (CountScoringWindows() == 0) {
        ShowMessage(kNoMatch);
        return false;
    }
    auto* target = dynamic_cast<ksm::MessageTarget*>(ActiveChild());
    const int tag = target ? target->windowTag() : 0;
    if (tag != KM_TAG_X01 && tag != KM_TAG_SCORER) {
        ShowMessage(kNoActiveMatch);
        return false;
    }
    return true;
}

// With an empty player table the register has been opened instead, and no wizard follows.
void TfrmMDImain::mnuNewMatchClick() {
    if (OpenRegisterWhenEmpty()) return;
    StartNewMatch();
}

// Clears the tie-break check first, so the choice made for an earlier match does not show for the
// new one.
void TfrmMDImain::StartNewMatch() {
    mnuTieBreak->setChecked(false);
    auto* wizard = new TfrmConfigMatch(m_mdi);
    wizard->show();
}

// The undo may change the match or close its window, so the side, the undo parameter and the
// handle are fetched before KM_UNDO is sent. An X01 window then gets its throwing side set
// directly, while the test scorer is told by message.
void TfrmMDImain::mnuUndoClick() {
    if (!GuardActiveMatch()) return;
    int tag = 0;
    KsmScoringWindow* w = ActiveScoringWindow(&tag);
    if (!w) return;
    const int side = w->ScoringMatch().LastSide;
    const int lParam = w->UndoParam();
    const ksm::WindowHandle h = dynamic_cast<ksm::MessageTarget*>(ActiveChild())->handle();
    ksm::SendMessage(h, KM_UNDO, 0, lParam);
    if (tag == KM_TAG_X01) {
        // The pointer w may no longer be valid after the send. The handle is looked up again
        // before w is touched.
        if (!ksm::WindowRegistry::find(h)) return;  // closed by its undo
        w->ScoringMatch().ThrowingSide = side;
        w->SetTurn(side, false);
    } else {
        ksm::SendMessage(h, KM_SETSIDE, 0, side);
    }
}

// Changes nothing unless the match is played in sets. The check mark is flipped here, which is why
// the handler in CreateMenus first takes back the action's own toggle.
void TfrmMDImain::mnuTieBreakClick() {
    if (!GuardActiveMatch()) return;
    int tag = 0;
    KsmScoringWindow* w = ActiveScoringWindow(&tag);
    if (!w) return;
    KsmMatchController& m = w->ScoringMatch();
    if (!m.Left().SetActive) return;
    const bool on = !mnuTieBreak->isChecked();
    mnuTieBreak->setChecked(on);
    // Both sides carry their own flag and must agree, so they are written together.
    m.Left().TieBreak = on;
    m.Right().TieBreak = on;
}

void TfrmMDImain::mnuSetTitleClick() {
    if (!GuardActiveMatch()) return;
    int tag = 0;
    KsmScoringWindow* w = ActiveScoringWindow(&tag);
    if (!w) return;
    const int id = w->ScoringMatch().Left().MatchId;
    // An id below 1 means the match has no log entry that could hold a title.
    if (id < 1) {
        ShowMessage(QStringLiteral("Match not logged !"));
        return;
    }
    const QString old = GetMatchTitle(id);
    QString title = old;
    if (!ksm::prompter().inputText(QStringLiteral("Matchtitle"), QStringLiteral("Title"), title, 0, false)) return;
    // Saves only a changed title of at least two characters. An emptied box or a single letter
    // leaves the stored title as it was, without a message.
    if (title != old && title.size() > 1) SetMatchTitle(id, title);
}

// Needs an X01 window in front. With another child active it returns without a message.
void TfrmMDImain::mnuShowstatsClick() {
    if (OpenMatchCount <= 0) return;
    auto* x = dynamic_cast<TfrmMain*>(ActiveChild());
    if (!x || x->windowTag() != KM_TAG_X01) return;
    GuardCommand([&] {
        ShowMatchEndStats(x->MatchEndSource());
    });
}

void TfrmMDImain::ReloadTemplateMenus() {
    ksm::SendMessageToAll(Reversed(ksm::WindowRegistry::childrenByTag(handle(), KM_TAG_X01)), KM_RELOADTEMPLATES);
}

// The tag travels as lParam. Choosing "Hide" in the pop-up menu, for example, sends 3 to each
// TfrmMain child.
void TfrmMDImain::SendFloatCommand(int tag) {
    ksm::SendMessageToAll(Reversed(ksm::WindowRegistry::childrenByClass(handle(), QStringLiteral("TfrmMain"))),
                          KM_FLOATCOMMAND, 0, tag);
}

// Writes straight into each open match instead of sending a message. Each handle is resolved
// again, and one that no longer leads to a TfrmMain is skipped.
void TfrmMDImain::ApplyDartsOnDoubles(bool value) {
    for (ksm::WindowHandle h : ksm::WindowRegistry::childrenByClass(handle(), QStringLiteral("TfrmMain")))
        if (auto* w = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h))) w->Match().RegisterDoubles = value;
}

// The check mark is flipped first because the saved setting and the open matches both take their
// value from it.
void TfrmMDImain::mnuRegOnDoubleClick() {
    mnuRegOnDouble->setChecked(!mnuRegOnDouble->isChecked());
    ksm::setting::RegisterOnDoubles.write(mnuRegOnDouble->isChecked());
    ApplyDartsOnDoubles(mnuRegOnDouble->isChecked());
}

bool TfrmMDImain::RegisterIsEmpty() const {
    return ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) AS Num FROM Players")).toInt() == 0;
}

// An open match wizard takes the request itself, and the first one found gets it. Without a wizard
// the register opens on its own.
void TfrmMDImain::mnuSubAddClick() {
    const QList<ksm::WindowHandle> wizards = ksm::WindowRegistry::byCaption(KmWizardCaption());
    if (!wizards.isEmpty()) {
        ksm::SendMessage(wizards.first(), KM_ADDPLAYERS, 0, 0);
        return;
    }
    OpenPlayerRegister();
}

void TfrmMDImain::OpenPlayerRegister() { ShowPlayerRegister(m_mdi, 0, 0, 0); }

// Returns true when the caller must stop: the table was empty and the register has been opened.
// Just one player is enough to return false, although the message speaks of two.
bool TfrmMDImain::OpenRegisterWhenEmpty() {
    if (!RegisterIsEmpty()) return false;
    ShowInfo(QStringLiteral("Before you can start a match you must add 2 or more players to the database."));
    OpenPlayerRegister();
    return true;
}

// Falls back to 501 when the active child is not a TfrmMain. The null test on x also comes before
// its tag is read.
int TfrmMDImain::LegsStartScore() const {
    auto* x = dynamic_cast<TfrmMain*>(ActiveChild());
    return LegsWindowStartScore(OpenMatchCount, x && x->windowTag() == KM_TAG_X01,
                                x ? x->strScore1->GameFormat() : 501);
}

// ---- status bar -------------------------------------------------------------------

void TfrmMDImain::ShowCurrentDatabase() {
    // The window is built before the start looks for its database: where
    // the program's folder cannot be made the panel stays empty, and the
    // start says why and ends.
    QString file;
    ReadQuietly([&] { file = CurrentDatabaseFile(); });
    stPanels[1]->setText(file);
    stPanels[1]->setToolTip(file);
}

// Receives the index that CreateStatusBar bound to the clicked panel. Panel 1 opens the folder of
// the current database, panel 2 the floating window menu, and the others do nothing.
void TfrmMDImain::StatusPanelAction(int panelIndex) {
    if (panelIndex == 1) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(CurrentDatabaseFile()).absolutePath()));
    } else if (panelIndex == 2) {
        // Worked out at each opening, so the items match the scoring windows open at that moment.
        const bool open = CountScoringWindows() > 0;
        mnuShave->setEnabled(open);
        mnuP->menuAction()->setEnabled(open);
        mnuShdarts->setEnabled(open);
        QPoint at = QCursor::pos();
        // Integer division rounds the height down to a multiple of 8: 203 / 8 gives 25, and 25 * 8
        // gives 200.
        at.setY(at.y() / 8 * 8);
        popMain->popup(at);
    }
}

// ---- database commands ---------------------------------------------------------------

void TfrmMDImain::mnuCreateDbClick() {
    ShowInfo(QStringLiteral("IF ANSWERING YES TO SET THE NEW DATABASE AS ACTIVE, ALL OPEN WINDOWS WILL BE CLOSED !"));
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Create a new blank database ?")) != mrYes)
        return;
    QString file;
    // Stays false both when the dialog reports no new database and when the guarded call does not
    // complete, so one test covers the two.
    bool created = false;
    GuardCommand([&] { created = CreateDatabaseDialog(file); });
    if (!created) return;
    OfferNewDatabase(file);
}

// Clears before looking for the folder, so a failed lookup leaves an empty menu and not an
// outdated list.
void TfrmMDImain::FillDatabasesMenu() {
    dbMenu->clear();
    QString folder;
    if (!ReadQuietly([&] { folder = DatabaseFolder(); })) return;  // no folder, no databases to list
    // The extension is compared here, in any case as the "*.ksm" filter
    // did: a name filter builds a pattern matcher at every start. Sorted
    // as a person reads the names, without regard to case.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        const QString caption = f.fileName();
        if (!caption.endsWith(QLatin1String(".ksm"), Qt::CaseInsensitive)) continue;
        // "&" in a file name is shown, not taken as a mnemonic.
        QAction* a = dbMenu->addAction(DoubleAmpersands(caption));
        // The real file name is kept as data, since the visible text may have doubled ampersands.
        // MarkOpenDatabase builds its paths from it.
        a->setData(caption);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, caption] { menuDatabaseClick(caption); });
    }
    MarkOpenDatabase();
}

void TfrmMDImain::MarkOpenDatabase() {
    // The open file carries the check, whichever way it was opened; choosing
    // it again only asks, as any other entry does.
    QString folder;
    if (!ReadQuietly([&] { folder = DatabaseFolder(); })) return;
    const QFileInfo open(CurrentDatabaseFile());
    // Compares file locations through QFileInfo and not the plain path texts.
    for (QAction* a : dbMenu->actions())
        a->setChecked(QFileInfo(folder + QLatin1Char('/') + a->data().toString()) == open);
}

void TfrmMDImain::menuDatabaseClick(const QString& caption) {
    QString folder;
    if (!GuardCommand([&] {
        folder = DatabaseFolder();
    }))
        return;
    const QString path = folder + QLatin1Char('/') + caption;
    // The file may have been moved or deleted since the menu was filled.
    if (QFileInfo::exists(path)) ConfirmOpenDatabase(path);
    else ShowError(path + QStringLiteral(" does not exist !"));
}

// Returns true only when the import window was opened. Cancelling, choosing the current database,
// a failed check and a missing Matchlog table each return false.
bool TfrmMDImain::ImportMatch(const QString& chosen) {
    QString file = chosen;
    if (file.isEmpty()) {
        ksm::FileDialogRequest r;
        r.kind = ksm::FileDialogKind::Open;
        r.caption = QStringLiteral("Open database to import from...");
        r.directory = m_openFolder;
        r.fileName = QStringLiteral("*.ksm");
        r.filter = QStringLiteral("Kestrum DB (*.ksm)");
        file = ksm::prompter().fileDialog(r);
        if (file.isEmpty()) return false;
    }
    // The current database reached through a link or another spelling is the same file.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // A file that does not exist has an empty canonical path. Without the first test, two missing
    // files would compare as equal.
    if (!canonical.isEmpty() && canonical == QFileInfo(CurrentDatabaseFile()).canonicalFilePath()) {
        ShowError(QStringLiteral("Error: Source and destination is the same !"));
        return false;
    }
    bool hasLog = false;
    if (!GuardCommand([&] {
        hasLog = TableExistsInFile(BuildConnectionString(file), QStringLiteral("Matchlog"));
    }))
        return false;
    if (!hasLog) {
        ShowError(QStringLiteral("Error: Import aborted. Matchlog not found !"));
        return false;
    }
    return ShowImportMatchWindow(m_mdi, file) != nullptr;
}

// Puts the archive beside the database. The stamp has fourteen digits from year down to second, so
// names sort by time and backups in different seconds get different names.
QString TfrmMDImain::BackupArchiveName(const QString& databaseFile, const QDateTime& when) {
    const QString folder = QFileInfo(databaseFile).absolutePath();
    return QDir(folder).filePath(QStringLiteral("BACKUP") + when.toString(QStringLiteral("yyyyMMddHHmmss")) +
                                 QStringLiteral(".zip"));
}

// Writes to error only on failure, so the pointer must not be null.
bool TfrmMDImain::BackupDatabase(const QString& file, const QString& archive, QString* error) {
    TKsmZip zip;
    zip.SetArchiveName(archive);
    if (zip.SetFileName(file)) return true;
    *error = zip.ErrorText();
    return false;
}

void TfrmMDImain::mnuBackupClick() {
    // Counts every child window, not just matches, because the connection is closed during the
    // copy.
    if (!m_mdi->subWindowList().isEmpty()) {
        ShowInfo(QStringLiteral("Backup aborted. All open windows in Ksm must be closed !"));
        return;
    }
    const QString file = m_conn ? m_conn->path() : CurrentDatabaseFile();
    const QString archive = BackupArchiveName(file, CurrentDateTime());
    QString error;
    bool ok = false;
    // Starts true, so running without a connection is not reported as a failed reopening.
    bool reopened = true;
    {
        ksm::WaitCursor busy;
        // Closed, the file is masked on disk, and so it goes into the archive.
        if (m_conn) m_conn->close();
        // A failure here must not return early: the connection still has to be opened again below.
        ok = BackupDatabase(file, archive, &error);
        if (m_conn) {
            QString openError;
            reopened = m_conn->open(file, &openError);
            if (!reopened) error = openError;
        }
    }
    // A database that did not reopen is reported first and alone, and its error replaces one from
    // the archive.
    if (!reopened) {
        ShowError(error);
        return;
    }
    if (!ok) {
        ShowError(QStringLiteral("Backup of database %1 to file %2 failed: %3").arg(file, archive, error));
        return;
    }
    ShowInfo(QStringLiteral("Database ") + file + QStringLiteral(" backed up to file ") + archive);
}

void TfrmMDImain::mnuCheckClick() {
    if (AskYesNo(QStringLiteral("Continue"), QStringLiteral("Cancel"),
                 QStringLiteral("Make sure you have a backup copy of the database before checking/reconstruction "
                                "missing stats !")) != mrYes)
        return;
    int added = 0;
    // Nothing is reported as added when the guarded call fails.
    if (!GuardCommand([&] { added = RebuildSingleStats(); })) return;
    ShowMessage(CountText(added, QStringLiteral("match"), QStringLiteral("matches")) +
                QStringLiteral(" added to the single match stats"));
}

void TfrmMDImain::mnuRebuildClick() {
    // The rebuild recomputes a running match from its stored legs only and
    // would drop the leg in progress; a computer opponent also keeps
    // throwing while input is blocked.
    if (CountScoringWindows() > 0) {
        ShowInfo(QStringLiteral("Rebuild aborted. All match windows in Ksm must be closed !"));
        return;
    }
    if (AskYesNo(QStringLiteral("Rebuild"), QStringLiteral("Cancel"),
                 QStringLiteral("Rebuild all stats in database ?\r\nWARNING: This process may take a couple of "
                                "minutes to complete !")) != mrYes)
        return;
    ShowBottomBar();
    // Input stays blocked while the run holds its transaction open.
    setEnabled(false);
    // Put back before any box, so it shows over a window that takes input.
    const auto putBack = [this] {
        setEnabled(true);
        pBar->hide();
    };
    QList<TRebuildFailure> failed;
    // On failure this method returns without calling putBack itself. It hands it to GuardCommand
    // for that path, and the success path calls it on the next line.
    if (!GuardCommand([&] { failed = RebuildAllStatsOnBar(pBar); }, putBack)) return;
    putBack();
    if (failed.isEmpty()) {
        ShowInfo(QStringLiteral("Stats successfully rebuilt !"));
        return;
    }
    // Reached when the run finished but some entries failed, so the message is built from that
    // list.
    ShowError(RebuildFailureText(failed));
}

void TfrmMDImain::mnuPrtCurrmatchClick() {
    if (CountScoringWindows() == 0) {
        ShowMessage(kNoMatch);
        return;
    }
    int tag = 0;
    KsmScoringWindow* w = ActiveScoringWindow(&tag);
    if (!w) return;
    // Caption and match id are read before the print dialog opens. The lambda holds them by
    // reference, so it must run before this method returns.
    const QString caption = ActiveChild() ? ActiveChild()->windowTitle() : QString();
    const int matchId = w->ScoringMatch().Left().MatchId;
    PrintAfterDialog(false, [&](KsmReportDevice& printer) {
        PrintMatchSheets(matchId, caption, QString(), mslScoreSheets, printer);
    });
}

void TfrmMDImain::mnuPrintSetupClick() {
    // The dialog edits the program's shared printer object, so accepted settings stay there for
    // later print jobs.
    QPageSetupDialog dlg(&ksm::programPrinter(), this);
    ksm::prompter().runDialog(dlg);
}

void TfrmMDImain::mnuDbInfoClick() {
    ShowInfo(QStringLiteral("Current database: %1").arg(CurrentDatabaseFile()));
}

// ---- messages ----------------------------------------------------------------------------

void TfrmMDImain::HandleMessage(ksm::WindowMessage& m) {
    // Unknown messages leave through default without being marked as handled. A case that ends
    // with break reaches the last line and is marked.
    switch (m.msg) {
    case KM_MATCHOPENED:
        ++OpenMatchCount;
        UpdateMatchMenus();
        break;
    case KM_MATCHCLOSED:
        --OpenMatchCount;
        UpdateMatchMenus();
        break;
    // Takes 0 for normal, 1 for minimized and 2 for maximized; another value is left unhandled.
    // Clearing just these two bits keeps other states, such as full screen.
    case KM_SETWINDOWSTATE: {
        const Qt::WindowStates keep = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (m.lParam == 0) setWindowState(keep);
        else if (m.lParam == 1) setWindowState(keep | Qt::WindowMinimized);
        else if (m.lParam == 2) setWindowState(keep | Qt::WindowMaximized);
        else return;
        break;
    }
    // Overrides what UpdateMatchMenus set, until the next match opens or closes.
    case KM_UNDOAVAILABLE: mnuUndo->setEnabled(m.lParam != 0); break;
    case KM_TIEBREAKCHECK: mnuTieBreak->setChecked(m.lParam != 0); break;
    case KM_RECOLOR:
        ApplyColours();
        break;
    default: return;
    }
    m.handled = true;
}
