/*
 * Runs a hand-scored two-player cricket match in one window. Keys, cell clicks and spin buttons
 * lead to AddMark or RemoveMark, which change m_board and then redraw from it; the board holds the
 * score, and the controls show it. A change that the board reports as a game shot brings up a
 * question and perhaps a new leg. ChangeThrow moves the turn and enables just the thrower's
 * panels. The controls must exist before Clear draws them for the first time, and their positions
 * are recomputed whenever the client area is resized.
 */
#include "match/ui/drtCricket.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/KmMessages.h"
#include "settings/keys/DisplaySettings.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using ksm::csLeft;
using ksm::csRight;
using ksm::kCricketTargetCount;
using ksm::TCricketBoard;

namespace {

const QString kCellHint = QStringLiteral("LEFT click to increase or mark, RIGHT click to decrease or unmark");
const QString kArrowHint = QStringLiteral("Doubleclick to change side");
const QColor kMarked(0, 200, 0);
const QColor kOpen(220, 0, 0);

// The target of a function key, 0 for any other key.
int TargetOfKey(int key) {
    switch (key) {
    case Qt::Key_F5: return 15;
    case Qt::Key_F6: return 16;
    case Qt::Key_F7: return 17;
    case Qt::Key_F8: return 18;
    case Qt::Key_F9: return 19;
    case Qt::Key_F10: return 20;
    case Qt::Key_B: return 25;
    default: return 0;
    }
}

QString SideLetter(int side) { return side == csLeft ? QStringLiteral("L") : QStringLiteral("R"); }

// Labels paint their text with the WindowText role and edit fields with Text, so setting both lets
// one helper serve the cells and the spin edits.
void SetTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// A yellow-on-black arrow pointing at the player's name.
QPixmap ArrowPicture(bool pointsLeft) {
    // The two outlines mirror each other about x = 12, so a point at x becomes 24 - x (2 and 22,
    // 13 and 11). LayoutWindow reads this picture's size to place the arrows.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 220, 0));
    p.setPen(Qt::black);
    const QPolygon arrow = pointsLeft ? QPolygon({{2, 12}, {13, 2}, {13, 8}, {22, 8}, {22, 16}, {13, 16}, {13, 22}})
                                      : QPolygon({{22, 12}, {11, 2}, {11, 8}, {2, 8}, {2, 16}, {11, 16}, {11, 22}});
    p.drawPolygon(arrow);
    return pm;
}

// The caption starts at "0" because these labels are counters; CreateSide blanks it again for the
// player names.
THLabel* NewHeaderLabel(QWidget* parent, const QString& name, const QString& header) {
    auto* l = new THLabel(parent);
    l->setObjectName(name);
    l->SetHeader(header);
    l->SetCaption(QStringLiteral("0"));
    l->SetLabelPosition(lpAbove);
    return l;
}

} // namespace

// ---- creation -------------------------------------------------------------------

TfrmCricket::TfrmCricket(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing the window deletes it, and the board and score go with it. A pointer kept by a
    // caller is dead from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCricket"));
    setWindowTag(KM_TAG_SCORER);
    setParentWindow(MainWindowHandle);
    setWindowTitle(QStringLiteral("Cricket"));
    setMinimumSize(726, 533);
    CreateControls();
    LoadColours();
    // Without an area the window stays on its own and works the same way.
    if (area) area->addSubWindow(this);
    resize(900, 640);
    // Comes last because it writes to the cells, spins, bars and labels made by CreateControls.
    Clear();
}

void TfrmCricket::CreateControls() {
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    auto* outer = new QWidget;
    auto* box = new QVBoxLayout(outer);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_tool = new QToolBar(outer);
    m_tool->setObjectName(QStringLiteral("advTool"));
    cmdClose = new QPushButton(QStringLiteral("Close"), m_tool);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClear = new QPushButton(QStringLiteral("Clear"), m_tool);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setToolTip(QStringLiteral("Clear and start a new match"));
    m_tool->addWidget(cmdClose);
    m_tool->addWidget(cmdClear);
    m_status = new QStatusBar(outer);
    m_status->setSizeGripEnabled(false);
    box->addWidget(m_tool);
    box->addWidget(m_client, 1);
    box->addWidget(m_status);
    setWidget(outer);

    // These follow the board's own order of targets, 20 down to the bull, so names[i] and
    // Target(i) must describe the same target. They go into the object names only; the visible
    // text comes from Target.
    const std::array<QString, kCricketTargetCount> names{"20", "19", "18", "17", "16", "15", "Bull"};
    for (int i = 0; i < kCricketTargetCount; ++i) {
        const int t = TCricketBoard::Target(i);
        auto* l = new QLabel(t == 25 ? QStringLiteral("B") : QString::number(t), m_client);
        l->setObjectName(QStringLiteral("lab") + names[i]);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, QColor(255, 255, 0));
        l->setPalette(p);
        labTarget[i] = l;
        auto* bar = new QFrame(m_client);
        bar->setObjectName(QStringLiteral("r%1").arg(t));
        bar->setAutoFillBackground(true);
        QPalette bp = bar->palette();
        bp.setColor(QPalette::Window, QColor(230, 0, 0));
        bar->setPalette(bp);
        // Hidden until ShowBoard finds the target dead.
        bar->hide();
        rBar[i] = bar;
    }
    labTotal = NewHeaderLabel(m_client, QStringLiteral("labTotal"), QStringLiteral("LEFT"));
    for (int side : {csLeft, csRight}) CreateSide(side);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdClear, &QPushButton::clicked, this, &TfrmCricket::Clear);

    // The window sees every key first, whichever control has the focus.
    m_client->installEventFilter(this);
    // Has to run after both sides are created, since findChildren returns only the widgets that
    // exist now. It does not return outer itself, which gets the filter separately. The client is
    // met twice, but Qt keeps one entry per filter object, so its events are not handled twice.
    for (QWidget* w : outer->findChildren<QWidget*>()) w->installEventFilter(this);
    outer->installEventFilter(this);
}

// Builds one side's controls and files them under index `side`. The lambdas capture side and
// position by value, so each control carries its own place on the board and no handler has to look
// up its sender.
void TfrmCricket::CreateSide(int side) {
    const QString s = SideLetter(side);
    labPlayer[side] = NewHeaderLabel(m_client, QStringLiteral("labPlayer") + s, QStringLiteral("PLAYER"));
    labPlayer[side]->SetCaption(QString());
    labPlayer[side]->setProperty("Tag", 0);
    labDarts[side] = NewHeaderLabel(m_client, QStringLiteral("labDarts") + s, QStringLiteral("DARTS"));
    labHits[side] = NewHeaderLabel(m_client, s.toLower() + QStringLiteral("Hits"), QStringLiteral("HITS"));
    labPoints[side] = NewHeaderLabel(m_client, QStringLiteral("labPoints") + s, QStringLiteral("POINTS"));
    labLegs[side] = NewHeaderLabel(m_client, QStringLiteral("labLeg") + s, QStringLiteral("LEGS"));

    auto* arrow = new KsmClickLabel(m_client);
    arrow->setObjectName(side == csLeft ? QStringLiteral("imgV") : QStringLiteral("imgH"));
    arrow->setPixmap(ArrowPicture(side == csLeft));
    arrow->setToolTip(kArrowHint);
    imgArrow[side] = arrow;
    // Only the thrower's arrow is visible, so the other side is the one to receive the throw.
    // Passing false hands it over without counting darts, unlike the Space key.
    connect(arrow, &KsmClickLabel::clicked, this, [this, side] { ChangeThrow(TCricketBoard::Other(side), false); });

    panSpin[side] = new QWidget(m_client);
    panSpin[side]->setObjectName(QStringLiteral("pan") + s);
    panCells[side] = new QWidget(m_client);
    panCells[side]->setObjectName(QStringLiteral("panA") + s);
    for (int i = 0; i < kCricketTargetCount; ++i) {
        const int t = TCricketBoard::Target(i);
        auto* sp = new TValueSpinEdit(panSpin[side]);
        sp->setObjectName(QStringLiteral("sp%1%2").arg(t).arg(s));
        sp->setValueType(vtInteger);
        sp->setDecimal(0);
        sp->setIncrement(1);
        sp->setMinValue(0);
        sp->setMaxValue(999);
        sp->setEditorEnabled(false);
        sp->setArrowKeys(false);
        sp->setInt(t);
        sp->setProperty("Tag", side + 1);
        sp->setValue(0);
        // The buttons change the board, not a score kept in the spin; ShowBoard then brings the
        // spin's value in line with the board's count.
        connect(sp, &TValueSpinEdit::OnTopClick, this, [this, side, i] { AddMark(side, i); });
        connect(sp, &TValueSpinEdit::OnBottomClick, this, [this, side, i] { RemoveMark(side, i); });
        spin[side][i] = sp;

        auto* pc = new KsmClickLabel(panCells[side]);
        pc->setObjectName(QStringLiteral("lab%1P%2").arg(s).arg(t));
        pc->setAlignment(Qt::AlignCenter);
        pc->setToolTip(kCellHint);
        pc->setProperty("Tag", side + 1);
        // Here the button decides: left adds a mark, and any other button removes one.
        connect(pc, &KsmClickLabel::buttonReleased, this, [this, side, i](Qt::MouseButton b) {
            if (b == Qt::LeftButton) AddMark(side, i);
            else RemoveMark(side, i);
        });
        pointsCell[side][i] = pc;
        for (int m = 0; m < 3; ++m) {
            auto* mc = new KsmClickLabel(panCells[side]);
            mc->setObjectName(QStringLiteral("lab%1%2%3").arg(s).arg(t).arg(m + 1));
            mc->setAlignment(Qt::AlignCenter);
            mc->setToolTip(kCellHint);
            mc->setProperty("Tag", i + 1);
            connect(mc, &KsmClickLabel::buttonReleased, this,
                    [this, side, i, m](Qt::MouseButton) { MarkCellClicked(side, i, m); });
            markCell[side][i][m] = mc;
        }
    }
}

void TfrmCricket::LoadColours() {
    // An empty optional means that no colour was ever stored, and dark grey is used instead.
    const std::optional<int> v = ksm::setting::StatsHeaderBack.stored();
    const QColor bg = v ? ColorFromTColor(static_cast<quint32>(*v)) : QColor(40, 40, 40);
    QPalette p = m_client->palette();
    p.setColor(QPalette::Window, bg);
    m_client->setPalette(p);
}

// ---- input ----------------------------------------------------------------------

bool TfrmCricket::eventFilter(QObject* watched, QEvent* e) {
    // Returning true stops the key before the focused control gets it. Otherwise Space would press
    // a focused Close or Clear button instead of changing the throw. This swallows other keys too,
    // Tab included, so a new shortcut belongs in HandleKey.
    if (e->type() == QEvent::KeyPress) {
        HandleKey(static_cast<QKeyEvent*>(e)->key());
        return true;
    }
    // The client has no layout manager, so its children are placed by hand each time its size
    // changes.
    if (watched == m_client && e->type() == QEvent::Resize) LayoutWindow();
    return QMdiSubWindow::eventFilter(watched, e);
}

// Takes the keys that reach the window itself, which the filter on its contents does not see.
void TfrmCricket::keyPressEvent(QKeyEvent* e) {
    HandleKey(e->key());
    e->accept();
}

// Space ends the visit and counts its darts. A target key scores for whichever side is throwing:
// F10 gives target 20, which is position 0. Keys without a target do nothing.
void TfrmCricket::HandleKey(int key) {
    if (key == Qt::Key_Space) {
        ChangeThrow(TCricketBoard::Other(m_board.Throwing()), true);
        return;
    }
    const int target = TargetOfKey(key);
    if (target != 0) AddMark(m_board.Throwing(), TCricketBoard::IndexOf(target));
}

// The cell's present text chooses the direction, but the cell number goes no further: the change
// applies to the whole target. ShowBoard fills the cells from the first one on, so the cell that
// changes may not be the one clicked.
void TfrmCricket::MarkCellClicked(int side, int index, int cell) {
    if (markCell[side][index][cell]->text() == QLatin1String("X")) RemoveMark(side, index);
    else AddMark(side, index);
}

void TfrmCricket::AddMark(int side, int index) { AfterChange(side, m_board.Add(side, index)); }

void TfrmCricket::RemoveMark(int side, int index) { AfterChange(side, m_board.Remove(side, index)); }

// The board is redrawn before the question appears, so the winning mark is already visible behind
// it.
void TfrmCricket::AfterChange(int side, const ksm::TCricketChange& change) {
    ShowBoard();
    if (change.gameShot) AskGameShot(side);
}

void TfrmCricket::AskGameShot(int side) {
    // Cancel leaves the marks in place and credits no leg. Both other answers credit the leg to
    // `side` and grey the spins; only Continue goes on to an empty board, where ChangeThrow
    // colours the thrower's spins again. Match End leaves the final board on view with the window
    // open.
    const int answer = AskYesNoCancel(QStringLiteral("Continue"), QStringLiteral("Match End"), QStringLiteral("Cancel"),
                                      QStringLiteral("GAME SHOT\r\n\r\nContinue ?"));
    if (answer == mrCancel) return;
    m_board.WinLeg(side);
    ColourSpins(true);
    ShowCounters();
    if (answer == mrYes) NewLeg();
}

// ---- turn, legs and the board -----------------------------------------------------

void TfrmCricket::ChangeThrow(int side, bool countDarts) {
    // Darts are counted only when the turn really passes over. If left throws with 12 darts and
    // Space is pressed, left goes to 15 and right throws; asking for the side already at the throw
    // adds nothing. The code below reads Throwing() back from the board rather than relying on
    // `side`.
    if (countDarts && m_board.Throwing() != side) m_board.EndVisit();
    else m_board.HandTo(side);
    for (int s : {csLeft, csRight}) {
        // Disabling a panel also disables the cells or spins inside it, so the mouse can score
        // only for the side at the throw.
        const bool on = s == m_board.Throwing();
        panSpin[s]->setEnabled(on);
        panCells[s]->setEnabled(on);
        labPlayer[s]->SetMarker(on);
        imgArrow[s]->setVisible(on);
    }
    ShowCounters();
    ColourSpins(false);
    // Must follow the enabling above, because Qt does not give the focus to a disabled widget.
    panSpin[m_board.Throwing()]->setFocus();
    spin[m_board.Throwing()][0]->setFocus();
}

// With greyBoth neither side stands out, which marks a finished leg; otherwise the thrower's
// figures are black and the other side's grey.
void TfrmCricket::ColourSpins(bool greyBoth) {
    for (int s : {csLeft, csRight}) {
        const QColor c = !greyBoth && s == m_board.Throwing() ? QColor(Qt::black) : QColor(192, 192, 192);
        for (TValueSpinEdit* sp : spin[s]) SetTextColour(sp, c);
    }
}

// Redraws marks, points, hits and bars from m_board, so it can be called after any change without
// knowing what changed. Darts and legs are left to ShowCounters, as they change with the turn or
// the leg.
void TfrmCricket::ShowBoard() {
    for (int s : {csLeft, csRight}) {
        for (int i = 0; i < kCricketTargetCount; ++i) {
            const int marks = m_board.Marks(s, i);
            for (int m = 0; m < 3; ++m) {
                // Two marks light cells 0 and 1 and leave cell 2 as "-".
                const bool on = m < marks;
                markCell[s][i][m]->setText(on ? QStringLiteral("X") : QStringLiteral("-"));
                SetTextColour(markCell[s][i][m], on ? kMarked : kOpen);
            }
            const int points = m_board.Points(s, i);
            pointsCell[s][i]->setText(QString::number(points));
            // A cell's colour follows its text: green for a mark "X", red for
            // every other text, a points cell's figure too.
            SetTextColour(pointsCell[s][i], kOpen);
            if (spin[s][i]->AsInteger() != m_board.Count(s, i)) spin[s][i]->setAsInteger(m_board.Count(s, i));
        }
        labPoints[s]->SetCaption(QString::number(m_board.TotalPoints(s)));
        labPoints[s]->setProperty("Tag", m_board.TotalPoints(s));
        labHits[s]->SetCaption(QString::number(m_board.Hits(s)));
    }
    for (int i = 0; i < kCricketTargetCount; ++i) rBar[i]->setVisible(m_board.Dead(i));
    labTotal->SetCaption(QString::number(m_board.Left()));
}

void TfrmCricket::ShowCounters() {
    for (int s : {csLeft, csRight}) {
        labDarts[s]->SetCaption(QString::number(m_board.Darts(s)));
        labDarts[s]->setProperty("Tag", m_board.Darts(s));
        labLegs[s]->SetCaption(QString::number(m_board.Legs(s)));
    }
}

void TfrmCricket::NewLeg() {
    m_board.NewLeg();
    ShowBoard();
    // The board has already settled who starts. Handing the throw to that same side adds no darts,
    // but it brings the panels, arrows, counters and focus into line.
    ChangeThrow(m_board.Throwing(), false);
}

void TfrmCricket::Clear() {
    m_board.Clear();
    ShowBoard();
    // Also redraws darts and legs through ShowCounters. The player names are not touched, so the
    // same two players can start again.
    ChangeThrow(csLeft, false);
}

// ---- layout ---------------------------------------------------------------------

void TfrmCricket::LayoutWindow() {
    // Sizes are fractions of the client area, cut to whole pixels. For example, 1000 x 700 gives
    // name boxes of 460 x 39 at top 142, with a header strip of 22.
    const int wc = m_client->width();
    const int hc = m_client->height();
    auto trunc = [](double x) { return static_cast<int>(x); };

    // Player labels and their header strip.
    const int playerW = trunc(wc / 2.17);
    const int playerH = trunc(hc / 17.61);
    const int strip = trunc(playerH * 0.571);
    const int playerTop = trunc(hc / 4.91);
    QFont headerFont = font();
    // QFont needs a pixel size above 0, and a very small window would otherwise round down to 0.
    headerFont.setPixelSize(std::max(1, trunc(strip / 1.45)));
    auto header = [&](THLabel* l) {
        l->SetHeaderHeight(strip);
        l->SetHeaderFont(headerFont);
    };
    header(labPlayer[csLeft]);
    header(labPlayer[csRight]);
    labPlayer[csLeft]->SetBodyGeometry({10, playerTop, playerW, playerH});
    labPlayer[csRight]->SetBodyGeometry({wc - 10 - playerW, playerTop, playerW, playerH});

    // LEGS, POINTS, HITS, DARTS from the middle outwards, in one row above the names.
    const int countW = trunc(wc / 11.046);
    const int countH = trunc(hc / 15.8125);
    const int legsH = trunc(hc / 12.65);
    const int rowBottom = playerTop - strip - 6;
    // QRect's right() is the last pixel inside the box, hence the + 1. At width 1000 the inner
    // edges are 470 and 530.
    const int innerL = labPlayer[csLeft]->BodyGeometry().right() + 1;
    const int innerR = labPlayer[csRight]->BodyGeometry().left();
    for (int s : {csLeft, csRight}) {
        const int dir = s == csLeft ? -1 : 1;
        int edge = s == csLeft ? innerL - 32 : innerR + 32;
        // Each call places one label and moves `edge` outwards by its width plus 6, so the order
        // of the calls is the order on screen. At width 1000 the left LEGS box starts at 438 - 90
        // = 348, and the next one at 252.
        auto place = [&](THLabel* l, int h) {
            header(l);
            const int x = s == csLeft ? edge - countW : edge;
            l->SetBodyGeometry({x, rowBottom - h, countW, h});
            edge += dir * (countW + 6);
        };
        place(labLegs[s], legsH);
        place(labPoints[s], countH);
        place(labHits[s], countH);
        place(labDarts[s], countH);
    }
    const int totalW = trunc(wc / 15.96);
    const int totalH = trunc(hc / 15.81);
    header(labTotal);
    labTotal->SetBodyGeometry({(wc - totalW) / 2, rowBottom - totalH, totalW, totalH});

    // The target column under the names, with its red bars.
    const int targetW = trunc(wc / 6.93);
    const int targetH = trunc(hc / 10.33);
    const int colX = (wc - targetW) / 2;
    const int colTop = playerTop + playerH + 4;
    QFont targetFont = font();
    targetFont.setBold(true);
    targetFont.setPixelSize(std::max(1, trunc(targetH * 0.86)));
    for (int i = 0; i < kCricketTargetCount; ++i) {
        const QRect r(colX, colTop + i * targetH, targetW, targetH);
        labTarget[i]->setFont(targetFont);
        labTarget[i]->setGeometry(r);
        const int barH = std::max(4, targetH / 6);
        rBar[i]->setGeometry(r.left() + 5, r.center().y() - barH / 2, targetW - 10, barH);
        // The bar lies over its target label, so it has to stay on top to strike the number
        // through.
        rBar[i]->raise();
    }

    // Cell panels beside the column: marks nearest it, points outermost.
    const int pointsW = trunc(targetW / 1.26);
    const int markW = trunc(targetW / 2.15);
    // The 8 spare pixels are 2 at each end and 4 between marks and points. With a target width of
    // 144: 3 * 66 + 114 + 8 = 320.
    const int panelW = 3 * markW + pointsW + 8;
    const int panelH = kCricketTargetCount * targetH;
    panCells[csLeft]->setGeometry(colX - 2 - panelW, colTop, panelW, panelH);
    panCells[csRight]->setGeometry(colX + targetW + 1, colTop, panelW, panelH);
    QFont cellFont = font();
    cellFont.setBold(true);
    cellFont.setPixelSize(std::max(1, trunc(targetH * 0.6)));
    const int spinW = std::max(48, markW);
    const int spinH = std::min(targetH, 24);
    for (int s : {csLeft, csRight}) {
        for (int i = 0; i < kCricketTargetCount; ++i) {
            const int y = i * targetH;
            const int pointsX = s == csLeft ? 2 : 3 * markW + 6;
            pointsCell[s][i]->setFont(cellFont);
            pointsCell[s][i]->setGeometry(pointsX, y, pointsW, targetH);
            for (int m = 0; m < 3; ++m) {
                // The left side counts back from the panel's right edge, so cell 0 is next to the
                // target column on both sides. In a 320 wide panel the left cells start at 252,
                // 186 and 120, the right ones at 2, 68 and 134.
                const int x = s == csLeft ? panelW - 2 - (m + 1) * markW : 2 + m * markW;
                markCell[s][i][m]->setFont(cellFont);
                markCell[s][i][m]->setGeometry(x, y, markW, targetH);
            }
            spin[s][i]->setGeometry(2, y + (targetH - spinH) / 2, spinW, spinH);
        }
        const QRect cells = panCells[s]->geometry();
        const int spinPanelW = spinW + 4;
        panSpin[s]->setGeometry(s == csLeft ? cells.left() - 4 - spinPanelW : cells.right() + 5, colTop, spinPanelW,
                                panelH);
    }

    // Arrows beside the inner ends of the names.
    const QSize arrow = imgArrow[csLeft]->pixmap().size();
    const int arrowY = playerTop + (playerH - arrow.height()) / 2;
    // Both arrows are placed although only one is visible, so a change of throw needs no new
    // layout.
    imgArrow[csLeft]->setGeometry(innerL + 4, arrowY, arrow.width(), arrow.height());
    imgArrow[csRight]->setGeometry(innerR - 4 - arrow.width(), arrowY, arrow.width(), arrow.height());
}

// ---- start from the set-up wizard ------------------------------------------------

TfrmCricket* StartCricketMatch(QMdiArea* area, const TKsmSetupGame& setup) {
    auto* w = new TfrmCricket(area);
    // The constructor has already cleared the board, so only the placeholder name, Tag and header
    // of each side are replaced here, before the window is first shown.
    const TStartSides sides = LoadSetupSides(setup, false);
    for (int s : {csLeft, csRight}) {
        const TStartSide& side = sides.side[s];
        w->labPlayer[s]->SetCaption(side.caption);
        w->labPlayer[s]->setProperty("Tag", side.labelTag);
        w->labPlayer[s]->SetHeader(side.header);
    }
    w->show();
    return w;
}
