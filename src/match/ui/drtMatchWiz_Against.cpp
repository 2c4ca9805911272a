/*
 * Lists the recorded matches of another competition database and turns a ticked box into the
 * choice of whom a new match replays. OpenFile unpacks an archive when given one, makes a usable
 * copy, puts it into one process-wide holder and has FillList build the grid. CheckBoxMouseUp and
 * AllMouseUp then set the match id, side, opponent ids and name, and enable Start while a choice
 * stands. FillMatchAgainst packs those fields together with the copy's path for the match start.
 * Hidden grid columns carry the ids that lead from a clicked row back to the database.
 */
#include "match/ui/drtMatchWiz_Against.h"

#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtPlayAgainst.h"
#include "platform/KsmWaitCursor.h"
#include "platform/KsmWorkFolder.h"
#include "data/ui/KsmCommandGuard.h"

#include <QApplication>
#include <QAtomicInt>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace {

// The temporary copy behind the panel; removed when the next file is opened
// and at the end of the run.
struct TAgainstCopy {
    TDatabaseCopy copy;
    void Replace(TDatabaseCopy&& next) { copy = std::move(next); }
};

// A function-local static is built on first use and destroyed at program exit, so the copy
// outlives the panel that opened it.
TAgainstCopy& AgainstCopy() {
    static TAgainstCopy copy;
    return copy;
}

// Qt registers database connections under a name, and reusing one replaces the earlier connection.
// The counter gives ksm_play_against_0, then ksm_play_against_1 and so on, so FillList and a later
// box click do not collide.
QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ksm_play_against_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Grid columns in display order, from 0. The loops rely on colLeft to colBoth (4 to 6) being
// adjacent box columns and on colMatch to colRightId (7 to 9) being the hidden ids, so a new
// column must not split either run.
enum { colNumber, colTitle, colResult, colAverages, colLeft, colRight, colBoth, colMatch, colLeftId, colRightId };

} // namespace

QString PlayAgainstDatabase() { return AgainstCopy().copy.path(); }

TPlayAgainstPanel::TPlayAgainstPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panMatch"));
    Grid = new TKsmGridModel(this);
    // Ten columns: seven with headers and widths, then the three id columns hidden below.
    Grid->Reset(10);
    Grid->SetHeaders({QString(), QStringLiteral("Match title"), QStringLiteral("Result"), QStringLiteral("Averages"),
                      QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Both")});
    const int widths[7] = {25, 174, 44, 61, 30, 32, 30};
    for (int c = 0; c < 7; ++c) Grid->SetColumnWidth(c, widths[c]);
    for (int c = colMatch; c <= colRightId; ++c) Grid->SetColumnHidden(c, true);
    strG = new TKsmGridView(this);
    strG->setObjectName(QStringLiteral("strG"));
    strG->setModel(Grid);
    strG->SyncColumns();
    strG->verticalHeader()->setDefaultSectionSize(18);
    strG->verticalHeader()->hide();
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // dark background set below would not show.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    labWhat = new QLabel(this);
    labWhat->setObjectName(QStringLiteral("labWhat"));
    // Player names come from a foreign database; as plain text, a name holding angle brackets is
    // shown as written rather than read as markup.
    labWhat->setTextFormat(Qt::PlainText);
    labWhat->setStyleSheet(QStringLiteral("color: white; background: #303030;"));
    chkAllM = new QCheckBox(QStringLiteral("All"), this);
    chkAllM->setObjectName(QStringLiteral("chkAllM"));
    cmdStartMatch = new QPushButton(QStringLiteral("Start"), this);
    cmdStartMatch->setObjectName(QStringLiteral("cmdStartMatch"));
    cmdStartMatch->setEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("Cancel"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Cancel play against a match/player"));
    // The buttons keep the light look of the wizard's own on the dark panel.
    for (QPushButton* b : {cmdStartMatch, cmdClose}) b->setPalette(QApplication::palette(b));
    // LayoutPanel uses the label, the list, the check box and both buttons, so it may run only
    // once they exist.
    LayoutPanel();
    connect(strG, &TKsmGridView::CheckBoxClick, this,
            [this](int row, int column, bool checked) { CheckBoxMouseUp(row, column, checked); });
    // Connected to clicked, which Qt emits for user action but not for setChecked, so the code can
    // reset "All" without running AllMouseUp again.
    connect(chkAllM, &QCheckBox::clicked, this, [this] { AllMouseUp(); });
    connect(cmdStartMatch, &QPushButton::clicked, this, &TPlayAgainstPanel::StartClicked);
    connect(cmdClose, &QPushButton::clicked, this, &TPlayAgainstPanel::CloseClicked);
}

void TPlayAgainstPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutPanel();
}

void TPlayAgainstPanel::LayoutPanel() {
    // The list fills the panel above two rows: what is chosen, then "All"
    // with Start and Cancel at the panel's bottom edge, always in sight.
    const int w = width(), h = height();
    // With a panel 300 high the buttons start at 274, the label at 250, and the list gets 250 - 4
    // = 246 pixels.
    const int buttonsTop = h - 26;
    cmdClose->setGeometry(w - 66, buttonsTop, 64, 24);
    cmdStartMatch->setGeometry(w - 134, buttonsTop, 64, 24);
    chkAllM->setGeometry(2, buttonsTop + 2, 60, 20);
    // What is replayed names a player: the whole row is its room.
    labWhat->setGeometry(0, buttonsTop - 24, w, 20);
    // The lower bound of 0 keeps the list's height from going negative in a very low panel: at
    // height 40 the label's top is -10, which would give -14.
    strG->setGeometry(0, 0, std::min(w, 434), std::max(0, labWhat->y() - 4));
}

bool TPlayAgainstPanel::OpenFile(const QString& fileName, int startScore) {
    QString database = fileName;
    QString shownName = QFileInfo(fileName).fileName();
    // An archive's database is unpacked into a working folder of its own,
    // never beside the archive: one entry, the first "*.ksm", whatever else
    // the archive holds. The folder goes once the panel has its copy; one a
    // killed run left is swept by the next start.
    std::unique_ptr<ksm::WorkFolder> work;
    if (QFileInfo(fileName).suffix() == QLatin1String("zip")) {
        QString folder;
        // Finding the folder may throw; the guard turns that into a false return, and nothing of
        // the panel has changed by then.
        if (!GuardCommand([&] { folder = DatabaseFolder(); })) return false;
        work = std::make_unique<ksm::WorkFolder>(folder, QLatin1String(TKsmZip::kWorkPrefix));
        if (!work->isValid()) {
            ShowError(QStringLiteral("Cannot unpack %1: %2").arg(QDir::toNativeSeparators(fileName), work->errorString()));
            return false;
        }
        TKsmZip zip;
        zip.SetArchiveName(fileName);
        QString written;
        // Two outcomes are told apart: false means that the extraction failed, while true with an
        // empty name means that no entry matched.
        if (!zip.ExtractFirstFile(QStringLiteral("*.ksm"), work->path(), &written)) {
            ShowError(zip.ErrorText());
            return false;
        }
        if (written.isEmpty()) {
            ShowError(QStringLiteral("No *.ksm database file in ZIP archive !"));
            return false;
        }
        // From here the archive case runs as a plain file does. The work folder is held outside
        // this block because the unpacked file must still exist when UsableCopyOf reads it.
        database = written;
        // Messages name both files, for example "league.ksm in backup.zip".
        shownName = QStringLiteral("%1 in %2").arg(QFileInfo(written).fileName(), shownName);
    }
    if (!QFileInfo(database).isFile()) return false;
    // Judged as a downloaded database is: only a file the program can open
    // and use is listed (an upgraded copy; the file itself is only read).
    QString error;
    TDatabaseCopy copy = UsableCopyOf(database, &error);
    // The held copy, the list and the choice are still those of the previous file here, so a
    // refused file leaves the panel as it was.
    if (copy.isEmpty()) {
        ShowError(QStringLiteral("Cannot play against %1: %2").arg(shownName, error));
        return false;
    }
    // The path is read before the move, since the local object no longer holds the copy
    // afterwards.
    const QString copyPath = copy.path();
    AgainstCopy().Replace(std::move(copy));
    // Match and player ids belong to one database; those chosen from the previous file must not be
    // applied to the new one.
    ClearChoice();
    labWhat->clear();
    FillList(copyPath, startScore);
    return true;
}

// Reads the matches first, asks once about splitting, collects the rows in a list and only then
// writes them to the grid. With no matches or a failed opening, one blank row without a match id
// remains, which the click handlers take as nothing to choose.
void TPlayAgainstPanel::FillList(const QString& database, int startScore) {
    m_split = false;
    Grid->ClearRows();
    Grid->SetRowCount(1);
    // The list fills without handing control back: the panel waits meanwhile.
    setEnabled(false);
    ksm::WaitCursor busy;
    KsmConnection conn(NextConnectionName());
    QString error;
    GuardCommand([&] {
        // The throw leaves the whole lambda and is handled by GuardCommand, so execution goes on
        // below it and the panel is enabled again.
        if (!conn.open(database, &error)) throw DbError(error);
        const QSqlDatabase db = conn.database();
        const QList<TRecordedMatch> matches = RecordedMatches(db, startScore);
        if (!matches.isEmpty()) {
            // The question depends on the first match alone, and the answer holds for the whole
            // list.
            const bool split =
                OffersSplit(matches.first()) &&
                AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Split match into individual matches ?")) ==
                    mrYes;
            QList<TRecordedMatchRow> rows;
            for (const TRecordedMatch& m : matches) {
                if (!split) {
                    rows << NormalRow(db, m);
                } else if (!SplitRows(db, m, rows)) {
                    // The rows so far stay; the filling stops here.
                    ShowError(QStringLiteral("No match found !"));
                    break;
                }
            }
            {
                // Split mode is recorded only when rows exist, because it decides how a click
                // loads its players and how the ids are handed over.
                m_split = split && !rows.isEmpty();
                Grid->ClearRows();
                for (int i = 0; i < rows.size(); ++i) {
                    const TRecordedMatchRow& r = rows[i];
                    // The number shown counts from 1. Three empty values hold the places of
                    // columns 4 to 6, which get their legs and boxes just below, so that the ids
                    // land in columns 7 to 9.
                    Grid->AppendRow({i + 1, r.title, r.result, r.averages, QVariant(), QVariant(), QVariant(),
                                     r.matchId, r.leftId, r.rightId});
                    Grid->SetInts(i, colLeft, r.legsLeft);
                    Grid->SetInts(i, colRight, r.legsRight);
                    for (int c = colLeft; c <= colBoth; ++c) Grid->AddCheckBox(i, c, false);
                }
                if (rows.isEmpty()) Grid->SetRowCount(1);
            }
        }
    });
    // Results and averages of three-digit scores are shown whole.
    strG->WidenColumnsToContents();
    setEnabled(true);
}

void TPlayAgainstPanel::ClearChoice() {
    m_matchId = 0;
    m_side = 0;
    m_opponentId = m_opponentId2 = 0;
    m_opponentName.clear();
    chkAllM->setChecked(false);
    cmdStartMatch->setEnabled(false);
}

void TPlayAgainstPanel::SetAllBoxes(bool checked) {
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = colLeft; c <= colBoth; ++c)
            if (Grid->HasCheckBox(r, c)) Grid->SetChecked(r, c, checked);
}

// Makes the boxes act as one exclusive group: the old choice is dropped first, then the clicked
// box is set again and its players are loaded. Every early return therefore leaves side 0 and
// Start disabled.
void TPlayAgainstPanel::CheckBoxMouseUp(int row, int column, bool checked) {
    if (row < 0 || row >= Grid->RowCount() || column < colLeft || column > colBoth) return;
    m_opponentName.clear();
    m_opponentId = m_opponentId2 = 0;
    m_side = 0;
    chkAllM->setChecked(false);
    SetAllBoxes(false);
    Grid->SetChecked(row, column, checked);
    if (!checked) {
        cmdStartMatch->setEnabled(false);
        return;
    }
    m_matchId = Grid->Cell(row, colMatch).toInt();
    bool chosen = false;
    // The blank row of an empty list has match id 0 and ends up unticked below.
    if (m_matchId > 0) {
        TRecordedPlayer left, right;
        bool loaded = false;
        GuardCommand([&] {
            KsmConnection conn(NextConnectionName());
            QString error;
            if (!conn.open(PlayAgainstDatabase(), &error)) throw DbError(error);
            // A split row names its two players by the hidden ids; otherwise they are looked up
            // through the match.
            loaded = m_split ? PlayersById(conn.database(), Grid->Cell(row, colLeftId).toInt(),
                                           Grid->Cell(row, colRightId).toInt(), left, right)
                             : MatchPlayers(conn.database(), m_matchId, left, right);
        });
        if (loaded && (column == colLeft || column == colRight)) {
            // A side is replayed from its won legs, so a player whose cell holds none is refused
            // and the tick taken back.
            if (Grid->Ints(row, column) <= 0) {
                Grid->SetChecked(row, column, false);
                ShowInfo(QStringLiteral("This player won no legs !"));
                cmdStartMatch->setEnabled(false);
                return;
            }
            const TRecordedPlayer& p = column == colLeft ? left : right;
            labWhat->setText(QStringLiteral("Play against ") + p.name);
            m_side = column == colLeft ? 1 : 2;
            m_opponentName = p.name;
            // In split mode the position of the id tells the side. With players 12 and 34, Left
            // gives 12 and 0, Right gives 0 and 34, and Both gives 12 and 34. Unsplit, either
            // single side puts its id in the first field.
            if (m_split) {
                m_opponentId = column == colLeft ? p.id : 0;
                m_opponentId2 = column == colLeft ? 0 : p.id;
            } else {
                m_opponentId = p.id;
            }
            chosen = true;
        } else if (loaded) {
            labWhat->setText(QStringLiteral("Play against ") + left.lastName + QLatin1Char('-') + right.lastName);
            m_side = 3;
            if (m_split) {
                m_opponentId = left.id;
                m_opponentId2 = right.id;
            }
            chosen = true;
        }
    }
    // Reached without a choice when the row has no match or its players could not be loaded; the
    // tick must not suggest otherwise.
    if (!chosen) Grid->SetChecked(row, column, false);
    cmdStartMatch->setEnabled(chosen);
}

void TPlayAgainstPanel::AllMouseUp() {
    // FillList leaves one blank row when there is nothing to list, so the row count alone cannot
    // show emptiness; the missing match id does.
    const bool empty = Grid->RowCount() <= 1 && Grid->Cell(0, colMatch).toInt() == 0;
    if (empty) {
        // The click has already ticked the box, so it has to be undone here.
        chkAllM->setChecked(false);
        return;
    }
    SetAllBoxes(false);
    const bool on = chkAllM->isChecked();
    cmdStartMatch->setEnabled(on);
    m_opponentName.clear();
    m_opponentId = m_opponentId2 = 0;
    if (on) {
        m_side = 4;
        labWhat->setText(QStringLiteral("Play against all players in the database"));
        // Side 4 covers the whole database, so an id left from an earlier row is dropped.
        m_matchId = 0;
    } else {
        m_side = 0;
    }
}

void TPlayAgainstPanel::FillMatchAgainst(TKsmMatchAgainst& a) const {
    // Clearing first keeps values of an earlier hand-over from surviving in fields that the
    // unsplit branch does not set.
    a.Clear();
    a.SetConnectionString(PlayAgainstDatabase());
    a.SetMatchId(m_matchId);
    a.SetSide(m_side);
    a.SetOpponentName(m_opponentName);
    a.SetAllMatches(m_split);
    if (m_split) {
        // The packed field keeps its form where the ids fit; the whole ids go beside it.
        a.SetOpponentIds(m_opponentId, m_opponentId2);
        a.FOpponentId1 = m_opponentId;
        a.FOpponentId2 = m_opponentId2;
    } else {
        a.SetOpponentId(m_opponentId);
        a.FOpponentId1 = m_opponentId;
    }
}
