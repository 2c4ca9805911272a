/*
 * Lists matches in a grid and lets the throws and hits on doubles of either side of the chosen
 * match be corrected. Clicking a row sets the match id and both player ids, which the later loads
 * and saves rely on, and fills the two side panels from the stored numbers. Typing, the plus
 * buttons and Enter change only the panels; nothing reaches the database until a side's Save
 * button runs SaveHits. A successful save then reloads the grid, while the chosen match and both
 * panels stay as they are.
 */
#include "records/ui/drtEditPercent.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtHits.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/drtUtilsUi.h"
#include "records/Averages_DbStore.h"
#include "records/ui/KsmStatsList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One width per column, in the order of the dbc column constants. A column added there without a
// width here would get width 0, since missing initialisers are zero.
constexpr int kPercentWidths[dbcColumnCount] = {35, 250, 62, 40, 42, 42, 75, 28, 27, 64};
// The percentage field of a side without both numbers.
const QString kNoPercent = QStringLiteral("0,00");

// Both numbers must be above zero before a percentage is worked out: 0 throws never reaches the
// calculation, and 20 throws with 0 hits gives the fixed "0,00".
QString PercentText(int throws, int hits) {
    return throws > 0 && hits > 0 ? AverageText(DoublesPercent(throws, hits)) : kNoPercent;
}
} // namespace

// The side panels must be built before the connections, because SidePanel is what sets the edit
// and button pointers used there.
TfrmEditPercent::TfrmEditPercent(QWidget* parent) : QMdiSubWindow(parent) {
    const TStatsListFrame frame = BeginStatsList(*this, QStringLiteral("frmEditPercent"),
                                                 QStringLiteral("Edit percentage on doubles"), QStringLiteral("ToolBar1"));
    ToolBar1 = frame.Bar;
    ToolButton1 = AddToolButton(ToolBar1, "ToolButton1", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdRefresh = AddToolButton(ToolBar1, "cmdRefresh", QStringLiteral("Refresh"), QStringLiteral("Run filter..."), true);

    Grid.setParent(this);
    Grid.Reset(dbcColumnCount);
    Grid.SetHeaders(DoublesHeaders());
    for (int c = 0; c < dbcColumnCount; ++c) Grid.SetColumnWidth(c, kPercentWidths[c]);
    for (int c : {dbcDate, dbcResult}) Grid.SetColumnAlignment(c, Qt::AlignCenter);
    // The hex value is in blue-green-red order, so 0xE1FFFF is red 255, green 255, blue 225, a
    // light yellow.
    Grid.SetBanding(ColorFromTColor(0xE1FFFF));  // the info background
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));

    auto* sides = new QHBoxLayout;
    sides->addWidget(SidePanel(frame.Client, 1));
    sides->addWidget(SidePanel(frame.Client, 2));
    frame.Layout->addLayout(sides);
    stBar = EndStatsList(*this, frame, nullptr);
    resize(720, 520);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { LoadMatches(); });
    connect(strGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { strGridClickCell(i.row()); });
    // The edit pointer is copied into the click handler, so plusOne has to be called after both
    // SidePanel calls. A click on a 9 makes it 10 and refreshes that side's percentage, but stores
    // nothing.
    auto plusOne = [this](QToolButton* button, QSpinBox* edit, bool left) {
        connect(button, &QToolButton::clicked, this, [this, edit, left] {
            edit->setValue(edit->value() + 1);
            left ? DoPercentLeft() : DoPercentRight();
        });
    };
    plusOne(cmdT1, numThrows1, true);
    plusOne(cmdH1, numHits1, true);
    plusOne(cmdT2, numThrows2, false);
    plusOne(cmdH2, numHits2, false);
    connect(cmdSave1, &QToolButton::clicked, this, [this] { cmdSave1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    ClearGrid();
    LoadMatches();
}

// Builds the same panel for either side and then stores its widgets in that side's members. The
// side number ends the object names, as in numThrows1 and numThrows2; only the save buttons break
// the pattern.
QWidget* TfrmEditPercent::SidePanel(QWidget* parent, int side) {
    auto* panel = new QWidget(parent);
    auto* g = new QGridLayout(panel);
    const QString n = QString::number(side);
    auto edit = [panel](const QString& name) {
        auto* e = new QSpinBox(panel);
        e->setObjectName(name);
        // The spin box clamps to this range, so a plus click at 99999 changes nothing and a
        // negative count cannot be entered.
        e->setRange(0, 99999);
        e->setToolTip(QStringLiteral("Press the Enter key when done"));
        return e;
    };
    auto plus = [panel](const QString& name) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setText(QStringLiteral("+"));
        return b;
    };
    auto* name = new QLineEdit(panel);
    name->setObjectName(QStringLiteral("txtPlayer") + n);
    name->setReadOnly(true);
    QSpinBox* throws = edit(QStringLiteral("numThrows") + n);
    QSpinBox* hits = edit(QStringLiteral("numHits") + n);
    auto* percent = new QLineEdit(kNoPercent, panel);
    percent->setObjectName(QStringLiteral("txtPercent") + n);
    percent->setReadOnly(true);
    auto* save = new QToolButton(panel);
    save->setObjectName(side == 1 ? QStringLiteral("cmdSave1") : QStringLiteral("SpeedButton1"));
    save->setText(QStringLiteral("Save"));
    QToolButton* plusThrows = plus(QStringLiteral("cmdT") + n);
    QToolButton* plusHits = plus(QStringLiteral("cmdH") + n);
    g->addWidget(new QLabel(QStringLiteral("Player"), panel), 0, 0);
    g->addWidget(name, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Throws"), panel), 1, 0);
    g->addWidget(throws, 1, 1);
    g->addWidget(plusThrows, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Hits"), panel), 2, 0);
    g->addWidget(hits, 2, 1);
    g->addWidget(plusHits, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Percent"), panel), 3, 0);
    g->addWidget(percent, 3, 1);
    g->addWidget(save, 3, 2);
    // Only the two number edits are watched, which is what lets eventFilter tell the side from the
    // watched object.
    throws->installEventFilter(this);
    hits->installEventFilter(this);
    if (side == 1) {
        txtPlayer1 = name, numThrows1 = throws, numHits1 = hits, txtPercent1 = percent, cmdSave1 = save;
        cmdT1 = plusThrows, cmdH1 = plusHits;
    } else {
        txtPlayer2 = name, numThrows2 = throws, numHits2 = hits, txtPercent2 = percent, SpeedButton1 = save;
        cmdT2 = plusThrows, cmdH2 = plusHits;
    }
    return panel;
}

bool TfrmEditPercent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the numeric keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter updates the percentage and moves between the side's two edits.
            // The edit moved into has its value selected: what is typed
            // next replaces it ("1" is 1, not 10 after a 0).
            const auto moveTo = [](QSpinBox* next) {
                next->setFocus();
                next->selectAll();
            };
            if (watched == numThrows1 || watched == numHits1) {
                DoPercentLeft();
                moveTo(watched == numThrows1 ? numHits1 : numThrows1);
                // Returning true consumes the key, so neither the spin box nor the window handles
                // Enter a second time.
                return true;
            }
            if (watched == numThrows2 || watched == numHits2) {
                DoPercentRight();
                moveTo(watched == numThrows2 ? numHits2 : numThrows2);
                return true;
            }
        }
    }
    // Everything else goes on to the base class, which does its own event filtering as an MDI
    // subwindow.
    return QMdiSubWindow::eventFilter(watched, event);
}

void TfrmEditPercent::ClearGrid() {
    Grid.ClearRows();
    // The hidden id columns still hold their values: strGridClickCell reads the match and both
    // players from them.
    for (int c : {dbcId, dbcPL, dbcPR}) Grid.SetColumnHidden(c, true);
    strGrid->SyncColumns();
}

// Refills only the grid. Numbers typed in the panels but not saved survive a refresh, and also
// survive saving the other side.
void TfrmEditPercent::LoadMatches() {
    ClearGrid();
    FillDoublesMatches(SharedDb(), Grid);
    strGrid->SyncColumns();
    // Dates with their time, titles and results are shown whole.
    strGrid->WidenColumnsToContents();
}

// Reads m_matchId, so the caller must set it first. When no numbers are stored for the player it
// returns after setting the name, and the edits keep what the caller put there.
void TfrmEditPercent::LoadSide(int playerId, QLineEdit* name, QSpinBox* throws, QSpinBox* hits, QLineEdit* percent) {
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    const bool found = player.LoadById(playerId, 0, true);
    // A positive id that does not load is a deleted player, named through the match instead. An id
    // of 0 or below is not treated as deleted.
    name->setText(found || playerId <= 0 ? player.FName : DeletedPlayerInMessage(m_matchId, playerId, SharedDb()));
    const TThrowsOnDouble stored = ReadThrowsOnDouble(m_matchId, playerId);
    if (!stored.Found) return;
    throws->setValue(stored.Throws);
    hits->setValue(stored.Hits);
    percent->setText(PercentText(stored.Throws, stored.Hits));
}

void TfrmEditPercent::strGridClickCell(int row) {
    // The range check comes first, so row 0 exists when its title is read; an empty title there
    // counts as a list without matches.
    if (row < 0 || row >= Grid.RowCount() || Grid.Text(0, dbcTitle).isEmpty()) return;
    m_matchId = Grid.Cell(row, dbcId).toInt();
    m_player1 = Grid.Cell(row, dbcPL).toInt();
    m_player2 = Grid.Cell(row, dbcPR).toInt();
    // Reset before loading, since LoadSide leaves the edits alone when nothing is stored;
    // otherwise the previous match's numbers would remain and could be saved to this one.
    for (QSpinBox* e : {numThrows1, numHits1, numThrows2, numHits2}) e->setValue(0);
    txtPercent1->setText(kNoPercent);
    txtPercent2->setText(kNoPercent);
    LoadSide(m_player1, txtPlayer1, numThrows1, numHits1, txtPercent1);
    LoadSide(m_player2, txtPlayer2, numThrows2, numHits2, txtPercent2);
}

// Takes hits before throws, while SetThrowsOnDouble takes throws before hits; both are plain ints,
// so the compiler would not notice a swap.
bool TfrmEditPercent::SaveHits(int playerId, int matchId, int hits, int throws) {
    if (playerId == 0 || matchId == 0) return false;
    return GuardCommand([&] { SetThrowsOnDouble(matchId, playerId, throws, hits); });
}

void TfrmEditPercent::DoPercentLeft() { txtPercent1->setText(PercentText(numThrows1->value(), numHits1->value())); }

void TfrmEditPercent::DoPercentRight() { txtPercent2->setText(PercentText(numThrows2->value(), numHits2->value())); }

void TfrmEditPercent::cmdSave1Click() {
    if (m_matchId == 0 || m_player1 == 0) return;
    // The list is reloaded only after a successful store, so that its row shows the new numbers;
    // after a failure the typed values stay for another try.
    if (SaveHits(m_player1, m_matchId, numHits1->value(), numThrows1->value())) LoadMatches();
}

void TfrmEditPercent::SpeedButton1Click() {
    if (m_matchId == 0 || m_player2 == 0) return;
    if (SaveHits(m_player2, m_matchId, numHits2->value(), numThrows2->value())) LoadMatches();
}

TfrmEditPercent* ShowEditPercentWindow(QMdiArea* area) { return ShowStatsWindow<TfrmEditPercent>(area); }
