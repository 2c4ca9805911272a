// The X01 window's link to its floating scoreboard: opening it, filling it
// after every visit, correction, undo, turn change and leg end, closing it,
// and the window's KM_FLOATCOMMAND handler.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "controls/cmpKsmLabel.h"
#include "match/KmMessages.h"
#include "match/drtFloat_Rules.h"
#include "match/ui/drtFloat.h"
#include "settings/keys/MatchSettings.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>

namespace {

} // namespace

// Opens, fills and closes the floating scoreboard that belongs to one X01 window. The shared state
// is m_float: ShowFloat points it at a new board, CloseFloat and command 1 empty it, and the
// methods that fill the board return at once when it is empty. The two menu entries store the
// FloatBoard setting before they act, while FloatCommand shows and closes without changing it.
// mnuTurnOffAve must exist before CreateFloatLink runs, with mnuAlignTop already in it for the
// entries to land in front of that one.
void TfrmMain::CreateFloatLink() {
    // A new window takes the board away from every other window: a board
    // shown before stays on screen but is no longer filled by its window.
    for (ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain")))
        if (auto* other = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h)); other && other != this) other->m_float.clear();
    mnuShowFloat = new QAction(QStringLiteral("Show floating window"), mnuTurnOffAve);
    mnuHideFloat = new QAction(QStringLiteral("Hide floating window"), mnuTurnOffAve);
    mnuTurnOffAve->insertAction(mnuAlignTop, mnuShowFloat);
    mnuTurnOffAve->insertAction(mnuAlignTop, mnuHideFloat);
    connect(mnuShowFloat, &QAction::triggered, this, [this] {
        ksm::setting::FloatBoard.write(true);
        ShowFloat();
    });
    connect(mnuHideFloat, &QAction::triggered, this, [this] {
        ksm::setting::FloatBoard.write(false);
        CloseFloat();
    });
}

TfrmFloat* TfrmMain::Float() const { return m_float.data(); }

void TfrmMain::ShowFloatIfEnabled() {
    if (ksm::setting::FloatBoard.read()) ShowFloat();
}

void TfrmMain::ShowFloat() {
    // An open board is replaced, not reused: its best-of text and layout are set only here, and
    // UpdateFloat does not renew them.
    CloseFloat();
    auto* board = new TfrmFloat(handle());
    m_float = board;
    // The board goes with its window.
    connect(this, &QObject::destroyed, board, &QObject::deleteLater);
    const bool setPlay = strScore1->SetActive;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Upper case without full stops: "Best of 5 legs." becomes "BEST OF 5 LEGS".
    board->labBestOf->SetCaption(labBestOf->text().toUpper().remove(QLatin1Char('.')));
    board->FloatLayout(0, setPlay ? 1 : 0);
    if (screen) {
        const QRect work = screen->availableGeometry();
        // Bottom right of the free desktop area, raised by the status bar's height and 2 pixels.
        // With a 1920 x 1040 area at 0,0, a 400 x 200 board and a 20 pixel status bar, the board
        // goes to 1520, 818.
        board->move(work.x() + work.width() - board->width(),
                    work.y() + work.height() - board->height() - stBar->height() - 2);
    }
    // Shown before it is filled, because UpdateFloat skips a board that is not visible.
    board->show();
    UpdateFloat();
}

void TfrmMain::CloseFloat() {
    if (TfrmFloat* board = m_float.data()) {
        // Emptied before the close, so a closing report that reaches FloatCommand finds no board
        // to let go.
        m_float.clear();
        board->close();
    }
}

// Most figures are copied from the captions of the window's own labels, so those must be up to
// date before this is called.
void TfrmMain::UpdateFloat() {
    TfrmFloat* board = m_float.data();
    if (!board || !board->isVisible()) return;
    board->labPlayer1->SetCaption(FloatName(m_match->LeftFullName));
    board->labPlayer2->SetCaption(FloatName(m_match->RightFullName));
    board->labRest1->SetInt(strScore1->PointsLeft);
    board->labRest2->SetInt(strScore2->PointsLeft);
    const bool setPlay = strScore1->SetActive;
    for (TKsmLabel* l : {board->labLegs, board->legs1, board->legs2}) l->setVisible(setPlay);
    // sets1 and sets2 are the main counters: they hold the sets in set play and the legs in a leg
    // match, where the separate legs labels are hidden.
    if (setPlay) {
        board->sets1->SetCaption(Vsets->Caption());
        board->sets2->SetCaption(Hsets->Caption());
        board->legs1->SetCaption(txtVlegs->Caption());
        board->legs2->SetCaption(txtHlegs->Caption());
    } else {
        board->sets1->SetCaption(txtVlegs->Caption());
        board->sets2->SetCaption(txtHlegs->Caption());
    }
    board->dartsL->SetCaption(txtVDarts->Caption());
    board->dartsR->SetCaption(txtHdarts->Caption());
    board->aveL->SetCaption(VSnitt->Caption());
    board->aveR->SetCaption(HSnitt->Caption());
    UpdateFloatArrows();
}

// Exactly one arrow is switched on: the right one stands for every left tag other than 1. The name
// markers follow the left label's marker in the same way.
void TfrmMain::UpdateFloatArrows() {
    TfrmFloat* board = m_float.data();
    if (!board) return;
    const bool left = ArrowTag(msLeft) == 1;
    board->arrow1->setVisible(left);
    board->arrow2->setVisible(!left);
    board->labPlayer1->SetArrow(labPlayerL->Marker());
    board->labPlayer2->SetArrow(!labPlayerL->Marker());
}

// Commands 1 to 5 count as handled even when no board is held; any other value leaves the message
// unhandled.
void TfrmMain::FloatCommand(ksm::WindowMessage& m) {
    switch (static_cast<int>(m.lParam)) {
    case 1:
        // Only the board this window holds: another window's board closing
        // leaves this one's alone.
        if (m_float && m_float->handle() == static_cast<ksm::WindowHandle>(m.wParam)) m_float.clear();
        break;
    case 2: ShowFloat(); break;
    case 3: CloseFloat(); break;
    case 4:
        if (m_float) m_float->FloatLayout(5, 0);
        break;
    case 5:
        if (m_float) m_float->FloatLayout(6, 0);
        break;
    default: return;
    }
    m.handled = true;
}
