// The three dialogs of a match box driven through their real controls, and
// the drops of the player pool, a played match and a round-robin group
// delivered to the sheet's viewport as real drag events.
#include "support/TestEnv.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"

#include "controls/NumEdit.h"
#include "platform/KsmDragPayload.h"
#include "data/base/drtUtils_Boxes.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"
#include "support/KsmDialogScript.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Keeps the sheet's data in memory for the tests. Board and assignment writes become lines of text
// to compare, other writes are dropped, and the pair, triple and team lookups report that they
// found nothing. The fixture hands the same object to the bracket as its reader and to the play
// owner as its store.
class RecordingStore : public TDrawSheetStore {
public:
    // One line for each recorded call, in the order of the calls, so a comparison of the whole
    // list also shows a write too many.
    QStringList writes;
    // Returned for whatever match id is asked, so a test sets it before it drops a played match.
    TMatchResult result;
    QMap<int, QString> names;  // players named otherwise than "Player <id>"
    bool LoadPlayerRec(int id, TPlayerRec& rec) override {
        // The record is cleared first, so nothing of an earlier lookup stays in it. Each id is
        // found, which lets a test place a player without preparing a name.
        rec = TPlayerRec();
        rec.Name = names.value(id, QStringLiteral("Player %1").arg(id));
        return true;
    }
    bool LoadPairName(int, TPairNameData&) override { return false; }
    bool LoadTripleName(int, TTripleNameData&) override { return false; }
    bool LoadFourPersTeam(int, TFourPersTeamData&) override { return false; }
    TMatchResult ReadMatchResult(int) override { return result; }
    void DeleteDrawRows(int, int, int, bool) override {}
    void StoreBoardAndTime(int t, int m, const QString& b, const QString& time) override {
        // The last two texts go in with one arg call, which fills %3 and %4 in a single pass; a
        // percent sign typed as the board could not be taken for a place marker. Tournament 9, box
        // 4 gives "board 9 4 12 14:30".
        writes << QStringLiteral("board %1 %2 %3 %4").arg(t).arg(m).arg(b, time);
    }
    void StoreAssignedMatch(int, int m, int id, const TMatchResult&) override {
        // Keeps the box and the match id; the tournament and the result are left out of the line.
        writes << QStringLiteral("assign %1 %2").arg(m).arg(id);
    }
    // Runs the work at once, with nothing to roll back if it fails halfway.
    void InOneUnit(const std::function<void()>& work) override { work(); }
    void StorePlacedEntry(int, int, bool, int) override {}
    void StoreClickedLegs(int, int, int, int, int, int) override {}
    void ClearMatchSide(int, int, bool, int, int) override {}
    void StoreMatchId(int, int, int) override {}
    void StoreMatchText(int, int, TMatchText, const QString&) override {}
    void DeleteTournamentRows(int) override {}
};

// Wires a real sheet to a real play owner over the recording store. A dialog or drop reports to
// the sheet, the sheet's handlers pass it to the owner, and the tests then look at the boxes and
// at the recorded writes. Answer has to be called before the step that opens a dialog.
class DrawSheetDialogTest : public KsmTestBase {
protected:
    // The owner below is built from this sheet's bracket and from the store, so both must stay
    // declared before it: members are initialised in the order of their declaration.
    TDrawSheet sheet;
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    // The sheet's owner stores what the dialogs and drops change, as in the
    // tournament window.
    TDrawPlayOwner play{sheet.Bracket(), store};
    // Counts the dialogs that were answered. A test compares it before and after a step to prove
    // that no dialog opened.
    int runs = 0;

    void SetUp() override {
        KsmTestBase::SetUp();
        // Placed players get the names in their boxes through this reader, so it has to be set
        // before a test places anyone.
        sheet.Bracket().Reader = store;
        sheet.OnDroppedMatch = [this](int index, int matchId, const QString& text) {
            // Asked as the tournament window asks, the answer passed on.
            const TDrawPlayOwner::TAssignPlan plan = play.PlanAssign(index, matchId, text);
            // A match that does not belong in the box ends here, before a question is asked.
            if (plan.Kind == TDrawPlayOwner::aaNotForThisBox) return;
            const bool save = AskYesNo(QStringLiteral("Save"), QStringLiteral("Cancel"), plan.Question) == mrYes;
            play.AssignPlayedMatch(plan, save);
        };
        sheet.OnDroppedEntry = [this](bool fromPool, int index, bool side1, int entryId, int extra) {
            // The two kinds of drop have separate entries in the owner; only the round-robin one
            // takes the extra number of the payload.
            if (fromPool) play.DropPoolEntry(index, side1, entryId);
            else play.DropRoundRobinEntry(index, side1, entryId, extra);
        };
        // Has to differ from 0: without a tournament the match menu does not open and the sheet
        // refuses pool entries. Tests set it back to 0 to check just that.
        sheet.Bracket().TournamentId = 9;
        sheet.Bracket().Singlesname = snFirstLast;
    }
    // The board dialog of box `index`, stored for its match on OK.
    void editBoardAndTime(int index) {
        QString board, time;
        // A false answer, after Cancel or for a box with a bye, leaves the store untouched.
        if (sheet.AskBoardAndTime(index, board, time)) play.SetBoardAndTime(index, board, time);
    }
    // The result dialog of box `index`, the typed result entered on OK.
    void editResult(int index, int focusSide) {
        int legs1 = 0, legs2 = 0;
        // Goes through the owner in two steps, first a plan for the typed legs and then its entry,
        // which also moves the winner to the next box.
        if (sheet.AskResult(index, focusSide, legs1, legs2)) play.EnterResult(play.PlanTypedResult(index, legs1, legs2));
    }
    // Every dialog is answered by `drive`, which gets it while it shows.
    template <class Dialog>
    void Answer(std::function<int(Dialog&)> drive) {
        // Registered for QDialog in general, so a dialog of the wrong type is met as well: it
        // fails the expectation and is rejected instead of waiting for an answer. The drive
        // function is captured by value because it runs after this call has returned.
        AnswerEveryDialog<QDialog>(prompts(), [this, drive](QDialog& d) {
            ++runs;
            auto* dialog = dynamic_cast<Dialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            return dialog ? drive(*dialog) : int(QDialog::Rejected);
        });
    }
    TDrawLabel& box(int i) { return sheet.GetMatchLabel(i); }
    // A drag of `payload` dropped at a point of box `index` (upper or lower half).
    void DropOn(int index, bool upper, const ksm::DragPayload& payload) {
        // The drag events hold a bare pointer to this data, so it must live until the drop has
        // been delivered.
        std::unique_ptr<QMimeData> data(ksm::MakeDragMimeData(payload));
        const TDrawLabel& b = box(index);
        // Brings the box into the viewport with a margin of 10 pixels, cut off at 0 for boxes at
        // the sheet's edge.
        sheet.ScrollToSheetPoint(QPoint(std::max(0, b.Left - 10), std::max(0, b.Top - 10)));
        // The point lies 3 pixels inside the upper or lower edge, which picks the side, and the
        // scroll offset turns sheet coordinates into viewport ones. A box at top 100 and 30 high
        // is hit at 103 or 127 before the offset is taken off.
        const QPoint at = QPoint(b.Left + 60, b.Top + (upper ? 3 : b.Height - 3)) - sheet.ScrollOffset();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet.viewport(), &move);
        lastMoveAccepted = move.isAccepted();
        // As in a real drag, a refused move is followed by no drop. A test of a refusal therefore
        // has to look at the flag as well as at the box.
        if (!lastMoveAccepted) return;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet.viewport(), &drop);
    }
    // Holds the answer to the move of the last DropOn; a move event that a test sends itself does
    // not change it.
    bool lastMoveAccepted = false;
};

} // namespace

TEST_F(DrawSheetDialogTest, MatchMenuItemsAnswersAndCaptions) {
    QStringList shown;
    Answer<TfrmMatchMenu>([&](TfrmMatchMenu& d) {
        EXPECT_EQ(d.windowTitle(), "What to do...");
        EXPECT_EQ(d.grpActions->title(), "Player 1");
        EXPECT_EQ(d.labMatch->text(), "Player 1 v Player 2");
        EXPECT_TRUE(d.rbItems[3]->isChecked());
        // The viewer is offered, and so are the team match sheet (asked
        // first) and the card item of the singles draw (asked second).
        EXPECT_TRUE(d.rbItems[3]->isEnabled());
        EXPECT_TRUE(d.rbItems[5]->isEnabled());
        EXPECT_TRUE(d.rbItems[4]->isEnabled());
        shown << d.rbItems[5]->text();
        d.rbItems[5]->setChecked(true);
        d.cmdOk->click();
        return d.result();
    });
    // The first argument decides what the sixth item is called: 4 gives the match sheet and 0 the
    // card. The answer is 7 both times, so the captions are collected to tell the two apart.
    EXPECT_EQ(sheet.MatchMenu(4, QStringLiteral("Player 1 v Player 2"), QStringLiteral("Player 1")), 7);
    EXPECT_EQ(sheet.MatchMenu(0, QStringLiteral("Player 1 v Player 2"), QStringLiteral("Player 1")), 7);
    EXPECT_EQ(shown, (QStringList{"Print match sheet", "Create assigment card for this match"}));

    // The answer is not the item's position: items 0 to 3 answer with their own number, but 4 and
    // 5 answer 6 and 7, since 5 is the answer for Cancel.
    const int expected[] = {0, 1, 2, 3, 6, 7};
    for (int item = 0; item < TfrmMatchMenu::ItemCount; ++item) {
        Answer<TfrmMatchMenu>([item](TfrmMatchMenu& d) {
            d.rbItems[item]->setChecked(true);
            d.cmdOk->click();
            return d.result();
        });
        EXPECT_EQ(sheet.MatchMenu(0, {}, {}), expected[item]) << item;
    }
    Answer<TfrmMatchMenu>([](TfrmMatchMenu& d) {
        // An item is chosen first, to show that Cancel goes before the choice: the answer is 5 and
        // not item 0's.
        d.rbItems[0]->click();
        d.cmdCancel->click();
        return d.result();
    });
    EXPECT_EQ(sheet.MatchMenu(0, {}, {}), 5);
    // Without a tournament the answer is 5, the same as for Cancel, so the count has to show that
    // nothing was opened.
    const int before = runs;
    sheet.Bracket().TournamentId = 0;
    EXPECT_EQ(sheet.MatchMenu(0, {}, {}), 5);
    EXPECT_EQ(runs, before);  // no dialog without a tournament
}

TEST_F(DrawSheetDialogTest, BoardAndTimeEditsBothRowsAndCancelWritesNothing) {
    // The arguments start with the player, the box and whether it is the upper side. Both sides
    // need a real player here, as a bye would keep the dialog from opening.
    sheet.Bracket().PlacePlayer(1, 4, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 4, false, 0, 0, false);
    Answer<TfrmBoardTime>([](TfrmBoardTime& d) {
        EXPECT_EQ(d.windowTitle(), "Board and board time");
        // A box without a board or time comes up with these values.
        EXPECT_EQ(d.txtBoard->text(), "0");
        EXPECT_EQ(d.txtTime->text(), "00:00");
        EXPECT_EQ(d.txtBoard->maxLength(), 10);
        d.txtBoard->setText(QStringLiteral("12"));
        d.txtTime->setText(QStringLiteral("14:30"));
        d.cmdOk->click();
        return d.result();
    });
    editBoardAndTime(4);
    EXPECT_EQ(box(4).Board(), "12");
    EXPECT_EQ(box(4).Time(), "14:30");
    EXPECT_EQ(store->writes, QStringList{"board 9 4 12 14:30"});

    Answer<TfrmBoardTime>([](TfrmBoardTime& d) {
        d.txtBoard->setText(QStringLiteral("3"));
        d.cmdCancel->click();
        return d.result();
    });
    editBoardAndTime(4);
    EXPECT_EQ(box(4).Board(), "12");
    EXPECT_EQ(store->writes.size(), 1);

    // A bye opens neither the board nor the result dialog.
    const int before = runs;
    // The cancelling answer from above is still in force, so a dialog that did open would be
    // counted in runs.
    sheet.Bracket().PlacePlayer(kByeId, 5, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(3, 5, false, 0, 0, false);
    editBoardAndTime(5);
    editResult(5, 0);
    EXPECT_EQ(runs, before);
}

TEST_F(DrawSheetDialogTest, ResultDialogSetsBothLegsAndMovesTheWinnerOn) {
    sheet.Bracket().RoundFormats.RowCount = 1;
    // One row covers boxes 1 to 31 with best of 5 legs and no sets, so 3 legs win a match in
    // whichever box.
    sheet.Bracket().RoundFormats.SetRow(1, {1, 31, 5, 0});
    sheet.Bracket().PlacePlayer(1, 2, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 2, false, 0, 0, false);
    Answer<TfrmEditResult>([](TfrmEditResult& d) {
        EXPECT_EQ(d.windowTitle(), "Edit result...");
        // Focus is given to a window that is shown, so the dialog is shown and its events are
        // processed before the focus is read. Side 1 is the lower player, hence numLegs2.
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), d.numLegs2);
        // Emptied first, so that the typed digit does not join the value already there.
        d.numLegs1->clear();
        QTest::keyClicks(d.numLegs1, QStringLiteral("1x"));  // letters are refused
        d.numLegs2->setIValue(3);
        d.cmdOk->click();
        return d.result();
    });
    editResult(2, 1);
    EXPECT_EQ(box(2).Legs1(), 1);
    EXPECT_EQ(box(2).Legs2(), 3);
    // Boxes 0 to 15 are the first round, and boxes 2 and 3 feed box 17. The winner of the even box
    // goes to its upper side, here player 2 with 3 legs to 1.
    EXPECT_EQ(box(17).PlayerId1, 2);

    Answer<TfrmEditResult>([](TfrmEditResult& d) {
        // The stored result comes back when the dialog opens again. The 3-0 typed next would make
        // player 1 the winner, so box 17 shows whether Cancel really dropped it.
        EXPECT_EQ(d.numLegs1->iValue(), 1);
        d.numLegs1->setIValue(3);
        d.numLegs2->setIValue(0);
        d.cmdCancel->click();
        return d.result();
    });
    editResult(2, 0);
    EXPECT_EQ(box(2).Legs1(), 1);
    EXPECT_EQ(box(17).PlayerId1, 2);
}

// The result dialog names both players, each beside the value of its side,
// whole in the dialog's width.
TEST_F(DrawSheetDialogTest, EditResultNamesThePlayerOfEachValue) {
    // A long name with accents tries the width, and one with an "&" tries that the sign is shown
    // as it is.
    store->names[1] = QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre");
    store->names[2] = QStringLiteral("Yuri Vasnetsov & Sons");
    sheet.Bracket().RoundFormats.RowCount = 1;
    sheet.Bracket().RoundFormats.SetRow(1, {1, 31, 5, 0});
    sheet.Bracket().PlacePlayer(1, 2, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 2, false, 0, 0, false);
    // Stops the test if the name did not come from the store, since the short default name would
    // fit in any case.
    ASSERT_TRUE(box(2).Player1().contains(QStringLiteral("Chloé"))) << box(2).Player1().toStdString();
    Answer<TfrmEditResult>([&](TfrmEditResult& d) {
        d.show();
        QApplication::processEvents();
        fits::SaveShot(&d, QStringLiteral("knockout-result"));
        EXPECT_EQ(d.labName1->text(), box(2).Player1());
        EXPECT_EQ(d.labName2->text(), box(2).Player2());
        // Plain text keeps a name with markup signs in it from being rendered as rich text.
        EXPECT_EQ(d.labName1->textFormat(), Qt::PlainText);
        for (QLabel* l : {d.labName1, d.labName2}) {
            EXPECT_TRUE(l->isVisible());
            EXPECT_TRUE(fits::LabelFits(l)) << l->text().toStdString();
        }
        // Each name on the line of its own value, the upper side's above.
        const auto middle = [&](QWidget* w) { return w->mapTo(&d, w->rect().center()).y(); };
        // The centres are compared in the dialog's own coordinates, with 4 pixels allowed for
        // different heights of label and field.
        EXPECT_NEAR(middle(d.labName1), middle(d.numLegs1), 4);
        EXPECT_NEAR(middle(d.labName2), middle(d.numLegs2), 4);
        EXPECT_LT(middle(d.numLegs1), middle(d.numLegs2));
        d.numLegs1->setIValue(3);
        d.numLegs2->setIValue(1);
        drive::Click(d.cmdOk);
        return d.result();
    });
    editResult(2, 1);
    EXPECT_EQ(box(2).Legs1(), 3);
}

TEST_F(DrawSheetDialogTest, ResultDialogTakesOnlyResultsTheFormatMakesPossible) {
    struct Case {
        int bestOfLegs, bestOfSets, legs1, legs2;
        bool taken;
        const char* message;  // checked when given
    };
    // The winner needs half of the best-of number, rounded down, plus one: 3 of 5, 3 of 4, 2 of 3.
    // That is why best of 4 takes 3-1 but not 2-2. When sets are given they replace the legs: with
    // 5 legs and 3 sets, 2-1 is complete and 3-0 is one too many.
    const Case cases[] = {
        {5, 0, 3, 3, false,
         "3-3 is not a possible result of a match played best of 5 legs: the winner needs 3 legs, the loser fewer."},
        {5, 0, 4, 1, false, nullptr},
        {5, 0, 2, 1, false, nullptr},  // not finished
        {4, 0, 2, 2, false, nullptr},  // a knock-out match is never drawn
        {5, 0, 1, 3, true, nullptr},
        {4, 0, 3, 1, true, nullptr},
        {5, 3, 2, 1, true, nullptr},  // sets decide a set match
        {5, 3, 3, 0, false,
         "3-0 is not a possible result of a match played best of 3 sets: the winner needs 2 sets, the loser fewer."},
        {5, 3, 2, 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.legs1 << "-" << c.legs2 << " of " << c.bestOfLegs << "/" << c.bestOfSets);
        sheet.Bracket().RoundFormats.RowCount = 1;
        sheet.Bracket().RoundFormats.SetRow(1, {1, 31, c.bestOfLegs, c.bestOfSets});
        // An accepted case before this one has moved its winner into box 17, where a refused case
        // expects nobody.
        box(17).ClearMatch();
        // The players are placed anew for each case. The refused 3-0 follows an accepted 2-1 and
        // still expects 0 legs in the box.
        sheet.Bracket().PlacePlayer(1, 2, true, 0, 0, false);
        sheet.Bracket().PlacePlayer(2, 2, false, 0, 0, false);
        // The number of messages is checked for each case, so those of the case before must go.
        prompts().clear();
        bool stayedOpen = false;
        Answer<TfrmEditResult>([&](TfrmEditResult& d) {
            d.show();
            // The values are typed key by key, as a user would. Selecting the old value first
            // makes the digit replace it.
            for (const auto& [edit, value] : {std::pair{d.numLegs1, c.legs1}, {d.numLegs2, c.legs2}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(value));
            }
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            // Has to be read right after the click: a refused result leaves the dialog open behind
            // its message, an accepted one closes it.
            stayedOpen = d.isVisible();
            return d.result();
        });
        editResult(2, 0);
        EXPECT_EQ(stayedOpen, !c.taken);
        EXPECT_EQ(box(2).Legs1(), c.taken ? c.legs1 : 0);
        EXPECT_EQ(box(2).Legs2(), c.taken ? c.legs2 : 0);
        // A refused result moves nobody on; otherwise the side with more legs goes on, player 1
        // above or player 2 below.
        EXPECT_EQ(box(17).PlayerId1, c.taken ? (c.legs1 > c.legs2 ? 1 : 2) : 0);
        EXPECT_EQ(prompts().records().size(), c.taken ? 0 : 1);
        if (c.message) {
            EXPECT_EQ(prompts().lastText(), QString::fromLatin1(c.message));
        }
    }
}

TEST_F(DrawSheetDialogTest, DropsFromThePoolAPlayedMatchAndARoundRobin) {
    using ksm::DragKind;
    // The payload holds the kind, the entry id, an extra number and a text. The lower half of the
    // box stands for the second side.
    DropOn(0, false, {DragKind::PoolEntry, 5, 0, {}});
    EXPECT_EQ(box(0).PlayerId2, 5);
    EXPECT_EQ(box(0).Player2(), "Player 5");
    DropOn(0, true, {DragKind::PoolEntry, 6, 0, {}});
    EXPECT_EQ(box(0).PlayerId1, 6);
    // The pool feeds only the first round.
    DropOn(16, true, {DragKind::PoolEntry, 7, 0, {}});
    // Box 16 is the first one of the second round, so the move itself is refused and no drop
    // follows.
    EXPECT_FALSE(lastMoveAccepted);
    EXPECT_EQ(box(16).PlayerId1, 0);
    // A round-robin entry may go on any box.
    DropOn(16, false, {DragKind::RoundRobinEntry, 8, 0, {}});
    EXPECT_EQ(box(16).PlayerId2, 8);

    // The match has player 5 first and 6 second, while box 0 holds 6 above and 5 below. It is
    // taken for the box all the same.
    store->result = {5, 6, 0, 2};
    // Chooses the first button, Save, in the question that the dropped match brings up.
    prompts().answerButton(0);
    DropOn(0, true, {DragKind::PlayedMatch, 44, 0, QStringLiteral("Player 6 v Player 5")});
    // The store keeps no line for placed entries, so the drops before this one do not show in the
    // list.
    EXPECT_EQ(store->writes, QStringList{"assign 0 44"});
    EXPECT_EQ(box(0).MatchId, 44);

    // Data of other programs is not taken.
    QMimeData text;
    // The text alone would read as an entry id; what the sheet goes by is the format of the data.
    text.setText(QStringLiteral("5"));
    QDragMoveEvent move(QPoint(20, 80), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.viewport(), &move);
    EXPECT_FALSE(move.isAccepted());

    // Box 1 is in the first round and would otherwise take a pool entry, so the refusal comes from
    // the missing tournament.
    sheet.Bracket().TournamentId = 0;
    DropOn(1, true, {DragKind::PoolEntry, 9, 0, {}});
    EXPECT_FALSE(lastMoveAccepted);
}

TEST_F(DrawSheetDialogTest, PaintedSheetShowsEntriesResultsAndSearch) {
    sheet.Bracket().RoundFormats.RowCount = 1;
    sheet.Bracket().RoundFormats.SetRow(1, {1, 31, 5, 0});
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    // Player 3 meets a bye and reaches the lower side of box 16 without a result being entered.
    sheet.Bracket().PlacePlayer(kByeId, 1, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(3, 1, false, 0, 0, true);
    sheet.Bracket().SetResult(3, 1, 0);
    // Typed in small letters on purpose: the search finds "Player 3" whatever the case.
    sheet.FindPlayer(QStringLiteral("player 3"));
    sheet.resize(700, 400);
    const QImage img = sheet.grab().toImage();
    // With the variable set, the picture is also saved under that name; without it no file is
    // written.
    const QString out = qEnvironmentVariable("KSM_SHEET_PNG");
    if (!out.isEmpty()) img.save(out);
    const TDrawLabel& hit = box(1);
    // Player 3 is on the lower side but the point is in the upper half, so this checks that the
    // mark fills the whole box.
    EXPECT_EQ(QColor(img.pixel(hit.Left + 60, hit.Top + 2)), hit.SearchColor());
    EXPECT_EQ(box(16).Player1(), "Player 1");
    EXPECT_EQ(box(16).Player2(), "Player 3");
}

// The box menu's frame is titled with the entry's name: an "&" in it is
// shown, not taken for a key letter.
TEST_F(DrawSheetDialogTest, MatchMenuShowsAnAmpersandOfTheName) {
    // A single sign, a doubled one and a name of nothing else each need their own escaping.
    for (const QString& name : {QStringLiteral("Anna Berg-D&D"), QStringLiteral("Dog && Duck"), QStringLiteral("&")}) {
        SCOPED_TRACE(name.toStdString());
        Answer<TfrmMatchMenu>([name](TfrmMatchMenu& d) {
            // A group box reads "&" as the mark of a key letter and "&&" as a plain sign, so the
            // raw title of "D&D" has to be "D&&D". The title is therefore compared as it is
            // displayed. A label without a buddy has no such rule, and its text is compared
            // directly.
            EXPECT_EQ(drive::Shown(d.grpActions->title()), name);
            EXPECT_EQ(d.labMatch->text(), name + QStringLiteral(" v Player 2"));
            d.cmdCancel->click();
            return d.result();
        });
        sheet.MatchMenu(0, name + QStringLiteral(" v Player 2"), name);
    }
}
