/*
 * Plans boards and start times for one round of a knock-out draw and stores them through the
 * draw's owner. Open ties the window to a sheet and fills the rounds; from then on each change of
 * groups, boards, interval, session, start time or round rebuilds the plan grid from the controls.
 * Saving reads the times back from the grid, so edits made there count, and turns them into a list
 * of matches stored in one call. The start time is kept in two places, the hour in spTimeTag and
 * the minutes in the text of txtT, which must change together. Before the sheet is used,
 * SheetStillServed checks that it still shows the same tournament.
 */
#include "tournament/knockout/ui/drtTime.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "match/KmMessages.h"
#include "tournament/knockout/BoardTime_Rules.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "data/ui/KsmCommandGuard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kOddRowColour(0xFF, 0xE8, 0xA3);  // $A3E8FF
const QString kNoSheet = QStringLiteral(
    "The tournament this window was opened for is no longer shown in its tournament window. Nothing was changed.");

// Sets the limits before the value, so that the value meets its final range.
TValueSpinEdit* Spin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* s = new TValueSpinEdit(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setMinValue(min);
    s->setMaxValue(max);
    s->setValue(value);
    return s;
}

} // namespace

TfrmTime::TfrmTime(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmTime"));
    setWindowTitle(QStringLiteral("Set board and time"));
    resize(ClientWidth, ClientHeight);
    auto* panV = new QWidget(this);
    panV->setObjectName(QStringLiteral("panV"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(panV);
    auto* lay = new QVBoxLayout(panV);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    // The settings two to a row where both fit, so the plan's grid has the
    // height for the matches of a board group at the window's design size.
    auto* form = new QGridLayout;
    form->setVerticalSpacing(2);
    spGroups = Spin(panV, "spGroups", 2, 512, 2);
    spBoards = Spin(panV, "spBoards", 1, 32, 2);
    txtBoards = new QLabel(QStringLiteral("4"), panV);
    txtBoards->setObjectName(QStringLiteral("txtBoards"));
    spSessions = Spin(panV, "spSessions", 1, 4, 1);
    // Only session 1 can be chosen while there is one session; Open and SessionsStepped raise the
    // limit with the session count.
    spSession = Spin(panV, "spSession", 1, 1, 1);
    spBoardNo = Spin(panV, "spBoardNo", 1, 256, 1);
    spBoardNo->setToolTip(QStringLiteral("Start numbering from this number"));
    const auto caption = [panV](const QString& text) { return new QLabel(text, panV); };
    form->addWidget(caption(QStringLiteral("Groups")), 0, 0);
    form->addWidget(spGroups, 0, 1);
    form->addWidget(caption(QStringLiteral("Boards")), 0, 2);
    form->addWidget(txtBoards, 0, 3);
    form->addWidget(caption(QStringLiteral("Boards pr group")), 1, 0);
    form->addWidget(spBoards, 1, 1);
    form->addWidget(caption(QStringLiteral("Sessions")), 2, 0);
    form->addWidget(spSessions, 2, 1);
    form->addWidget(caption(QStringLiteral("Session")), 2, 2);
    form->addWidget(spSession, 2, 3);
    form->addWidget(caption(QStringLiteral("First board #")), 3, 0);
    form->addWidget(spBoardNo, 3, 1);
    form->setColumnStretch(4, 1);
    lay->addLayout(form);
    pgBar = new QProgressBar(panV);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->setValue(0);
    pgBar->setTextVisible(false);
    pgBar->setFixedHeight(8);
    lay->addWidget(pgBar);
    cmbRound = new QComboBox(panV);
    cmbRound->setObjectName(QStringLiteral("cmbRound"));
    cmbRound->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* roundRow = new QHBoxLayout;
    roundRow->addWidget(caption(QStringLiteral("Round")));
    roundRow->addWidget(cmbRound, 1);
    lay->addLayout(roundRow);
    strGrid = new QTableWidget(1, 3, panV);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setHorizontalHeaderLabels({QStringLiteral("Match"), QStringLiteral("Board"), QStringLiteral("Time")});
    strGrid->verticalHeader()->hide();
    // Rows as high as their text, the three columns sharing the width.
    strGrid->verticalHeader()->setDefaultSectionSize(strGrid->fontMetrics().height() + 4);
    strGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lay->addWidget(strGrid, 1);
    auto* timeRow = new QHBoxLayout;
    // The text must stay in the form hh:mm, since BuildGrid and MoveStartTime cut the minutes out
    // of it by position.
    txtT = new QLabel(QStringLiteral("11:00"), panV);
    txtT->setObjectName(QStringLiteral("txtT"));
    spTime = new TValueSpin(panV);
    spTime->setObjectName(QStringLiteral("spTime"));
    // The row is tight at the window's width: the button keeps its size
    // instead of shrinking out of sight.
    spTime->setFixedSize(spTime->sizeHint());
    spInterval = Spin(panV, "spInterval", 10, 60, 20);
    spInterval->setEditorEnabled(false);
    timeRow->addWidget(new QLabel(QStringLiteral("Start time"), panV));
    timeRow->addWidget(txtT);
    timeRow->addWidget(spTime);
    timeRow->addWidget(new QLabel(QStringLiteral("Interval"), panV));
    timeRow->addWidget(spInterval);
    lay->addLayout(timeRow);
    cmdSave = new QPushButton(QStringLiteral("Save to drawsheet"), panV);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    lay->addWidget(cmdSave);
    Label11 = new QLabel(QStringLiteral("The board column holds the board's number within its group, not the "
                                        "board number"),
                         panV);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    lay->addWidget(Label11);

    // The group count has handlers of its own because it doesn't move by one; boards and interval
    // keep the spin's own step and only need the plan rebuilt. spBoardNo has no handler, as it is
    // read at saving and doesn't affect the grid.
    connect(spGroups, &TValueSpinEdit::OnTopClick, this, [this] { spGroupsTopClick(); });
    connect(spGroups, &TValueSpinEdit::OnBottomClick, this, [this] { spGroupsBottomClick(); });
    for (TValueSpinEdit* s : {spBoards, spInterval}) {
        connect(s, &TValueSpinEdit::OnTopClick, this, [this] { UpdateBoards(); });
        connect(s, &TValueSpinEdit::OnBottomClick, this, [this] { UpdateBoards(); });
    }
    connect(spTime, &TValueSpin::OnTopClick, this, [this] { spTimeTopClick(); });
    connect(spTime, &TValueSpin::OnBottomClick, this, [this] { spTimeBottomClick(); });
    connect(spSessions, &TValueSpinEdit::OnTopClick, this, [this] { spSessionsTopClick(); });
    connect(spSessions, &TValueSpinEdit::OnBottomClick, this, [this] { spSessionsBottomClick(); });
    connect(spSession, &TValueSpinEdit::OnTopClick, this, [this] { ApplySession(); });
    connect(spSession, &TValueSpinEdit::OnBottomClick, this, [this] { ApplySession(); });
    // activated is sent for a choice by the user, not for changes made in code, so FillRounds can
    // refill the box without building a grid from half-set controls.
    connect(cmbRound, &QComboBox::activated, this, [this] { BuildGrid(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
}

// FillRounds must run before SetDefaultGroups, which ends in BuildGrid and needs a current round.
// The tournament id and number of places are remembered here for SheetStillServed to compare
// later.
void TfrmTime::Open(ksm::WindowHandle target, int sessions, TDrawSheet* sheet, TDrawPlayOwner* owner,
                    TDrawType drawType) {
    TargetWindow = target;
    Owner = owner;
    spSessions->setValue(sessions);
    // The limit is read back from spSessions rather than taken from the argument, so the two
    // controls agree.
    spSession->setMaxValue(spSessions->AsInteger());
    Sheet = sheet;
    // The window goes with the tournament window it serves (closed by the
    // user or by a change of database).
    if (sheet)
        connect(sheet, &QObject::destroyed, this, [this] {
            // Hidden at once but deleted later, from the event loop, because this runs inside the
            // signal of an object being destroyed.
            hide();
            deleteLater();
        });
    // Without a sheet the id is 0, which SheetStillServed refuses, so nothing is sent or stored.
    m_tournamentId = sheet ? sheet->Bracket().TournamentId : 0;
    m_places = DrawPlaces(drawType);
    FillRounds(drawType);
    SetDefaultGroups(drawType);
    // This owner is the parent widget and hides the parameter of the same name. The window is
    // centred over it.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

// Each item carries its number of matches as data, which BuildGrid reads. The order matters too:
// cmdSaveClick takes the item's index plus 1 as the round number.
void TfrmTime::FillRounds(TDrawType t) {
    cmbRound->clear();
    m_roundMatches.clear();
    for (const TPlanRound& r : PlanRounds(t)) {
        cmbRound->addItem(r.Text, r.Matches);
        m_roundMatches.push_back(r.Matches);
    }
    cmbRound->setCurrentIndex(0);
}

void TfrmTime::SetDefaultGroups(TDrawType t) {
    spGroups->setValue(DefaultBoardGroups(DrawPlaces(t)));
    // The spin handlers answer button clicks, so a value set in code needs this call to refresh
    // the total and the grid.
    UpdateBoards();
}

void TfrmTime::UpdateBoards() {
    // Total boards are groups times boards in a group: 4 groups of 2 give 8.
    txtBoards->setText(QString::number(spGroups->AsInteger() * spBoards->AsInteger()));
    BuildGrid();
}

// Builds the plan afresh from the controls, so times typed into the grid are lost on every call.
void TfrmTime::BuildGrid() {
    strGrid->clearContents();
    // If the plan can't be made, this single row stays without items, and cmdSaveClick takes that
    // as nothing to save.
    strGrid->setRowCount(1);
    const int m = cmbRound->currentData().toInt();
    const int g = spGroups->AsInteger();
    // Each group needs at least one match: a round of 4 matches with 8 groups stops here. An empty
    // round box gives 0 matches and ends here as well.
    if (m < g) {
        ShowInfo(QStringLiteral("The number of matches left are less than boards.\r\nYou must set the rest of the "
                                "matches manually :) "));
        return;
    }
    // The hour comes from spTimeTag and the minutes from characters 3 and 4 of the text, so
    // "11:20" gives 20.
    const QTime start(spTimeTag, txtT->text().mid(3, 2).toInt());
    const std::vector<TPlanRow> plan = BuildPlan(m, g, spBoards->AsInteger(), start, spInterval->AsInteger());
    strGrid->setRowCount(std::max(1, static_cast<int>(plan.size())));
    for (int j = 0; j < static_cast<int>(plan.size()); ++j) {
        const TPlanRow& p = plan[static_cast<size_t>(j)];
        const QString cells[] = {QString::number(p.Match), QString::number(p.Board), p.Time};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The check for the time column looks up the board item of the same row, so the cells
            // must be placed from left to right; otherwise no time could be edited.
            if (!strGridCanEditCell(j, c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (j % 2 == 0) item->setBackground(kOddRowColour);  // the odd rows, counted from 1
            strGrid->setItem(j, c, item);
        }
    }
}

// Only the time column can be edited, and only in rows that have a board.
bool TfrmTime::strGridCanEditCell(int row, int col) const {
    if (col != 2) return false;
    const QTableWidgetItem* board = strGrid->item(row, 1);
    return board && !board->text().isEmpty();
}

// Moves the start by one interval. Label and hour tag are both set before UpdateBoards, because
// BuildGrid puts the time together from the two.
void TfrmTime::MoveStartTime(bool forward) {
    const QTime now(spTimeTag, txtT->text().mid(3, 2).toInt());
    const QTime next = StepTime(now, forward, spInterval->AsInteger());
    txtT->setText(TimeText(next));
    spTimeTag = next.hour();
    UpdateBoards();
}

void TfrmTime::spTimeTopClick() { MoveStartTime(true); }
void TfrmTime::spTimeBottomClick() { MoveStartTime(false); }

void TfrmTime::spGroupsTopClick() {
    // The edit has stepped by one already: the value doubles instead.
    spGroups->setValue(StepGroups(spGroups->AsInteger() - 1, true));
    UpdateBoards();
}

void TfrmTime::spGroupsBottomClick() {
    // The mirror case: a click down from 8 leaves 7, and adding 1 gives StepGroups the 8 it has to
    // start from.
    spGroups->setValue(StepGroups(spGroups->AsInteger() + 1, false));
    UpdateBoards();
}

// Here the value goes in as the click left it, unlike the groups, and SessionsAfterStep settles
// the count.
void TfrmTime::SessionsStepped(bool up) {
    spSessions->setValue(SessionsAfterStep(spSessions->AsInteger(), up));
    spSession->setMaxValue(spSessions->AsInteger());
    // A chosen session that no longer exists falls back to the first: session 3 after the count
    // drops to 2 becomes 1.
    if (spSession->AsInteger() > spSessions->AsInteger()) spSession->setValue(1);
    ApplySession();
}

void TfrmTime::spSessionsTopClick() { SessionsStepped(true); }
void TfrmTime::spSessionsBottomClick() { SessionsStepped(false); }

// True only while the sheet exists, shows the tournament and draw size seen by Open, and its
// window is still registered. It shows a message when it fails, so call it once for each user
// action.
bool TfrmTime::SheetStillServed() {
    if (Sheet && Sheet->Bracket().TournamentId == m_tournamentId && m_tournamentId > 0 && Sheet->Places() == m_places &&
        ksm::WindowRegistry::find(TargetWindow))
        return true;
    ShowInfo(kNoSheet);
    return false;
}

void TfrmTime::ApplySession() {
    // Choosing a session resets the start to that session's full hour and drops earlier steps of
    // the start time. This happens even if the sheet is gone; only the sheet and its window are
    // then left alone.
    spTimeTag = SessionStartHour(spSession->AsInteger());
    txtT->setText(QStringLiteral("%1:00").arg(spTimeTag));
    if (SheetStillServed()) {
        // The sheet gets the new count before its window is told of the change.
        Sheet->SetSessions(spSessions->AsInteger());
        ksm::SendMessage(TargetWindow, KM_SETSESSIONS, 0, spSessions->AsInteger());
    }
    UpdateBoards();
}

void TfrmTime::cmdSaveClick() {
    // BuildGrid leaves this cell without an item when it made no plan, so there is nothing to
    // save.
    const QTableWidgetItem* first = strGrid->item(0, 0);
    if (!first || first->text().isEmpty()) return;
    // Must pass before the lines below, which use Sheet without a check of their own.
    if (!SheetStillServed()) return;
    TSaveRequest r;
    r.Places = m_places;
    r.Round = cmbRound->currentIndex() + 1;
    r.Sessions = spSessions->AsInteger();
    r.Session = spSession->AsInteger();
    r.FirstBoard = spBoardNo->AsInteger();
    r.Boards = spBoards->AsInteger();
    // The group count of the sheet is passed here, not the one set in spGroups, which only shapes
    // the plan in the grid.
    r.SheetGroups = Sheet->Groups();
    r.Interval = spInterval->AsInteger();
    for (int row = 0; row < strGrid->rowCount(); ++row) {
        const QTableWidgetItem* t = strGrid->item(row, 2);
        // A missing item adds an empty text, so entry n of GridTimes still belongs to grid row n.
        r.GridTimes << (t ? t->text() : QString());
    }
    TDrawSheet& sheet = *Sheet;
    const int lastBox = sheet.GetHighMatch();
    // PlanSave gets two lookups, one for byes and one for the time a box already has. Both accept
    // any box number: outside 0 to lastBox they answer no bye and an empty time instead of asking
    // the sheet for a label.
    const std::vector<TMatchPlan> plan = PlanSave(
        r,
        [&sheet, lastBox](int box) {
            if (box < 0 || box > lastBox) return false;
            const TDrawLabel& b = sheet.GetMatchLabel(box);
            return b.HasBye();
        },
        [&sheet, lastBox](int box) { return box >= 0 && box <= lastBox ? sheet.GetMatchLabel(box).Time() : QString(); });
    // The whole round is stored by the draw's owner, or nothing of it.
    if (!Owner) return;
    std::vector<TDrawPlayOwner::TMatchBoardTime> matches;
    // The plan counts matches from 1 and the owner is given numbers from 0, so match 1 is passed
    // as 0.
    for (const TMatchPlan& p : plan) matches.push_back({p.Match - 1, p.Board, p.Time});
    pgBar->setRange(0, static_cast<int>(plan.size()));
    int done = 0;
    // The inner callback moves the bar one step each time the owner calls it; the second function
    // puts the bar back to 0 for the guard. Both work on locals by reference, so they must not be
    // kept beyond this call.
    const bool stored = GuardCommand([&] { Owner->SetBoardsAndTimes(matches, [&] { pgBar->setValue(++done); }); },
                                     [&] { pgBar->setValue(0); });
    if (!stored) return;
    pgBar->setValue(0);
}

// Closing only hides the window and refuses the event, so its settings survive; it is deleted when
// the sheet is destroyed.
void TfrmTime::closeEvent(QCloseEvent* e) {
    hide();
    e->ignore();
}
