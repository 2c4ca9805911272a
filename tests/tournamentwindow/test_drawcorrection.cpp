// Typed results of a played draw in the window, clicked and typed as a
// desk does: a result that gives a match another winner clears the later
// matches that winner's way reached (after one question) and the new winner
// enters the next match with no legs, so the stored rows, the sheet (also
// after Reload) and the results list agree. Opening and reloading a played
// draw store nothing, and a failing store changes nothing while the window
// goes on.
#include "DrawPlayFixture.h"

#include "data/stats/MatchLog_Store.h"
#include "reports/reports_DrawListsData.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"
#include "platform/KsmDragPayload.h"
#include "tournament/ByeEntry.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "support/KsmRecordsRules.h"

#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <string>
#include <vector>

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

    int places = 16;
    // A draw of `size` (16 or 8), best of 5 legs, stored as played for
    // `rounds` rounds: the upper side wins every match 3-1, except the
    // final, which the lower side wins 2-3. A played match has the id 100 +
    // its index, a typed one (`typed`) none; each winner has his row in the
    // next match.
    // "Start the match" on the first match's upper player, answered Yes and
    // "Left side".
    void startFirstMatchAgain(TfrmDraw& w) {
        answerMenu(2);
        prompts().answerButton(0);  // Yes
        prompts().answerButton(0);  // "Left side"
        clickPlayer(*w.drawPage->drSheet, 0, players[0]);
    }
    Sides playDraw(const QString& name, int rounds, TDrawType size = dr16, bool typed = false) {
        places = DrawPlaces(size);
        tid = storeTournament(name, size, 0, 5);
        players.clear();
        for (int i = 0; i < places; ++i) {
            const int id = addPlayer(QStringLiteral("%1P%2").arg(name).arg(i), QStringLiteral("X"));
            players << id;
            names[id] = QStringLiteral("%1P%2 X").arg(name).arg(i);
        }
        const int last = places - 2;
        std::vector<std::array<int, 2>> entrants(static_cast<size_t>(places - 1), std::array<int, 2>{0, 0});
        for (int i = 0; i < places / 2; ++i) entrants[i] = {players[2 * i], players[2 * i + 1]};
        Sides sides;
        for (int index = 0; index <= last; ++index) {
            const bool played =
                RoundOfMatch(places, index) <= rounds && entrants[index][0] > 0 && entrants[index][1] > 0;
            const std::array<int, 2> legs = !played ? std::array<int, 2>{0, 0}
                                            : index == last ? std::array<int, 2>{2, 3}
                                                             : std::array<int, 2>{3, 1};
            const int matchId = played && !typed ? 100 + index : 0;
            for (int side = 0; side < 2; ++side) {
                if (entrants[index][side] == 0) continue;
                sides[{index, side == 0}] = {entrants[index][side], legs[side], matchId};
                addDrawRow(tid, index, side == 0, entrants[index][side], QStringLiteral("0"), matchId, legs[side]);
            }
            if (const auto next = NextMatch(places, index); played && next)
                entrants[next->Index][next->Side] = entrants[index][legs[0] > legs[1] ? 0 : 1];
        }
        return sides;
    }
    // The sides whose entry the feeding match did not send on: the match was
    // decided for another entry, or it is undecided (no bye in it) while the
    // side holds legs or its match has a winner (3 legs of 5). A walkover's
    // entry without legs is sound. Empty when the draw is sound, else one
    // line a side.
    std::string unsound(const Sides& sides) const {
        QStringList out;
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            const auto [index, upper] = it.key();
            if (index < places / 2 || it->player == 0) continue;
            for (int feeder = 0; feeder < index; ++feeder) {
                const auto next = NextMatch(places, feeder);
                if (!next || next->Index != index || (next->Side == dsPlayer1) != upper) continue;
                const Side a = sides.value({feeder, true}), b = sides.value({feeder, false});
                const bool bye = a.player == kByeId || b.player == kByeId;
                const int winner = a.legs >= 3 ? a.player : b.legs >= 3 ? b.player : 0;
                const Side other = sides.value({index, !upper});
                const bool laterDecided = it->legs >= 3 || other.legs >= 3;
                if (!bye && winner != it->player && (winner != 0 || it->legs > 0 || laterDecided))
                    out << QStringLiteral("match %1 %2: %3 (%4 legs), match %5 %6-%7")
                               .arg(index)
                               .arg(upper ? QStringLiteral("upper") : QStringLiteral("lower"))
                               .arg(names.value(it->player))
                               .arg(it->legs)
                               .arg(feeder)
                               .arg(a.legs)
                               .arg(b.legs);
            }
        }
        return out.join(QLatin1Char('\n')).toStdString();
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
    // Behind an open window of a draw of 8 played one round: the first
    // quarter-final went the other way, and its new winner stands in the
    // semi-final.
    void firstQuarterFinalTurnedElsewhere() {
        ExecSql(db, QStringLiteral("UPDATE Draw SET LegsWon = 4 - LegsWon WHERE TournamentId = ? AND MatchNum = 0"),
                {tid});
        ExecSql(db,
                QStringLiteral(
                    "UPDATE Draw SET PlayerId = ? WHERE TournamentId = ? AND MatchNum = 4 AND Playerpos <> 0"),
                {players[1], tid});
    }
    // A click on the upper score cell of main box `index`, both values
    // typed into the result dialog and OK clicked.
    void typeResult(TfrmDraw& w, int index, int legs1, int legs2) {
        TDrawSheet& sheet = *w.drawPage->drSheet;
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
        TDrawSheet& sheet = w.drawPage->pgDraw->currentWidget() == w.drawPage->tbFinals
                                ? *w.drawPage->drFinals
                                : *w.drawPage->drSheet;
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
        ASSERT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(played));
        prompts().clear();
        if (c.answer != kNoQuestion) prompts().answerButton(c.answer);
        typeResult(*w, c.index, c.legs1, c.legs2);

        const Sides expected = applied(played, c.edits);
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
        EXPECT_EQ(resultsList(), lastMatches(expected));
        if (c.answer == kNoQuestion) {
            EXPECT_TRUE(prompts().records().isEmpty());
        } else {
            ASSERT_EQ(prompts().records().size(), 1);
            EXPECT_EQ(prompts().records()[0].buttons, (QStringList{"Clear", "Cancel"}));
            EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("The new result ")));
            EXPECT_TRUE(prompts().lastText().contains(QStringLiteral(" These later matches are cleared:\r\n")));
        }
        clickReload(*w);
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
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
              QStringLiteral("The new result changes the winner of this match: QP1 X goes on instead. These later "
                             "matches are cleared:\r\n"
                             "QF, match 9: QP0 X v QP2 X, 3-1 (QP0 X leaves it; QP1 X takes the place)\r\n"
                             "SF, match 13: QP0 X v QP4 X, 3-1 (QP0 X leaves it)\r\n"
                             "F, match 15: QP0 X v QP8 X, 2-3 (QP0 X leaves it)\r\n"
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
        if (w->drawPage->FinalsShown()) {
            QTabBar* tabs = w->drawPage->pgDraw->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                              tabs->tabRect(w->drawPage->pgDraw->indexOf(w->drawPage->tbFinals)).center());
            ASSERT_EQ(w->drawPage->pgDraw->currentWidget(), w->drawPage->tbFinals);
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
    const TDrawLabel& box = w->drawPage->drSheet->GetMatchLabel(0);
    EXPECT_EQ(box.Legs1(), 0);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(8).PlayerId1, 0);

    // The window goes on: once the store works again the same click stores.
    ExecSql(db, QStringLiteral("DROP TRIGGER fail_legs"));
    typeResult(*w, 0, 3, 1);
    EXPECT_EQ(box.Legs1(), 3);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(8).PlayerId1, players[0]);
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
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).Legs1(), 0);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(8).PlayerId1, 0);
}

// Every result typed in a draw of 8 (the upper side wins 3-1, the final
// goes to the lower side 2-3): "Start the match" on the first match asks
// first, naming what its winner reached; Cancel changes nothing. Started,
// the new match's first leg voids the old result, and the scorer's winner
// enters the semi-final with no legs, as a typed correction would.
TEST_F(DrawCorrectionTest, StartingADecidedMatchAgainAsksAndTheScorersResultIsPlannedAsATypedOne) {
    const Sides typed = playDraw(QStringLiteral("R"), 3, dr8, true);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("R"));
    const QString question = QStringLiteral(
        "This match is in progress or has been played.\r\n"
        "When the restarted match stores its first leg, the old result no longer stands and these later matches "
        "are cleared:\r\n"
        "SF, match 5: RP0 X v RP2 X, 3-1 (RP0 X leaves it)\r\n"
        "F, match 7: RP0 X v RP4 X, 2-3 (RP0 X leaves it)\r\n"
        "Do you want to restart this match ?");

    prompts().clear();
    answerMenu(2);
    prompts().answerButton(1);  // Cancel
    clickPlayer(*w->drawPage->drSheet, 0, players[0]);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().lastText(), question);
    EXPECT_EQ(prompts().records()[0].buttons, (QStringList{"Yes", "Cancel"}));
    EXPECT_TRUE(scorers().isEmpty());
    EXPECT_EQ(Lines(stored()), Lines(typed));

    prompts().clear();
    startFirstMatchAgain(*w);
    ASSERT_EQ(scorers().size(), 1);
    EXPECT_EQ(prompts().texts().first(), question);
    TfrmMain* m = scorers().last();
    const int id = w->drawPage->drSheet->GetMatchLabel(0).MatchId;
    ASSERT_GT(id, 0);
    // Until the new match has a leg the old result stands.
    EXPECT_EQ(Lines(stored()), Lines(applied(typed, {{0, true, 0, 3, id}, {0, false, 1, 1, id}})));

    endLeg(*m, 0, 1);
    const Sides afterLeg = applied(typed, {{0, true, 0, 0, id}, {0, false, 1, 1, id}, {4, true, -1}, {4, false, 2},
                                           {6, true, -1}, {6, false, 4}});
    EXPECT_EQ(Lines(stored()), Lines(afterLeg));
    EXPECT_EQ(unsound(stored()), "");

    endLeg(*m, 0, 2);
    endLeg(*m, 0, 3);
    const Sides expected = applied(typed, {{0, true, 0, 0, id}, {0, false, 1, 3, id}, {4, true, 1}, {4, false, 2},
                                           {6, true, -1}, {6, false, 4}});
    EXPECT_EQ(Lines(stored()), Lines(expected));
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
    EXPECT_EQ(unsound(stored()), "");
    EXPECT_EQ(resultsList(), lastMatches(expected));
    clickReload(*w);
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
}

// "Move player to next match" on the loser of the first match of a draw of
// 8 played to its final: a correction of that result after one question
// (Cancel changes nothing); the moved player takes the winner's place with
// no legs and what the winner reached is cleared. An undecided box's move
// (a walkover) asks nothing.
TEST_F(DrawCorrectionTest, MovingTheLoserOfADecidedMatchOnCorrectsItsResult) {
    enum { kNoQuestion = -1, kMove = 0, kCancel = 1 };
    struct Case {
        const char* what;
        int rounds;
        bool typed;
        int answer;
        std::vector<Edit> edits;
    };
    const Case cases[] = {
        {"played draw", 3, false, kMove,
         {{0, true, 0, 0, 100}, {0, false, 1, 0, 100}, {4, true, 1}, {4, false, 2}, {6, true, -1}, {6, false, 4}}},
        {"typed draw", 3, true, kMove,
         {{0, true, 0, 0}, {0, false, 1, 0}, {4, true, 1}, {4, false, 2}, {6, true, -1}, {6, false, 4}}},
        {"Cancel at the question", 3, true, kCancel, {}},
        {"undecided box: a walkover", 0, false, kNoQuestion, {{4, true, 1}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("M%1").arg(++n);
        const Sides played = playDraw(name, c.rounds, dr8, c.typed);
        TfrmDraw* w = newWindow();
        open(*w, name);
        prompts().clear();
        answerMenu(1);
        if (c.answer != kNoQuestion) prompts().answerButton(c.answer);
        clickPlayer(*w->drawPage->drSheet, 0, players[1]);

        const Sides expected = applied(played, c.edits);
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
        EXPECT_EQ(unsound(stored()), "");
        EXPECT_EQ(resultsList(), lastMatches(expected));
        if (c.answer == kNoQuestion) {
            EXPECT_TRUE(prompts().records().isEmpty());
        } else {
            ASSERT_EQ(prompts().records().size(), 1);
            EXPECT_EQ(prompts().records()[0].buttons, (QStringList{"Move", "Cancel"}));
            EXPECT_EQ(prompts().lastText(),
                      QStringLiteral("This match has been decided (3-1). Moving %1P1 X to the next match takes its "
                                     "result back.\r\nThese later matches are cleared:\r\n"
                                     "SF, match 5: %1P0 X v %1P2 X, 3-1 (%1P0 X leaves it; %1P1 X takes the place)\r\n"
                                     "F, match 7: %1P0 X v %1P4 X, 2-3 (%1P0 X leaves it)\r\n"
                                     "Move the player on ?")
                          .arg(name));
        }
        clickReload(*w);
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
        delete w;
    }
}

// An entry added from the pool opposite a bye writes two rows: the next
// round's, then its own. When the second is refused, neither is stored,
// the sheet shows what is stored and the entry stays in the pool.
TEST_F(DrawCorrectionTest, APlacementOppositeAByeIsStoredWholeOrNotAtAll) {
    tid = storeTournament(QStringLiteral("Byes"), dr8, 0, 5);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // The pool lists players of a team.
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ? WHERE ID = ?"), {SeedTeam(db, "England", QStringLiteral("ENG")), ann});
    addDrawRow(tid, 0, true, kByeId);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Byes"));
    const QStringList before = allRows();
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_own BEFORE INSERT ON Draw WHEN NEW.MatchNum = 0 "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_NE(pool, nullptr);
    const auto rowOf = [&](int id) {
        for (int r = 0; r < pool->EntryCount(); ++r)
            if (pool->EntryId(r) == id) return r;
        return -1;
    };
    ASSERT_GE(rowOf(ann), 0);
    prompts().clear();
    drive::DoubleClickRow(pool->lstPlayers, rowOf(ann));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(stored()));
    EXPECT_GE(rowOf(ann), 0) << "the entry stays in the pool";

    ExecSql(db, QStringLiteral("DROP TRIGGER fail_own"));
    drive::DoubleClickRow(pool->lstPlayers, rowOf(ann));
    const Sides placed = stored();
    EXPECT_EQ(placed.value({0, false}).player, ann);
    EXPECT_EQ(placed.value({4, true}).player, ann);
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(placed));
    delete w;
}

// The same restart with the tournament window closed before the first leg,
// and with another tournament open in it instead: the scorer's legs are
// planned on the stored draw all the same, and a window opened afterwards
// shows what is stored.
TEST_F(DrawCorrectionTest, ARestartedMatchIsPlannedWithTheWindowClosedOrShowingAnotherDraw) {
    enum class Then { Closed, OtherDraw };
    for (const Then then : {Then::Closed, Then::OtherDraw}) {
        SCOPED_TRACE(then == Then::Closed ? "window closed" : "another draw open");
        const QString name = then == Then::Closed ? QStringLiteral("RC") : QStringLiteral("RO");
        const Sides typed = playDraw(name, 3, dr8, true);
        const int otherTid = storeTournament(name + QStringLiteral("-other"), dr8, 0, 5);
        TfrmDraw* w = newWindow();
        open(*w, name);
        prompts().clear();
        startFirstMatchAgain(*w);
        ASSERT_EQ(scorers().size(), 1);
        TfrmMain* m = scorers().last();
        const int id = w->drawPage->drSheet->GetMatchLabel(0).MatchId;
        ASSERT_GT(id, 0);
        if (then == Then::Closed) {
            w->close();
            QCoreApplication::processEvents();
        } else {
            open(*w, name + QStringLiteral("-other"));
            ASSERT_EQ(w->drawPage->drSheet->Bracket().TournamentId, otherTid);
        }

        endLeg(*m, 0, 1);
        endLeg(*m, 0, 2);
        endLeg(*m, 0, 3);
        const Sides expected = applied(typed, {{0, true, 0, 0, id}, {0, false, 1, 3, id}, {4, true, 1},
                                               {4, false, 2}, {6, true, -1}, {6, false, 4}});
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(unsound(stored()), "");
        EXPECT_EQ(resultsList(), lastMatches(expected));

        TfrmDraw* again = then == Then::Closed ? newWindow() : w;
        open(*again, name);
        EXPECT_EQ(Lines(shown(*again->drawPage->drSheet)), Lines(expected));
        delete m;
        delete again;
    }
}

// A played match deleted in the match log while the draw is shown: the
// sheet follows at once, showing what the delete stored.
TEST_F(DrawCorrectionTest, AnOpenDrawFollowsAMatchDeletedElsewhere) {
    const Sides played = playDraw(QStringLiteral("D"), 3, dr8);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("D"));
    ASSERT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(played));
    DeleteLoggedMatch(db, 100);  // the first match's id, as the log deletes it
    const Sides expected =
        applied(played, {{0, true, 0, 0, 0}, {0, false, 1, 0, 0}, {4, true, -1}, {4, false, 2, 0, 0},
                         {6, true, -1}, {6, false, 4, 0, 0}});
    EXPECT_EQ(Lines(stored()), Lines(expected));
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
}

// One draw open in two tournament windows. A correction stored in one is
// shown in the other at once, so a result typed there, a player moved on
// there or a box changed there is planned on the draw as stored: no entry
// stands in a later box than a match he lost, and no result is half stored.
TEST_F(DrawCorrectionTest, TwoWindowsOnOneDrawEachPlanOnTheStoredDraw) {
    enum { kYes = 0 };
    playDraw(QStringLiteral("Two"), 1, dr8, true);  // the quarter-finals typed, upper 3-1
    TfrmDraw* a = newWindow();
    TfrmDraw* b = newWindow();
    open(*a, QStringLiteral("Two"));
    open(*b, QStringLiteral("Two"));
    TDrawSheet& sheetB = *b->drawPage->drSheet;
    ASSERT_EQ(sheetB.GetMatchLabel(4).PlayerId1, players[0]);
    const QRect firstBox = sheetB.GetMatchLabel(0).Rect();
    const QRect quarterFinals = sheetB.GetRoundLabel(2).Rect();  // the final is round label 0

    // A: the first quarter-final retyped for the other player, "Clear".
    prompts().answerButton(kYes);
    typeResult(*a, 0, 1, 3);
    ASSERT_EQ(stored().value({4, true}).player, players[1]);
    EXPECT_EQ(Lines(shown(sheetB)), Lines(stored())) << "the other window shows what is stored";
    // ... laid out as it was opened: its boxes as wide, its round captions where they stood.
    EXPECT_EQ(sheetB.GetMatchLabel(0).Rect(), firstBox);
    EXPECT_EQ(sheetB.GetRoundLabel(2).Rect(), quarterFinals);

    // B: the semi-final typed 3-1 for its upper entry.
    typeResult(*b, 4, 3, 1);
    Sides now = stored();
    EXPECT_EQ(unsound(now), "");
    EXPECT_EQ(now.value({4, true}), (Side{players[1], 3, 0}));
    EXPECT_EQ(now.value({4, false}), (Side{players[2], 1, 0})) << "both legs of the typed result are stored";
    EXPECT_EQ(now.value({6, true}).player, players[1]);
    EXPECT_EQ(Lines(shown(*a->drawPage->drSheet)), Lines(now));

    // A: the loser of the second quarter-final moved on ("Move"): the
    // semi-final's result goes, and so does its winner in the final.
    answerMenu(1);
    prompts().answerButton(kYes);
    clickPlayer(*a->drawPage->drSheet, 1, players[3]);
    now = stored();
    EXPECT_EQ(now.value({4, false}).player, players[3]);
    EXPECT_EQ(now.value({4, true}).legs, 0);
    EXPECT_FALSE(now.contains({6, true})) << "the final lost the semi-final's old winner";
    EXPECT_EQ(unsound(now), "");
    EXPECT_EQ(Lines(shown(sheetB)), Lines(now));

    // B: the second quarter-final typed for the player moved on (he stands
    // in the semi-final already: nothing to ask), then the semi-final for him.
    typeResult(*b, 1, 1, 3);
    typeResult(*b, 4, 1, 3);
    now = stored();
    EXPECT_EQ(unsound(now), "");
    EXPECT_EQ(now.value({6, true}).player, players[3]);
    EXPECT_EQ(Lines(shown(*a->drawPage->drSheet)), Lines(now));
    EXPECT_EQ(resultsList(), lastMatches(now));
    delete a;
    delete b;
}

// A window whose sheet no longer shows the stored draw (rows changed behind
// it, with no notice) stores nothing of a typed result, a move or a removal
// planned on its old copy: it says why and shows the stored draw again.
TEST_F(DrawCorrectionTest, AStaleWindowStoresNothingAndShowsTheStoredDraw) {
    enum { kYes = 0 };
    struct Case {
        const char* what;
        std::function<void(TfrmDraw&)> act;
    };
    const Case cases[] = {
        {"typed", [this](TfrmDraw& w) { typeResult(w, 4, 3, 1); }},
        {"moved on",
         [this](TfrmDraw& w) {
             answerMenu(1);
             prompts().answerButton(kYes);
             clickPlayer(*w.drawPage->drSheet, 0, players[0]);
         }},
        {"removed",
         [this](TfrmDraw& w) {
             answerMenu(0);
             clickPlayer(*w.drawPage->drSheet, 4, players[0]);
         }},
        {"a played match dropped",
         [this](TfrmDraw& w) {
             // The semi-final as the window shows it, played in the match log.
             TNewLoggedMatch m;
             m.Title = names[players[0]] + QStringLiteral(" v ") + names[players[2]];
             const int played = AddLoggedMatch(db, m);
             ksmtest::SkipRecordsRulesCheck("a logged match's last leg as bare rows of its legs won, for the result "
                                            "alone");
             ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FPlayerId, FLegNum, FScoreSide, FLegsWon) "
                                        "VALUES (?, ?, 3, 0, 3), (?, ?, 3, 1, 0)"),
                     {played, players[0], played, players[2]});
             prompts().answerButton(kYes);
             std::unique_ptr<QMimeData> data(
                 ksm::MakeDragMimeData({ksm::DragKind::PlayedMatch, played, 0, m.Title}));
             DropOnLowerSide(*w.drawPage->drSheet, 4, *data);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("S%1").arg(++n);
        playDraw(name, 1, dr8, true);
        TfrmDraw* w = newWindow();
        open(*w, name);
        firstQuarterFinalTurnedElsewhere();
        const QStringList before = allRows();
        prompts().clear();
        c.act(*w);
        EXPECT_EQ(allRows(), before);
        EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("The draw was changed elsewhere")))
            << prompts().lastText().toStdString();
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(stored()));
        delete w;
    }
}

// A change of a box the stale window still shows as stored is planned on the
// stored draw: its question names the later match as stored (the entry that
// stands there now, not the one the window shows), and the draw stays sound.
TEST_F(DrawCorrectionTest, AStaleWindowAsksWithTheStoredNames) {
    enum { kYes = 0 };
    struct Case {
        const char* what;
        std::function<void(TfrmDraw&)> act;
    };
    const Case cases[] = {
        {"moved on",
         [this](TfrmDraw& w) {
             answerMenu(1);
             prompts().answerButton(kYes);
             clickPlayer(*w.drawPage->drSheet, 1, players[3]);
         }},
        {"typed",
         [this](TfrmDraw& w) {
             prompts().answerButton(kYes);
             typeResult(w, 1, 1, 3);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("N%1").arg(++n);
        playDraw(name, 1, dr8, true);
        TfrmDraw* w = newWindow();
        open(*w, name);
        firstQuarterFinalTurnedElsewhere();
        prompts().clear();
        c.act(*w);
        const QString question = prompts().lastText();
        EXPECT_TRUE(question.contains(names[players[1]] + QStringLiteral(" v ") + names[players[2]]))
            << question.toStdString();
        EXPECT_FALSE(question.contains(names[players[0]])) << question.toStdString();
        const Sides now = stored();
        EXPECT_EQ(now.value({4, true}), (Side{players[1], 0, 0}));
        EXPECT_EQ(now.value({4, false}), (Side{players[3], 0, 0}));
        EXPECT_EQ(unsound(now), "");
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(now));
        delete w;
    }
}

// The same legs typed again in the result dialog change nothing: the winner
// the desk took off the next match by hand is not put back.
TEST_F(DrawCorrectionTest, TheSameResultTypedAgainChangesNothing) {
    playDraw(QStringLiteral("Again"), 1, dr8, true);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Again"));
    answerMenu(0);  // "Remove player from draw" on the semi-final's upper entry
    clickPlayer(*w->drawPage->drSheet, 4, players[0]);
    ASSERT_FALSE(stored().contains({4, true}));
    const QStringList before = allRows();
    prompts().clear();
    typeResult(*w, 0, 3, 1);
    EXPECT_EQ(allRows(), before);
    EXPECT_TRUE(prompts().records().isEmpty()) << "nothing to ask";
    EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(stored()));
    delete w;
}

// The pool of a draw whose tournament is deleted (here in another window's
// list, as the match log's list deletes it) closes with it: it never places
// entries on the closed sheet.
TEST_F(DrawCorrectionTest, ThePoolOfADeletedTournamentCloses) {
    playDraw(QStringLiteral("Gone"), 0, dr8, true);
    storeTournament(QStringLiteral("Kept"), dr8, 0, 5);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Gone"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    ASSERT_NE(TournamentPool(), nullptr);
    TfrmDraw* other = newWindow();
    prompts().answerButton(0);  // "Delete"
    int row = -1;
    for (int r = 0; r < other->lstTournaments->count(); ++r)
        if (other->lstTournaments->item(r)->text().contains(QStringLiteral("Gone"))) row = r;
    ASSERT_GE(row, 0);
    drive::ClickRow(other->lstTournaments, row);
    drive::Key(other->lstTournaments, Qt::Key_Delete);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {tid}), 0);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, 0) << "the draw closes";
    EXPECT_EQ(TournamentPool(), nullptr) << "and its pool with it";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}), 0);
    delete other;
    delete w;
}

// A restart scored with the window open, and "Remove player from draw" in
// it: every row of a later box keeps the box's board and time, and so does
// the box on the sheet, also after Reload.
TEST_F(DrawCorrectionTest, ALaterBoxKeepsItsBoardAndTimeWithTheWindowOpen) {
    enum class Road { Restart, Remove };
    for (const Road road : {Road::Restart, Road::Remove}) {
        SCOPED_TRACE(road == Road::Restart ? "restart" : "remove");
        const QString name = road == Road::Restart ? QStringLiteral("BR") : QStringLiteral("BX");
        playDraw(name, 3, dr8, true);
        ExecSql(db, QStringLiteral("UPDATE Draw SET Board = CAST(MatchNum + 1 AS TEXT), BTime = '1' || MatchNum || ':30' "
                                   "WHERE TournamentId = ?"),
                {tid});
        TfrmDraw* w = newWindow();
        open(*w, name);
        prompts().clear();
        if (road == Road::Restart) {
            startFirstMatchAgain(*w);
            ASSERT_EQ(scorers().size(), 1);
            TfrmMain* m = scorers().last();
            for (int legs = 1; legs <= 3; ++legs) endLeg(*m, 0, legs);
            delete m;
            ASSERT_EQ(stored().value({4, true}).player, players[1]);
        } else {
            answerMenu(0);
            clickPlayer(*w->drawPage->drSheet, 4, players[0]);
            answerMenu(0);
            clickPlayer(*w->drawPage->drSheet, 4, players[2]);
            ASSERT_FALSE(stored().value({4, false}).player);
            answerMenu(1);  // the second quarter-final's winner moved on again
            clickPlayer(*w->drawPage->drSheet, 1, players[2]);
            ASSERT_EQ(stored().value({4, false}).player, players[2]);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND (Board IS NOT "
                                       "CAST(MatchNum + 1 AS TEXT) OR BTime IS NOT '1' || MatchNum || ':30')"),
                        {tid}),
                  0)
            << rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, Board, BTime FROM Draw WHERE TournamentId = ?"),
                    {tid})
                   .join(QLatin1Char('\n'))
                   .toStdString();
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).Board(), QStringLiteral("5"));
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).Time(), QStringLiteral("14:30"));
        clickReload(*w);
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).Board(), QStringLiteral("5"));
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).Time(), QStringLiteral("14:30"));
        delete w;
    }
}

// A pool or round-robin entry dropped on the winner's side of a played
// first-round match of a draw of 8 whose winner reached the final: planned as
// a correction and asked first, with the stored names, the result it takes
// and the later matches it clears. "Replace" stores the new entry with no
// legs and no match, the old winner leaves the semi-final and the final,
// and both open windows show the stored draw; Cancel changes nothing.
TEST_F(DrawCorrectionTest, AnEntryDroppedOnAPlayedSideAsksAndClearsWhatTheReplacedWinnerReached) {
    struct Case {
        const char* what;
        bool fromPool;
        bool replace;
        bool twoWindows;
    };
    const Case cases[] = {
        {"pool, Replace, one window", true, true, false},
        {"pool, Cancel, one window", true, false, false},
        {"pool, Replace, two windows", true, true, true},
        {"pool, Cancel, two windows", true, false, true},
        {"round robin, Replace, one window", false, true, false},
        {"round robin, Cancel, one window", false, false, false},
        {"round robin, Replace, two windows", false, true, true},
        {"round robin, Cancel, two windows", false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("D%1").arg(n++);
        const Sides played = playDraw(name, 3, dr8);  // P0 won 3-1 and 3-1, lost the final 2-3
        const int newcomer = addPlayer(name + QStringLiteral("N"), QStringLiteral("X"));
        // The register's players belong to a team.
        ExecSql(db, QStringLiteral("UPDATE Players SET Team = ? WHERE ID = ?"),
                {SeedTeam(db, {.Name = name + QStringLiteral(" Club"), .Shortname = "", .County = 0}), newcomer});
        names[newcomer] = name + QStringLiteral("N X");
        players << newcomer;  // players[8]
        TfrmDraw* a = newWindow();
        open(*a, name);
        TfrmDraw* b = c.twoWindows ? newWindow() : nullptr;
        if (b) open(*b, name);

        prompts().clear();
        prompts().answerButton(c.replace ? 0 : 1);
        std::unique_ptr<QMimeData> data(ksm::MakeDragMimeData(
            {c.fromPool ? ksm::DragKind::PoolEntry : ksm::DragKind::RoundRobinEntry, newcomer, 0, QString()}));
        ASSERT_TRUE(DropOnSide(*a->drawPage->drSheet, 0, *data, true));

        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().records()[0].buttons, (QStringList{"Replace", "Cancel"}));
        const QString p0 = name + QStringLiteral("P0 X"), p1 = name + QStringLiteral("P1 X");
        EXPECT_EQ(prompts().lastText(),
                  QStringLiteral("%1N X takes the place of %2 in this match (%2 v %3).\r\n"
                                 "Its result, 3-1, no longer stands and is cleared.\r\n"
                                 "These later matches are cleared:\r\n"
                                 "SF, match 5: %2 v %4P2 X, 3-1 (%2 leaves it)\r\n"
                                 "F, match 7: %2 v %4P4 X, 2-3 (%2 leaves it)\r\n"
                                 "Replace %2 by %1N X ?")
                      .arg(name, p0, p1, name));

        const Sides expected = c.replace ? applied(played, {{0, true, 8, 0, 0},
                                                            {0, false, 1, 0, 0},
                                                            {4, true, -1},
                                                            {4, false, 2, 0, 0},
                                                            {6, true, -1},
                                                            {6, false, 4, 0, 0}})
                                         : played;
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(unsound(stored()), "");
        EXPECT_EQ(Lines(shown(*a->drawPage->drSheet)), Lines(expected)) << "no legs that are not stored";
        if (b) {
            EXPECT_EQ(Lines(shown(*b->drawPage->drSheet)), Lines(expected));
        }
        EXPECT_EQ(resultsList(), lastMatches(expected));
        delete a;
        delete b;
    }
}

// A drop onto a side nobody has played for yet asks nothing; a drop onto a
// later side that its earlier match fills is refused in words, and so is
// an entry that stands elsewhere in the draw. Nothing is stored then.
TEST_F(DrawCorrectionTest, ADropThatTakesNoResultAsksNothingAndAnUnsoundOneIsRefused) {
    tid = storeTournament(QStringLiteral("Open"), dr8, 0, 5);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    const int cy = addPlayer(QStringLiteral("Cy"), QStringLiteral("Day"));
    addDrawRow(tid, 0, true, ann);
    addDrawRow(tid, 0, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    TDrawSheet& sheet = *w->drawPage->drSheet;
    const auto drop = [&](int index, bool upper, int id, ksm::DragKind kind) {
        std::unique_ptr<QMimeData> data(ksm::MakeDragMimeData({kind, id, 0, QString()}));
        return DropOnSide(sheet, index, *data, upper);
    };

    prompts().clear();
    ASSERT_TRUE(drop(0, true, cy, ksm::DragKind::PoolEntry));
    EXPECT_TRUE(prompts().records().empty()) << prompts().lastText().toStdString();
    EXPECT_EQ(stored().value({0, true}), (Side{cy, 0, 0}));

    const QStringList before = allRows();
    prompts().clear();
    ASSERT_TRUE(drop(1, true, bo, ksm::DragKind::PoolEntry));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("Error: Player exists in the draw !")))
        << prompts().lastText().toStdString();
    EXPECT_EQ(allRows(), before);

    prompts().clear();
    ASSERT_TRUE(drop(4, true, ann, ksm::DragKind::RoundRobinEntry));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("match 1")))
        << prompts().lastText().toStdString();
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(Lines(shown(sheet)), Lines(stored()));
    delete w;
}

// A semi-final started again from the draw is being scored while the desk
// retypes a quarter-final the other way: the desk's question says that the
// semi-final it clears is being scored, and when the scorer ends the match
// his window says the result went to the match log but not into the draw.
TEST_F(DrawCorrectionTest, AClearedMatchBeingScoredIsNamedAndItsScorerIsTold) {
    playDraw(QStringLiteral("S"), 2, dr8, true);  // quarter- and semi-finals typed, upper 3-1
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("S"));
    TDrawSheet& sheet = *w->drawPage->drSheet;
    answerMenu(2);
    prompts().answerButton(0);  // Yes
    prompts().answerButton(0);  // "Left side"
    clickPlayer(sheet, 4, players[0]);
    ASSERT_EQ(scorers().size(), 1);
    TfrmMain* m = scorers().last();
    const int id = sheet.GetMatchLabel(4).MatchId;
    ASSERT_GT(id, 0);

    prompts().clear();
    prompts().answerButton(0);  // "Clear"
    typeResult(*w, 0, 1, 3);
    ASSERT_FALSE(prompts().texts().isEmpty());
    const QString question = prompts().texts().first();
    EXPECT_TRUE(question.contains(QStringLiteral("These matches are being scored in an open scoring window now. "
                                                 "Their results will be stored in the match log but not placed in "
                                                 "the draw:\r\nSF, match 5: SP0 X v SP2 X, 3-1")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Store the new result and clear them ?")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 0);

    // The scorer plays on: the right side wins three legs of 501.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
    prompts().clear();
    const auto visit = [m](const QString& score) {
        QTest::keyClicks(m->txtInput, score);
        QTest::keyClick(m->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    };
    for (int leg = 0; leg < 3; ++leg) {
        if (m->Match().ThrowingSide == msLeft) visit(QStringLiteral("0"));
        for (const char* s : {"180", "0", "180", "0", "141"}) visit(QString::fromLatin1(s));
    }
    ASSERT_EQ(m->txtHlegs->Caption(), QStringLiteral("3")) << "the right side won the match 3-0";
    EXPECT_TRUE(prompts().texts().contains(MatchNotPlacedInDraw(QStringLiteral("S"))))
        << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 0);
    EXPECT_EQ(unsound(stored()), "");
    delete w;
}

// What another road stores is shown without Reload: a tournament made
// elsewhere is listed at once in an open window, whose chosen line stays
// chosen; an entry the pool places opposite a bye in a draw of 64 moves into
// the last 32 and the finals page shows it at once.
TEST_F(DrawCorrectionTest, TheListAndTheFinalsFollowWhatIsStored) {
    tid = storeTournament(QStringLiteral("Sixty-four"), dr64, 0, 5);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ? WHERE ID = ?"), {SeedTeam(db, "England", QStringLiteral("ENG")), ann});
    addDrawRow(tid, 0, true, kByeId);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Sixty-four"));
    const auto listed = [&] {
        QStringList lines;
        for (int r = 0; r < w->lstTournaments->count(); ++r) lines << w->lstTournaments->item(r)->text();
        return lines.join(QLatin1Char('|'));
    };
    const QString chosen = w->lstTournaments->currentItem()->text();

    storeTournament(QStringLiteral("Made elsewhere"), dr8, 0, 5);
    QApplication::processEvents();
    EXPECT_TRUE(listed().contains(QStringLiteral("Made elsewhere"))) << listed().toStdString();
    ASSERT_NE(w->lstTournaments->currentItem(), nullptr);
    EXPECT_EQ(w->lstTournaments->currentItem()->text(), chosen);

    ASSERT_TRUE(w->drawPage->FinalsShown());
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_NE(pool, nullptr);
    int row = -1;
    for (int r = 0; r < pool->EntryCount(); ++r)
        if (pool->EntryId(r) == ann) row = r;
    ASSERT_GE(row, 0);
    drive::DoubleClickRow(pool->lstPlayers, row);
    EXPECT_EQ(stored().value({32, true}).player, ann);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).PlayerId1, ann) << "the finals show the placement";
    delete w;
}

// A quarter-final started from the draw has its first leg scored while the
// desk takes its box by another road. Each road's question names the match
// being scored; Cancel stores nothing and the match stays linked; answered,
// no row of the draw keeps the match, and the scorer, ending the match, is
// told that its result went to the match log but not into the draw.
TEST_F(DrawCorrectionTest, EveryRoadThatTakesAMatchBeingScoredNamesItAndItsScorerIsTold) {
    struct Road {
        const char* name;
        std::function<void(TfrmDraw&)> act;
    };
    const std::vector<Road> roads{
        {"Remove player from draw",
         [this](TfrmDraw& w) {
             answerMenu(0);
             clickPlayer(*w.drawPage->drSheet, 0, players[0]);
         }},
        {"Move player to next match",
         [this](TfrmDraw& w) {
             answerMenu(1);
             clickPlayer(*w.drawPage->drSheet, 0, players[1]);
         }},
        {"Remove all players from current draw",
         [](TfrmDraw& w) {
             w.pg1->setCurrentWidget(w.tbDraw);
             QTest::mouseClick(w.cmdClear, Qt::LeftButton);
         }},
        {"Random draw",
         [this](TfrmDraw& w) {
             AnswerEveryDialog<TfrmAutoDraw>(prompts(), [](TfrmAutoDraw& d) {
                 QTest::mouseClick(d.cmdDraw, Qt::LeftButton);
                 QTest::mouseClick(d.cmdInsert, Qt::LeftButton);
                 return d.result();
             });
             w.pg1->setCurrentWidget(w.tbDraw);
             QTest::mouseClick(w.cmdRandom, Qt::LeftButton);
         }},
    };
    int n = 0;
    for (const Road& road : roads) {
        for (const bool answered : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(road.name), answered ? "answered" : "cancelled").toStdString());
            const QString title = QStringLiteral("M%1").arg(++n);
            playDraw(title, 0, dr8);
            TfrmDraw* w = newWindow();
            open(*w, title);
            startFromBox(*w, 0);
            ASSERT_FALSE(scorers().isEmpty());
            TfrmMain* m = scorers().last();
            const int id = w->drawPage->drSheet->GetMatchLabel(0).MatchId;
            ASSERT_GT(id, 0);
            AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
            const auto visit = [m](const QString& score) {
                QTest::keyClicks(m->txtInput, score);
                QTest::keyClick(m->txtInput, Qt::Key_Return);
                QApplication::processEvents();
            };
            // The left side wins a leg of 501 in five visits of his.
            const auto leftWinsALeg = [&] {
                if (m->Match().ThrowingSide == msRight) visit(QStringLiteral("0"));
                for (const char* s : {"180", "0", "180", "0", "141"}) visit(QString::fromLatin1(s));
            };
            leftWinsALeg();
            ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 2);
            const Sides before = stored();

            prompts().clear();
            prompts().answerButton(answered ? 0 : 1);
            road.act(*w);
            QString question;
            for (const QString& t : prompts().texts())
                if (t.contains(QStringLiteral("being scored"))) question = t;
            EXPECT_TRUE(question.contains(QStringLiteral("These matches are being scored in an open scoring window "
                                                         "now. Their results will be stored in the match log but "
                                                         "not placed in the draw:\r\nQF, match 1: %1P0 X v %1P1 X, "
                                                         "1-0")
                                              .arg(title)))
                << prompts().texts().join(QLatin1Char('|')).toStdString();
            if (!answered) {
                EXPECT_EQ(Lines(stored()), Lines(before));
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 2);
            } else {
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 0);
                prompts().clear();
                leftWinsALeg();
                leftWinsALeg();
                EXPECT_TRUE(prompts().texts().contains(MatchNotPlacedInDraw(title)))
                    << prompts().texts().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId = ?"), {id}), 0);
            }
            EXPECT_EQ(unsound(stored()), "");
            delete w;
            prompts().clear();
        }
    }
}

// "Remove player from draw" on the winner of a decided quarter-final who
// went on to the final: the question names the result, the match and every
// later match he leaves; Cancel changes nothing; answered, he leaves them
// all, each later match loses its result and match, and whoever stood
// beside him keeps his place.
TEST_F(DrawCorrectionTest, RemovingAWinnerWhoWentOnAsksAndClearsHisWayOnly) {
    const Sides played = playDraw(QStringLiteral("W"), 3, dr8);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("W"));
    const QString question = QStringLiteral(
        "WP0 X is taken off this match (WP0 X v WP1 X).\r\n"
        "Its result, 3-1, no longer stands and is cleared.\r\n"
        "The match started from this box is unlinked from it: its result stays in the match log but is not placed "
        "in the draw.\r\n"
        "These later matches are cleared:\r\n"
        "SF, match 5: WP0 X v WP2 X, 3-1 (WP0 X leaves it)\r\n"
        "F, match 7: WP0 X v WP4 X, 2-3 (WP0 X leaves it)\r\n"
        "Remove WP0 X from the draw ?");
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "cancelled");
        prompts().clear();
        answerMenu(0);
        prompts().answerButton(answered ? 0 : 1);
        clickPlayer(*w->drawPage->drSheet, 0, players[0]);
        EXPECT_EQ(prompts().lastText(), question);
        EXPECT_EQ(prompts().records().last().buttons, (QStringList{"Remove", "Cancel"}));
        const Sides expected = answered ? applied(played, {{0, true, -1},
                                                           {0, false, 1, 0, 0},
                                                           {4, true, -1},
                                                           {4, false, 2, 0, 0},
                                                           {6, true, -1},
                                                           {6, false, 4, 0, 0}})
                                        : played;
        EXPECT_EQ(Lines(stored()), Lines(expected));
        EXPECT_EQ(Lines(shown(*w->drawPage->drSheet)), Lines(expected));
        EXPECT_EQ(unsound(stored()), "");
    }
    delete w;
}
