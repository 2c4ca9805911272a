// Typed results of a played draw in the window, clicked and typed as a
// desk does: a result that gives a match another winner clears the later
// matches that winner's way reached (after one question) and the new winner
// enters the next match with no legs, so the stored rows, the sheet (also
// after Reload) and the results list agree. Opening and reloading a played
// draw store nothing, and a failing store changes nothing while the window
// goes on.
#include "DrawPlayFixture.h"

#include "reports/reports_DrawListsData.h"
#include "support/KsmDialogScript.h"

#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <array>

namespace {

// One stored side of a match, keyed by (match index, upper side).
struct Side {
    int player = 0;
    int legs = 0;
    int matchId = 0;
    bool operator==(const Side&) const = default;
};
using Sides = QMap<QPair<int, bool>, Side>;

// A change to the played draw: a side's entry (an index into the players;
// -1: the side's row is gone), its legs and its match id.
struct Edit {
    int match;
    bool upper;
    int player;
    int legs = 0;
    int matchId = 0;
};

// The sides as lines "match upper|lower player legs matchId", for
// comparisons that print what differs.
QStringList Lines(const Sides& sides) {
    QStringList out;
    for (auto it = sides.begin(); it != sides.end(); ++it)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(it.key().first)
                   .arg(it.key().second ? QStringLiteral("upper") : QStringLiteral("lower"))
                   .arg(it->player)
                   .arg(it->legs)
                   .arg(it->matchId);
    return out;
}

class DrawCorrectionTest : public DrawPlayTest {
protected:
    int tid = 0;
    QList<int> players;         // P0 .. P15 of the last played draw
    QMap<int, QString> names;  // register name by id

    // A 16 draw, best of 5 legs, stored as played for `rounds` rounds: the
    // upper side wins every match 3-1, except the final, which the lower
    // side wins 2-3. A played match has the id 100 + its index; each winner
    // has his row in the next match.
    Sides playDraw(const QString& name, int rounds) {
        tid = storeTournament(name, dr16, 0, 5);
        players.clear();
        for (int i = 0; i < 16; ++i) {
            const int id = addPlayer(QStringLiteral("%1P%2").arg(name).arg(i), QStringLiteral("X"));
            players << id;
            names[id] = QStringLiteral("%1P%2 X").arg(name).arg(i);
        }
        std::array<std::array<int, 2>, 15> entrants{};
        for (int i = 0; i < 8; ++i) entrants[i] = {players[2 * i], players[2 * i + 1]};
        Sides sides;
        for (int index = 0; index <= 14; ++index) {
            const bool played = RoundOfMatch(16, index) <= rounds && entrants[index][0] > 0 && entrants[index][1] > 0;
            const std::array<int, 2> legs = !played ? std::array<int, 2>{0, 0}
                                            : index == 14 ? std::array<int, 2>{2, 3}
                                                          : std::array<int, 2>{3, 1};
            const int matchId = played ? 100 + index : 0;
            for (int side = 0; side < 2; ++side) {
                if (entrants[index][side] == 0) continue;
                sides[{index, side == 0}] = {entrants[index][side], legs[side], matchId};
                addDrawRow(tid, index, side == 0, entrants[index][side], QStringLiteral("0"), matchId, legs[side]);
            }
            if (const auto next = NextMatch(16, index); played && next)
                entrants[next->Index][next->Side] = entrants[index][legs[0] > legs[1] ? 0 : 1];
        }
        return sides;
    }
    Sides applied(Sides sides, const std::vector<Edit>& edits) const {
        for (const Edit& e : edits) {
            if (e.player < 0) sides.remove({e.match, e.upper});
            else sides[{e.match, e.upper}] = {players[e.player], e.legs, e.matchId};
        }
        return sides;
    }
    Sides stored() {
        Sides sides;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, LegsWon, MatchId FROM Draw WHERE TournamentId = ?"),
              {tid});
        while (q.next())
            sides[{q.value(0).toInt(), q.value(1).toInt() != 0}] = {q.value(2).toInt(), q.value(3).toInt(),
                                                                     q.value(4).toInt()};
        return sides;
    }
    static Sides shown(const TDrawSheet& sheet) {
        Sides sides;
        for (int i = 0; i <= sheet.GetHighMatch(); ++i) {
            const TDrawLabel& box = sheet.GetMatchLabel(i);
            for (int side = 0; side < 2; ++side)
                if (box.PlayerId(side) != 0) sides[{i, side == 0}] = {box.PlayerId(side), box.Legs(side), box.MatchId};
        }
        return sides;
    }
    // The placings as the printed results list reads them: each player's
    // last match.
    QMap<QString, int> resultsList() {
        QMap<QString, int> out;
        for (const TDrawResultEntry& e : ReadDrawResults(db, tid, false)) out[e.Name] = e.MatchNum;
        return out;
    }
    QMap<QString, int> lastMatches(const Sides& sides) const {
        QMap<QString, int> out;
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            const QString name = names.value(it->player);
            out[name] = std::max(out.value(name, -1), it.key().first);
        }
        return out;
    }
    // Every row of Draw, every column, in storing order.
    QStringList allRows() { return rows(QStringLiteral("SELECT * FROM Draw ORDER BY ID")); }
    // A click on the upper score cell of main box `index`, both values
    // typed into the result dialog and OK clicked.
    void typeResult(TfrmDraw& w, int index, int legs1, int legs2) {
        TDrawSheet& sheet = *w.drSheet;
        const TDrawLabel& box = sheet.GetMatchLabel(index);
        sheet.ScrollToSheetPoint({std::max(0, box.Left - 10), std::max(0, box.Top - 10)});
        sheet.viewport()->grab();  // the score cells take their width when painted
        AnswerEveryDialog<TfrmEditResult>(prompts(), [=](TfrmEditResult& dialog) {
            dialog.show();
            for (const auto& [edit, value] : {std::pair{dialog.numLegs1, legs1}, {dialog.numLegs2, legs2}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(value));
            }
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
            return dialog.result();
        });
        const QPoint at = QPoint(box.Left + box.Width - 3, box.Top + 5) - sheet.ScrollOffset();
        QTest::mouseClick(sheet.viewport(), Qt::LeftButton, {}, at);
    }
    static void clickReload(TfrmDraw& w) {
        ASSERT_TRUE(w.cmdRefresh->isVisible());
        ASSERT_TRUE(w.cmdRefresh->isEnabled());
        TDrawSheet& sheet = w.pgDraw->currentWidget() == w.tbFinals ? *w.drFinals : *w.drSheet;
        sheet.GetMatchLabel(0).MatchId = -5;  // stale: a reload shows what is stored
        QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
        ASSERT_NE(sheet.GetMatchLabel(0).MatchId, -5);
    }
};

} // namespace

TEST_F(DrawCorrectionTest, ACorrectedResultClearsWhatTheOldWinnerReached) {
    enum { kNoQuestion = -1, kClear = 0, kCancel = 1 };
    struct Case {
        const char* what;
        int rounds;  // played before the correction
        int index, legs1, legs2;
        int answer;
        std::vector<Edit> edits;
    };
    const Case cases[] = {
        {"winner changed after the final", 4, 0, 1, 3, kClear,
         {{0, true, 0, 1, 100}, {0, false, 1, 3, 100}, {8, true, 1}, {8, false, 2}, {12, true, -1}, {12, false, 4},
          {14, true, -1}, {14, false, 8}}},
        {"winner changed after round 2 only", 2, 0, 1, 3, kClear,
         {{0, true, 0, 1, 100}, {0, false, 1, 3, 100}, {8, true, 1}, {8, false, 2}, {12, true, -1}}},
        {"round-2 winner changed after the final", 4, 9, 1, 3, kClear,
         {{9, true, 4, 1, 109}, {9, false, 6, 3, 109}, {12, true, 0}, {12, false, 6}, {14, true, -1},
          {14, false, 8}}},
        {"result taken back after the final", 4, 0, 0, 0, kClear,
         {{0, true, 0, 0, 100}, {0, false, 1, 0, 100}, {8, true, -1}, {8, false, 2}, {12, true, -1}, {12, false, 4},
          {14, true, -1}, {14, false, 8}}},
        {"score changed, winner kept", 4, 0, 3, 2, kNoQuestion, {{0, false, 1, 2, 100}}},
        {"Cancel at the question", 4, 0, 1, 3, kCancel, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sides played = playDraw(QStringLiteral("C%1").arg(++n), c.rounds);
        TfrmDraw* w = newWindow();
        open(*w, QStringLiteral("C%1").arg(n));
        ASSERT_EQ(Lines(shown(*w->drSheet)), Lines(played));
        prompts().clear();
        if (c.answer != kNoQuestion) prompts().answerButton(c.answer);
        typeResult(*w, c.index, c.legs1, c.legs2);

        const Sides expected = applied(played, c.edits);
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(Lines(shown(*w->drSheet)), Lines(expected));
        EXPECT_EQ(resultsList(), lastMatches(expected));
        if (c.answer == kNoQuestion) {
            EXPECT_TRUE(prompts().records().isEmpty());
        } else {
            ASSERT_EQ(prompts().records().size(), 1);
            EXPECT_EQ(prompts().records()[0].buttons, (QStringList{"Clear", "Cancel"}));
            EXPECT_TRUE(prompts().lastText().startsWith(
                QStringLiteral("The new result changes the winner of this match. These later matches are cleared:")));
        }
        clickReload(*w);
        EXPECT_EQ(Lines(shown(*w->drSheet)), Lines(expected));
        EXPECT_EQ(Lines(stored()), Lines(expected));
        delete w;
    }
}

TEST_F(DrawCorrectionTest, TheQuestionNamesEveryMatchItClears) {
    playDraw(QStringLiteral("Q"), 4);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Q"));
    prompts().answerButton(1);
    typeResult(*w, 0, 1, 3);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The new result changes the winner of this match. These later matches are cleared:\r\n"
                             "QF, match 9: QP0 X v QP2 X, 3-1\r\n"
                             "SF, match 13: QP0 X v QP4 X, 3-1\r\n"
                             "F, match 15: QP0 X v QP8 X, 2-3\r\n"
                             "Store the new result and clear them ?"));
}

TEST_F(DrawCorrectionTest, OpeningAndReloadingAPlayedDrawStoreNothing) {
    // Each draw holds a match a scorer finished while no tournament window
    // was open: its legs are stored, its winner has no row further on.
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    playDraw(QStringLiteral("Sixteen"), 2);
    ExecSql(db, QStringLiteral("UPDATE Draw SET LegsWon = CASE WHEN Playerpos <> 0 THEN 3 ELSE 1 END, MatchId = 112 "
                               "WHERE TournamentId = ? AND MatchNum = 12"),
            {tid});
    const int big = storeTournament(QStringLiteral("Sixty-four"), dr64, 0, 5);
    addDrawRow(big, 32, true, ann, QStringLiteral("0"), 7, 3);  // the first match of the finals
    addDrawRow(big, 32, false, bo, QStringLiteral("0"), 7, 0);
    const QStringList before = allRows();

    for (const QString& name : {QStringLiteral("Sixteen"), QStringLiteral("Sixty-four")}) {
        SCOPED_TRACE(name.toStdString());
        TfrmDraw* w = newWindow();
        open(*w, name);
        EXPECT_EQ(allRows(), before);
        clickReload(*w);
        EXPECT_EQ(allRows(), before);
        if (w->FinalsShown()) {
            QTabBar* tabs = w->pgDraw->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(w->pgDraw->indexOf(w->tbFinals)).center());
            ASSERT_EQ(w->pgDraw->currentWidget(), w->tbFinals);
            clickReload(*w);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            EXPECT_EQ(allRows(), before);
        }
        open(*w, name);  // opened again
        EXPECT_EQ(allRows(), before);
        delete w;
    }
}

TEST_F(DrawCorrectionTest, AFailingResultStoreChangesNothingAndTheWindowGoesOn) {
    playDraw(QStringLiteral("Cup"), 0);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    const QStringList before = allRows();
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_legs BEFORE UPDATE OF LegsWon ON Draw "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    prompts().clear();
    typeResult(*w, 0, 3, 1);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(allRows(), before);
    const TDrawLabel& box = w->drSheet->GetMatchLabel(0);
    EXPECT_EQ(box.Legs1(), 0);
    EXPECT_EQ(w->drSheet->GetMatchLabel(8).PlayerId1, 0);

    // The window goes on: once the store works again the same click stores.
    ExecSql(db, QStringLiteral("DROP TRIGGER fail_legs"));
    typeResult(*w, 0, 3, 1);
    EXPECT_EQ(box.Legs1(), 3);
    EXPECT_EQ(w->drSheet->GetMatchLabel(8).PlayerId1, players[0]);
    EXPECT_EQ(stored().value({8, true}), (Side{players[0], 0, 0}));
    EXPECT_EQ(stored().value({0, true}), (Side{players[0], 3, 0}));
}

TEST_F(DrawCorrectionTest, AnImpossibleTypedResultStoresNothing) {
    playDraw(QStringLiteral("Cup"), 0);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    const QStringList before = allRows();
    prompts().clear();
    typeResult(*w, 0, 3, 3);
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("3-3 is not a possible result of a match played best of 5 legs: the winner "
                                         "needs 3 legs, the loser fewer.")});
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(w->drSheet->GetMatchLabel(0).Legs1(), 0);
    EXPECT_EQ(w->drSheet->GetMatchLabel(8).PlayerId1, 0);
}
