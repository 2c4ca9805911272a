// The road from a key press to a visit: the keys seen before the entry box,
// the entry box, the on-screen keypad, the F-key presets, the visit with its
// change of turn, undo, the grids' per-visit events and the throws on double.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/drtHits.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSingleStats.h"
#include "match/KmMessages.h"
#include "match/ui/KsmEntryKeys.h"
#include "match/ui/KsmMatchStorage.h"
#include "match/autoplay.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/ProgramSettings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// ---- creation ---------------------------------------------------------------------

void TfrmMain::CreateEntryMenus() {
    // The submenu and its actions are owned by the menus they are added to. The Tag on each
    // action, 1 for on and 0 for off, is what the shared handler below reads.
    QMenu* doubles = new QMenu(QStringLiteral("Register darts on doubles"), mnuTurnOffAve);
    mnuTurnOffAve->insertMenu(mnuAlignTop, doubles);
    mnuRegDoublesOn = doubles->addAction(QStringLiteral("On"));
    mnuRegDoublesOn->setProperty("Tag", 1);
    mnuRegDoublesOff = doubles->addAction(QStringLiteral("Off"));
    mnuRegDoublesOff->setProperty("Tag", 0);
    for (QAction* a : {mnuRegDoublesOn, mnuRegDoublesOff})
        connect(a, &QAction::triggered, this, [this, a] {
            // The running match and the stored setting change together, so the choice takes effect
            // at the next visit and is also kept.
            m_match->RegisterDoubles = a->property("Tag").toInt() == 1;
            ksm::setting::RegisterOnDoubles.write(m_match->RegisterDoubles);
        });
    mnuVirtualKeyboard = mnuTurnOffAve->addAction(QStringLiteral("Show virtual keyboard"));
    connect(mnuVirtualKeyboard, &QAction::triggered, this, [this] {
        // Positions are worked out before the panel is shown and raised above its neighbours.
        PlaceEntryControls();
        panVirtKey->show();
        panVirtKey->raise();
    });
    CreateVirtualKeyboard();
    CreateImportMenu();
}

// Builds the keypad from a table of caption, row, column and column span. Each button is named
// "key" plus its caption, which is how VirtKey finds it again, so a changed caption changes the
// lookup as well.
void TfrmMain::CreateVirtualKeyboard() {
    auto* grid = new QGridLayout(panVirtKey);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    struct Key {
        const char* caption;
        int row, col, span;
    };
    const Key keys[] = {{"7", 0, 0, 1},  {"8", 0, 1, 1},  {"9", 0, 2, 1}, {"4", 1, 0, 1},    {"5", 1, 1, 1},
                        {"6", 1, 2, 1},  {"1", 2, 0, 1},  {"2", 2, 1, 1}, {"3", 2, 2, 1},    {"0", 3, 0, 1},
                        {"BS", 3, 1, 1}, {"H", 3, 2, 1}, {"ENTER", 4, 0, 3}};
    for (const Key& k : keys) {
        auto* b = new QPushButton(QString::fromLatin1(k.caption), panVirtKey);
        b->setObjectName(QStringLiteral("key") + b->text());
        b->setFocusPolicy(Qt::NoFocus);  // the entry box keeps the focus
        b->setMinimumSize(14, 22);
        // Ignoring the width hint lets the grid columns share whatever width the panel has, down
        // to the minimum of 14 pixels.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(b, k.row, k.col, 1, k.span);
        const QString caption = b->text();
        // Digits are appended only while the box holds fewer than three characters: after 1, 8, 0
        // a further digit does nothing.
        if (caption.size() == 1 && caption[0].isDigit())
            connect(b, &QPushButton::clicked, this, [this, caption] {
                if (txtInput->text().size() < 3) txtInput->setText(txtInput->text() + caption);
            });
        else if (caption == QLatin1String("BS"))
            connect(b, &QPushButton::clicked, this, [this] {
                // Moving to the end without selecting drops any selection, so the backspace
                // removes just the last digit wherever the cursor was.
                txtInput->end(false);
                txtInput->backspace();
            });
        else if (caption == QLatin1String("ENTER"))
            connect(b, &QPushButton::clicked, this, [this] { SubmitInput(); });
        else
            connect(b, &QPushButton::clicked, panVirtKey, &QWidget::hide);
    }
    panVirtKey->setAutoFillBackground(true);
    panVirtKey->adjustSize();
}

// Returns null when no key has this caption.
QPushButton* TfrmMain::VirtKey(const QString& caption) const {
    return panVirtKey->findChild<QPushButton*>(QStringLiteral("key") + caption);
}

// Connects the match controller and both score grids to the window. The controller asks for player
// ids and restore points through these callbacks, and the grids report each visit, correction and
// leg end back to it.
void TfrmMain::BindEntryEvents() {
    KsmMatchController& m = *m_match;
    BindSharedMatchStorage(m);
    // A visit's statistics and the snapshot of the grids after it are stored
    // together: one commit, one wait on the disk for the whole visit.
    m.VisitRestorePoint = [this] {
        // Without a match id there is no record the snapshot could belong to, so nothing is
        // written.
        if (strScore1->MatchId > 0) ::WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    };
    m.TeamPlayer = [this](int number, bool left) { return TeamPlayerId(number, left); };
    m.PlayOrderNumbers = [this] {
        const auto& order = m_match->PlayOrder;
        // With no play order both numbers are 0, which TeamPlayerId answers with player id 0.
        return order ? std::pair<int, int>{order->FPlayer1No, order->FPlayer2No} : std::pair<int, int>{0, 0};
    };
    for (TScoreGrid* g : {strScore1, strScore2}) {
        // The side is worked out once per grid and captured by value, so each grid's handlers keep
        // reporting for their own side.
        const int side = g == strScore1 ? msLeft : msRight;
        g->OnScoreEntered = [this, g, side](TScoreGridRules&, int score) {
            cmdSwitch->hide();
            // Credited with the restore point (a corrected row's new score
            // waits for the correction, which stores both). The grid has
            // repainted the cells the visit changed.
            m_match->ScoreEntered(side, score);
            // PointsLeft is what remains after the visit, so 0 here means a checkout. Only singles
            // matches with the registration switched on are asked.
            if (g->MatchType == mtSingles && m_match->RegisterDoubles && g->PointsLeft <= 50)
                OfferThrowsOnDouble(g);
            UpdateFloat();
        };
        g->OnScoreDone = [this](TScoreGridRules&, int) {
            // The sounds of the visit are played here.
            for (TScoreGrid* grid : {strScore1, strScore2}) grid->AllowEdit = true;
            // While the computer is throwing the entry box stays as it is. An open
            // throws-on-double box keeps the focus, so typed digits do not land in the wrong
            // field.
            if (!ComputerThrowing()) {
                txtInput->setEnabled(true);
                if (!panHitsond->isVisible()) txtInput->setFocus();
            }
        };
        g->OnCorrectedScore = [this, g, side](TScoreGridRules&, int oldScore, int playerId, int row) {
            m_match->CorrectedScore(side, oldScore, playerId, row);  // with the restore point
            m_match->AskLegEndQuestions();
            g->UpdateLabels();
            UpdateFloat();
            ShowCheckoutHints();
            if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
            EndMatchIfEnded();  // a correction to 0 that decided the match
        };
        g->OnNoScore = [this](TScoreGridRules&) { m_match->NoScore(); };
        g->OnBeforeLegEnd = [this, side](TScoreGridRules&) { m_match->BeforeLegEnd(side); };
    }
    // textEdited fires for typing only, not for values set by the program. A number above 3 falls
    // back to 0: typing 2 after a 1 gives 12, which becomes 0.
    connect(numThrows, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (ok && v > 3) numThrows->setText(QStringLiteral("0"));
    });
    connect(numThrows, &QLineEdit::returnPressed, this, [this] { StoreThrowsOnDouble(); });
    numThrows->setToolTip(QStringLiteral("Number of darts thrown at a double in this visit, the one that hit "
                                         "included. Return stores them; 0 closes without storing."));
}

// ---- keys -------------------------------------------------------------------------

bool TfrmMain::EntryKey(QKeyEvent* e) {
    TEntryKeyChoices c;
    c.Ignored = [this] { return ComputerThrowing(); };
    // "+" and "=" move into the throws-on-double box while it is open.
    c.PlusKey = [this] {
        if (!panHitsond->isVisible()) return;
        numThrows->setFocus();
        numThrows->selectAll();
    };
    c.UndoKey = [this] { UndoKey(); };
    c.SubmitInput = [this] { SubmitInput(); };
    c.EnterVisit = [this](int score) { EnterVisit(score); };
    return DispatchEntryKey(*e, *txtInput, *m_match, c);
}

void TfrmMain::UndoKey() { ksm::SendMessage(handle(), KM_UNDO, 0, UndoLParam()); }

void TfrmMain::LoadFunctionKeys() { LoadMatchFunctionKeys(*m_match); }

// ---- the visit ------------------------------------------------------------------------

void TfrmMain::SubmitInput() {
    // The disabled box doubles as a lock: a second Return or ENTER click is dropped while a visit
    // is still being handled.
    if (txtInput->text().isEmpty() || !txtInput->isEnabled()) return;
    txtInput->setEnabled(false);
    bool ok = false;
    const int score = txtInput->text().toInt(&ok);
    if (!ok) {
        ShowError(QStringLiteral("Not a valid score !"));
        txtInput->setEnabled(true);
        txtInput->show();
        if (!panHitsond->isVisible()) txtInput->setFocus();
        return;
    }
    EnterVisit(score);
    // A computer now to throw keeps the box disabled until its visit is in;
    // an announcement until it has played.
    if (!ComputerThrowing() && !Announcing()) {
        txtInput->setEnabled(true);
        if (!panHitsond->isVisible()) txtInput->setFocus();
    }
}

// Takes a score through the controller first, since the steps after it depend on the new state:
// the turn display, the leg-end questions, the opponent, the live score and finally the end of the
// match.
void TfrmMain::EnterVisit(int score) {
    Arrow1->setEnabled(true);
    arrow2->setEnabled(true);
    const KsmMatchController::TVisitResult r = m_match->EnterVisit(score);
    // A refused visit leaves the turn display alone, but the entry box is emptied in either case.
    if (r.legEnded || r.accepted) SetTurn(m_match->ThrowingSide, false);
    txtInput->clear();
    m_match->AskLegEndQuestions();
    // This must follow the change of turn, because the opponent is switched on only when the right
    // side is throwing. While the throws-on-double box has paused the computer, ComputerActive is
    // false and StoreThrowsOnDouble makes this call later.
    if (m_match->ComputerActive) SwitchComputerOpponent(ReplayInUse());
    if (m_match->LiveScoring) PostLiveScore();
    EndMatchIfEnded();
}

// ---- teams ------------------------------------------------------------------------------

int TfrmMain::TeamPlayerId(int number, bool left) const {
    // Player numbers count from 1 and GetPlayer from 0: in a team of four, 1 to 4 become 0 to 3,
    // while 0 and 5 give id 0.
    const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
    if (!team || number < 1 || number > team->FCount) return 0;
    const TKsmPlayer* p = team->GetPlayer(number - 1);
    return p ? p->FId : 0;
}

// ---- throws on double -------------------------------------------------------------------

int TfrmMain::PointsBeforeVisit(const TScoreGrid* grid, int visitRow) const {
    // The row above the visit's row, the start score for a checkout in the
    // first visit of a leg.
    const bool checkout = visitRow >= 0;
    // With visitRow 4 the row read is 3. With a negative visitRow and CurrentPos 5 the visit is in
    // row 4, so row 3 is read again. A visitRow of 0 gives -1, which means the start score.
    int row = (checkout ? visitRow : grid->CurrentPos - 1) - 1;
    if (row < 0) return checkout ? grid->StartPoints : -1;
    bool ok = false;
    const int before = grid->Cells(1, row).toInt(&ok);
    if (ok) return before;
    // A cell that holds no number is skipped once, in favour of the row above it. If that one
    // fails too, -1 tells the caller that the score is unknown.
    if (--row < 0) return -1;
    const int earlier = grid->Cells(1, row).toInt(&ok);
    return ok ? earlier : -1;
}

void TfrmMain::OfferThrowsOnDouble(TScoreGrid* grid) {
    OfferThrowsOnDouble(grid, PointsBeforeVisit(grid), grid->PointsLeft == 0);
}

// Opens the box for one visit, given the points before it and whether the double was hit. Nothing
// opens for the computer's own visits, for an unknown score, or for a score that needs more than
// three darts to finish.
void TfrmMain::OfferThrowsOnDouble(TScoreGrid* grid, int before, bool hit) {
    if (m_match->ComputerActive && grid == strScore2) return;
    if (before < 0) return;
    if (before != 0 && TScoreGridRules::MinCheckoutDarts(before) > 3) return;
    numThrows->setValue(TScoreGridRules::MaxDartsAtDouble(before));
    panHitsond->show();
    panHitsond->raise();
    // The computer is paused while the box is open, and m_resumeOpponent remembers which one to
    // bring back: 6 for the replay, 5 for the score list, 0 for none. A second call while paused
    // leaves that note untouched.
    if (m_match->ComputerActive) {
        m_resumeOpponent = ReplayInUse() ? 6 : 5;
        m_match->ComputerActive = false;
    }
    m_match->DoubleHits = hit ? 1 : 0;
    // The visible picture also records whose darts are being counted; StoreThrowsOnDouble reads
    // the side back from it.
    imgLeft->setVisible(grid == strScore1);
    imgRight->setVisible(grid != strScore1);
    numThrows->setFocus();
    numThrows->selectAll();
}

// Stores the count unless it is 0, closes the box, then picks up whatever was waiting for it: the
// paused opponent and the match-end board.
void TfrmMain::StoreThrowsOnDouble() {
    const int throws = numThrows->AsInteger();
    if (throws > 0) {
        // Read before the box is hidden, as isVisible() is false for any child of a hidden widget.
        const TScoreGrid* g = imgLeft->isVisible() ? strScore1 : strScore2;
        GuardCommand([&] {
            AddThrowsOnDouble(g->MatchId, g->PlayerId, throws, m_match->DoubleHits);
        });
    }
    panHitsond->hide();
    // Enabled before the opponent resumes: an opponent that comes on disables the entry box again,
    // and the reverse order would undo that.
    txtInput->setEnabled(true);
    txtInput->setFocus();
    if (m_resumeOpponent != 0) {
        // Set before the switch, since ComputerThrowing reports false without it even when an
        // opponent is enabled.
        m_match->ComputerActive = true;
        SwitchComputerOpponent(m_resumeOpponent == 6);
    }
    m_resumeOpponent = 0;
    if (m_boardAfterBox) {
        // Cleared before the board is shown, so that it opens once for each time it was held back.
        m_boardAfterBox = false;
        ShowMatchEndBoard();
    }
}
