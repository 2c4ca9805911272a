// "Set board and time" on a tournament window's draw: defaults, the arrows,
// sessions sent to the tournament window, saving a round's boards and
// times, byes, and a window whose tournament is no longer shown.
#include "DrawPlayFixture.h"
#include "support/KsmDrive.h"

#include "controls/valuespin.h"
#include "tournament/knockout/ui/drtTime.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Adds to the draw fixture a way to open the time window from the tool bar, and reads both its
// grid and the Draw table as "match board time" lines, so that a plan can be compared as plain
// text.
class BoardTimeTest : public DrawPlayTest {
protected:
    // QPointer turns null when its window is destroyed, so a time window that already went with
    // its tournament window is not deleted twice in TearDown.
    QList<QPointer<TfrmTime>> timeWindows;
    void TearDown() override {
        // Must run before the base TearDown, which frees the area and the tournament windows in
        // it. Deleting a null pointer does nothing.
        for (const QPointer<TfrmTime>& t : timeWindows) delete t.data();
        DrawPlayTest::TearDown();
    }
    // "Time" on the tool bar; answers the window it opened.
    TfrmTime* openTime(TfrmDraw& w) {
        // The click returns no window, so the new one is found by comparing the application's
        // widgets before and after it. Taking the first TfrmTime found would not do: a closed time
        // window is only hidden and is still listed.
        const auto shown = [] {
            QList<TfrmTime*> out;
            for (QWidget* x : QApplication::allWidgets())
                if (auto* t = qobject_cast<TfrmTime*>(x)) out << t;
            return out;
        };
        const QList<TfrmTime*> before = shown();
        drive::Click(w.cmdTime);
        for (TfrmTime* t : shown())
            if (!before.contains(t)) {
                timeWindows << t;
                return t;
            }
        ADD_FAILURE() << "Time opens no window";
        return nullptr;
    }
    // One line a row, made of the first three columns. A cell without an item counts as empty
    // text, so a gap shows up as a failed comparison instead of a null access.
    static QStringList grid(const TfrmTime& t) {
        QStringList out;
        for (int r = 0; r < t.strGrid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << (t.strGrid->item(r, c) ? t.strGrid->item(r, c)->text() : QString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    // DISTINCT folds the two side rows of a match into one line, as long as both hold the same
    // board and time; sides that differ would list the match twice and upset the counts. Board '0'
    // stands for a match with no board yet. MatchNum counts from 0 here, while the grid counts
    // from 1.
    QStringList stored(int tid) {
        return rows(QStringLiteral("SELECT DISTINCT MatchNum, Board, BTime FROM Draw WHERE TournamentId = ? AND "
                                   "Board <> '0' ORDER BY MatchNum"),
                    {tid});
    }
};

} // namespace

TEST_F(BoardTimeTest, AThirtyTwoDrawOpensOnItsFirstRound) {
    storeTournament(QStringLiteral("Cup"), dr32);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    ASSERT_TRUE(w->cmdTime->isEnabled());
    TfrmTime* t = openTime(*w);
    EXPECT_EQ(t->cmbRound->currentText(), QStringLiteral("R7 - 16 matches - Last 32"));
    EXPECT_EQ(t->spGroups->AsInteger(), 2);
    EXPECT_EQ(t->spBoards->AsInteger(), 2);
    EXPECT_EQ(t->txtBoards->text(), QStringLiteral("4"));
    EXPECT_EQ(t->txtT->text(), QStringLiteral("11:00"));
    EXPECT_EQ(t->spInterval->AsInteger(), 20);
    // The 16 matches in 2 groups leave 8 rows to a group. Row k, from 0, gets board k % 2 + 1 and
    // starts k / 2 intervals of 20 minutes after 11:00, so k = 7 gives board 2 at 12:00.
    EXPECT_EQ(grid(*t), (QStringList{"1 1 11:00", "2 2 11:00", "3 1 11:20", "4 2 11:20", "5 1 11:40", "6 2 11:40",
                                     "7 1 12:00", "8 2 12:00"}));
    EXPECT_TRUE(t->strGridCanEditCell(0, 2));
    EXPECT_FALSE(t->strGridCanEditCell(0, 1));
    EXPECT_TRUE(t->isVisible());
    t->close();
    EXPECT_FALSE(t->isVisible());  // hidden, not gone
}

// At its design size the window shows the whole plan of a board group of a
// 32 draw's first round (8 matches) with its three columns whole.
TEST_F(BoardTimeTest, TheOpeningSizeShowsAGroupsPlanWhole) {
    storeTournament(QStringLiteral("Cup"), dr32);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    TfrmTime* t = openTime(*w);
    ASSERT_TRUE(t);
    QApplication::processEvents();
    EXPECT_EQ(t->size(), QSize(TfrmTime::ClientWidth, TfrmTime::ClientHeight));
    QTableWidget* g = t->strGrid;
    ASSERT_EQ(g->rowCount(), 8);
    const QRect view = g->viewport()->rect();
    for (int r = 0; r < g->rowCount(); ++r)
        EXPECT_LE(g->rowViewportPosition(r) + g->rowHeight(r), view.height()) << "row " << r << " is out of sight";
    for (int c = 0; c < 3; ++c) {
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), view.width()) << "column " << c;
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << "header of column " << c;
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->item(0, c)->text()) + 6) << "column " << c;
    }
    // The other controls keep their captions whole and stay inside.
    for (QWidget* c : t->findChildren<QWidget*>()) {
        // Hidden controls have no geometry worth checking. mapTo turns a nested child's position
        // into the window's own coordinates, which the containment test needs.
        if (!c->isVisibleTo(t)) continue;
        const QRect r(c->mapTo(t, QPoint(0, 0)), c->size());
        EXPECT_TRUE(t->rect().contains(r)) << c->metaObject()->className() << " " << c->objectName().toStdString();
        // A wrapping label may be narrower than its size hint and still show its whole text, so
        // only single-line labels are measured.
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
}

TEST_F(BoardTimeTest, ArrowsOfGroupsAndStartTime) {
    storeTournament(QStringLiteral("Eight"), dr8);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Eight"));
    TfrmTime* t = openTime(*w);
    EXPECT_EQ(t->cmbRound->currentText(), QStringLiteral("R9 - 4 matches - Quarter-finals"));
    // The arrows double and halve the number of groups: 2, 4, 8 and back to 2. Eight groups for
    // the 4 quarter-finals bring up the message, yet the value is still taken.
    t->spGroups->StepUp();
    EXPECT_EQ(t->spGroups->AsInteger(), 4);
    t->spGroups->StepUp();
    EXPECT_EQ(t->spGroups->AsInteger(), 8);
    EXPECT_EQ(prompts().texts().last(),
              QStringLiteral("The number of matches left are less than boards.\r\nYou must set the rest of the "
                             "matches manually :) "));
    t->spGroups->StepDown();
    t->spGroups->StepDown();
    EXPECT_EQ(t->spGroups->AsInteger(), 2);
    // 512 is the upper end: a further step up leaves it there instead of doubling it.
    t->spGroups->setValue(512);
    t->spGroups->StepUp();
    EXPECT_EQ(t->spGroups->AsInteger(), 512);
    t->spGroups->setValue(2);
    // The tag is set along with the text so that both agree on hour 23. One step of 20 minutes
    // from 23:50 passes midnight, giving 00:10 and hour 0.
    t->spTimeTag = 23;
    t->txtT->setText(QStringLiteral("23:50"));
    // The upper half of the diagonal spin button: its top-left corner, once
    // the window has laid it out (in sight, not squeezed to nothing).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_FALSE(t->spTime->size().isEmpty());
    drive::ClickAt(t->spTime, QPoint(t->spTime->width() / 4, t->spTime->height() / 4));
    EXPECT_EQ(t->txtT->text(), QStringLiteral("00:10"));
    EXPECT_EQ(t->spTimeTag, 0);
}

TEST_F(BoardTimeTest, SessionTwoStartsAtThreeAndSavesTheSecondHalfOfTheRound) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr32);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    TfrmTime* t = openTime(*w);
    t->spSessions->StepUp();
    t->spSession->StepUp();
    EXPECT_EQ(t->spSession->AsInteger(), 2);
    EXPECT_EQ(t->txtT->text(), QStringLiteral("15:00"));
    // The number of sessions reaches the sheet and the Tournament row as soon as the arrow is
    // used, before Save is clicked.
    EXPECT_EQ(w->drawPage->drSheet->Sessions(), 2);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Sessions FROM Tournament WHERE ID = ?"), {tid}).toInt(), 2);
    t->cmdSave->click();
    // The tournament starts without Draw rows, so Save itself creates them. Session 2 covers
    // matches 8 to 15: match 8 + k gets board k % 2 + 1 at 15:00 plus k / 2 intervals, so match 15
    // (k = 7) plays on board 2 at 16:00.
    const QStringList saved = stored(tid);
    ASSERT_EQ(saved.size(), 8);
    EXPECT_EQ(saved.first(), QStringLiteral("8 1 15:00"));
    EXPECT_EQ(saved.last(), QStringLiteral("15 2 16:00"));
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(8).Board(), QStringLiteral("1"));
    // Match 7 is the last of the first half, which session 2 leaves without a board.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(7).Board(), QStringLiteral("0"));
}

TEST_F(BoardTimeTest, AByeMatchGetsDashesAndTheNextMatchTakesItsBoard) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr16);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addDrawRow(tid, 1, true, a);
    addDrawRow(tid, 1, false, kByeId);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    TfrmTime* t = openTime(*w);
    t->cmdSave->click();
    // One line for each side of the bye match, with a dash for the board and another for the time.
    EXPECT_EQ(rows(QStringLiteral("SELECT Board, BTime FROM Draw WHERE TournamentId = ? AND MatchNum = 1"), {tid}),
              (QStringList{"- -", "- -"}));
    // The sheet shows what is stored, as it does once the draw is read again.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(1).Board(), QStringLiteral("-"));
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).Board(), QStringLiteral("1"));
    // The bye uses up no place in the plan: match 2 becomes the second match played and gets board
    // 2 at 11:00. Had the bye been counted, it would have been on board 1, one interval later.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(2).Board(), QStringLiteral("2"));
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(2).Time(), QStringLiteral("11:00"));
}

TEST_F(BoardTimeTest, TheFinalInTwoGroupsSavesNothing) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    TfrmTime* t = openTime(*w);
    drive::Choose(t->cmbRound, 2);
    EXPECT_EQ(t->cmbRound->currentText(), QStringLiteral("R11 - 1 match - Final"));
    // A single match cannot be shared out between two groups, so the message appears on choosing
    // the round, and Save then leaves the Draw table empty.
    EXPECT_TRUE(prompts().texts().last().startsWith(QStringLiteral("The number of matches left are less than boards.")));
    t->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}), 0);
}

TEST_F(BoardTimeTest, SecondRoundsOfOneGroupAreSaved) {
    for (const int type : {dr16, dr32}) {
        const QString name = QStringLiteral("D%1").arg(type);
        const int tid = storeTournament(name, type, 0, 5, 0, 1);
        TfrmDraw* w = newWindow();
        open(*w, name);
        TfrmTime* t = openTime(*w);
        drive::Choose(t->cmbRound, 1);
        t->cmdSave->click();
        const int places = DrawSize(type);
        // The second round has a quarter as many matches as the draw has places, and its first
        // index follows the places / 2 matches of round one: 4 matches from index 8 in a draw of
        // 16, 8 from index 16 in a draw of 32.
        EXPECT_EQ(stored(tid).size(), places / 4) << places;
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(places / 2).Board(), QStringLiteral("1")) << places;
        delete w;
    }
}

TEST_F(BoardTimeTest, AWindowWhoseTournamentIsNoLongerShownChangesNothing) {
    const int first = storeTournament(QStringLiteral("First"), dr32);
    const int second = storeTournament(QStringLiteral("Second"), dr32);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("First"));
    TfrmTime* t = openTime(*w);
    open(*w, QStringLiteral("Second"));
    // Cleared so that the two messages counted below come from Save and the sessions arrow alone,
    // one each.
    prompts().clear();
    t->cmdSave->click();
    t->spSessions->StepUp();
    EXPECT_EQ(prompts().texts().size(), 2);
    EXPECT_TRUE(prompts().texts().first().contains(QStringLiteral("no longer shown")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw")), 0);
    // Both tournaments were stored with 1 session, so any other number would mean that the arrow
    // had changed the old tournament or the one shown now.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE Sessions <> 1 AND ID IN (?, ?)"),
                    {first, second}),
              0);
    // Its tournament window gone: the same.
    delete w;
    // This relies on the time window outliving its tournament window until a deferred delete runs.
    // Handling events between the two lines could free it and leave t dangling.
    t->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw")), 0);
}

// The window goes with its tournament window: closed by the user, or
// closed and freed at once as a change of database frees every window.
TEST_F(BoardTimeTest, TheWindowGoesWithItsTournamentWindow) {
    storeTournament(QStringLiteral("Cup"), dr32);
    for (const bool databaseChange : {false, true}) {
        SCOPED_TRACE(databaseChange ? "database change" : "closed");
        TfrmDraw* w = newWindow();
        open(*w, QStringLiteral("Cup"));
        // A QPointer, since the test asks whether the window was destroyed; a plain pointer could
        // not tell.
        const QPointer<TfrmTime> t = openTime(*w);
        ASSERT_TRUE(t && t->isVisible());
        w->close();
        if (databaseChange) delete w;
        // The frame is freed at the next turn of the event loop, then the time window.
        for (int turn = 0; turn < 2; ++turn) QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(t.isNull());
    }
}
