// Entries on a draw sheet without a window or database: placing with the bye
// rules, adding, winners moving on and corrected, removal, search, the
// formats onto boxes, the score-cell store and the three drops. A small
// store stands in for the database and records what the sheet's owner writes.
#include "support/TestEnv.h"

#include "data/base/drtUtils_Boxes.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawSheet_Model.h"

#include <QMap>
#include <stdexcept>

namespace {

class FakeStore : public TDrawSheetStore {
public:
    QMap<int, QString> names;  // entry id -> "First Last"
    TMatchResult result;
    QStringList writes;
    QStringList placed;  // the owner's placements, apart from the other writes
    bool failAssign = false;  // the assignment's write fails

    bool LoadPlayerRec(int id, TPlayerRec& rec) override {
        rec = TPlayerRec();
        if (!names.contains(id)) return false;
        rec.Name = names[id];
        rec.FirstName = rec.Name.section(' ', 0, 0);
        rec.LastName = rec.Name.section(' ', 1);
        return true;
    }
    bool LoadPairName(int id, TPairNameData& pair) override {
        pair = TPairNameData();
        pair.DisplayName = QStringLiteral("Pair%1").arg(id);
        pair.LastName = {QStringLiteral("A%1").arg(id), QStringLiteral("B%1").arg(id)};
        return true;
    }
    bool LoadTripleName(int, TTripleNameData&) override { return false; }
    bool LoadFourPersTeam(int id, TFourPersTeamData& team) override {
        team = TFourPersTeamData();
        team.Display = QStringLiteral("Team%1").arg(id);
        return true;
    }
    TMatchResult ReadMatchResult(int) override { return result; }
    void DeleteDrawRows(int t, int e, int i, bool s1) override {
        writes << QStringLiteral("delete %1 %2 %3 %4").arg(t).arg(e).arg(i).arg(s1);
    }
    void StoreBoardAndTime(int t, int m, const QString& b, const QString& time) override {
        writes << QStringLiteral("board %1 %2 %3 %4").arg(t).arg(m).arg(b, time);
    }
    void StoreAssignedMatch(int t, int m, int id, const TMatchResult& r) override {
        if (failAssign) throw std::runtime_error("disk full");
        writes << QStringLiteral("assign %1 %2 %3 %4:%5 %6:%7")
                      .arg(t).arg(m).arg(id).arg(r.IdA).arg(r.WonA).arg(r.IdB).arg(r.WonB);
    }
    void InOneUnit(const std::function<void()>& work) override { work(); }
    void StorePlacedEntry(int t, int m, bool upper, int id) override {
        placed << QStringLiteral("place %1 %2 %3 %4").arg(t).arg(m).arg(upper).arg(id);
    }
    void StoreClickedLegs(int t, int m, int id1, int l1, int id2, int l2) override {
        writes << QStringLiteral("legs %1 %2 %3:%4 %5:%6").arg(t).arg(m).arg(id1).arg(l1).arg(id2).arg(l2);
    }
    void ClearMatchSide(int t, int m, bool upper, int id, int newId) override {
        writes << QStringLiteral("clear %1 %2 %3 %4 %5").arg(t).arg(m).arg(upper).arg(id).arg(newId);
    }
    void StoreMatchId(int t, int m, int id) override { writes << QStringLiteral("match %1 %2 %3").arg(t).arg(m).arg(id); }
    void StoreMatchText(int t, int m, TMatchText c, const QString& text) override {
        writes << QStringLiteral("%1 %2 %3 %4").arg(c == mtBoard ? "board" : "time").arg(t).arg(m).arg(text);
    }
    void DeleteTournamentRows(int t) override { writes << QStringLiteral("delete all %1").arg(t); }
};

class DrawEntriesTest : public KsmTestBase {
protected:
    TDrawSheetModel sheet;
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    TPlacements drops;  // what the sheet handed back
    std::unique_ptr<TDrawPlayOwner> owner;

    void SetUp() override {
        KsmTestBase::SetUp();
        sheet.Bracket().Reader = store;
        sheet.Bracket().TournamentId = 7;
        sheet.Bracket().Singlesname = snFirstLast;
        for (int id = 1; id <= 40; ++id) store->names[id] = QStringLiteral("Player %1").arg(id);
    }
    TDrawLabel& box(int i) { return sheet.GetMatchLabel(i); }
    // A played match dropped on box `index`, its question asked as the
    // tournament window asks it and the answer passed to the owner.
    TDrawPlayOwner::TAssignAnswer assign(int index, int matchId, const QString& text) {
        const TDrawPlayOwner::TAssignPlan plan = play().PlanAssign(index, matchId, text);
        if (plan.Kind == TDrawPlayOwner::aaNotForThisBox) return plan.Kind;
        const bool save = AskYesNo(QStringLiteral("Save"), QStringLiteral("Cancel"), plan.Question) == mrYes;
        return play().AssignPlayedMatch(plan, save);
    }
    // The sheet's owner, which stores the placements the sheet hands back.
    TDrawPlayOwner& play() {
        if (!owner) owner = std::make_unique<TDrawPlayOwner>(sheet.Bracket(), store);
        return *owner;
    }
    // Best of `legs` in every round of the sheet.
    void BestOf(int legs, int sets = 0) {
        const int rounds = DrawRounds(sheet.DrawType());
        sheet.Bracket().RoundFormats.TournamentId = 7;
        sheet.Bracket().RoundFormats.RowCount = rounds;
        for (int r = 1; r <= rounds; ++r) {
            const int from = RoundFirstIndex(sheet.Places(), r) + 1;
            sheet.Bracket().RoundFormats.SetRow(r, {from, from + RoundMatchCount(sheet.Places(), r) - 1, legs, sets});
        }
    }
    QStringList errors() const {
        QStringList out;
        for (const auto& r : const_cast<DrawEntriesTest*>(this)->prompts().records()) out << r.text;
        return out;
    }
};

} // namespace

TEST_F(DrawEntriesTest, PlacingGivesTextFormatAndMatchAndIgnoresIndexesOutside) {
    BestOf(5);
    box(3).SetSearchHit(true);
    drops = sheet.Bracket().PlacePlayer(4, 3, false, 2, 88, false);
    EXPECT_EQ(box(3).Player2(), "Player 4");
    EXPECT_EQ(box(3).PlayerId2, 4);
    EXPECT_EQ(box(3).Legs2(), 2);
    EXPECT_EQ(box(3).MatchId, 88);
    EXPECT_EQ(box(3).BestOfLegs, 5);
    EXPECT_TRUE(box(3).ShowHint);
    EXPECT_FALSE(box(3).SearchHit());
    EXPECT_TRUE(drops.empty());  // no advance: no notice

    EXPECT_TRUE(sheet.Bracket().PlacePlayer(5, -1, true, 0, 0, true).empty());
    EXPECT_TRUE(sheet.Bracket().PlacePlayer(5, sheet.GetHighMatch() + 1, true, 0, 0, true).empty());

    sheet.Bracket().PlacePlayer(kByeId, 4, true, 0, 0, false);
    EXPECT_EQ(box(4).Player1(), "bye");
    sheet.Bracket().PlacePlayer(99, 5, true, 0, 0, false);  // unknown entry: empty text
    EXPECT_TRUE(box(5).Player1().isEmpty());
    EXPECT_FALSE(box(5).ShowHint);
}

TEST_F(DrawEntriesTest, PairsWidenTheBoxesAndSinglesRecordsNarrowThem) {
    sheet.Bracket().Matchtype = 1;
    sheet.Bracket().Pairsname = pnDisplayOnly;
    sheet.Bracket().PlacePlayer(3, 0, true, 0, 0, false);
    EXPECT_EQ(box(0).Player1(), "Pair3");
    EXPECT_EQ(sheet.LabelWidth(), 230);
    sheet.SetLabelWidth(260);
    sheet.Bracket().PlacePlayer(4, 0, false, 0, 0, false);
    EXPECT_EQ(sheet.LabelWidth(), 260);  // only 190 and less widen

    sheet.Bracket().Matchtype = 0;
    TPlayerRec rec;
    rec.Name = QStringLiteral("Mary O'Neil");
    sheet.Bracket().PlacePlayerRec(rec, 9, 1, true, 0, 0, false);
    EXPECT_EQ(sheet.LabelWidth(), 190);
    EXPECT_EQ(box(1).Player1(), "Mary O'Neil");
    sheet.Bracket().PlacePlayerRec(rec, kByeId, 1, false, 0, 0, false);
    EXPECT_EQ(box(1).Player2(), "bye");
}

TEST_F(DrawEntriesTest, AddPlayerFillsBoxByBoxAndMovesOnAgainstByes) {
    sheet.Bracket().SetDrawType(dr8);
    for (int i = 0; i < 3; ++i) sheet.Bracket().PlacePlayer(kByeId, i, true, 0, 0, true);
    drops.clear();
    for (int id = 1; id <= 4; ++id) {
        TPlacements placed;
        EXPECT_EQ(sheet.Bracket().AddPlayer(id, &placed), TAddAnswer::Added) << id;
        drops.insert(drops.end(), placed.begin(), placed.end());
    }
    EXPECT_EQ(box(0).PlayerId2, 1);
    EXPECT_EQ(box(1).PlayerId2, 2);
    EXPECT_EQ(box(2).PlayerId2, 3);
    EXPECT_EQ(box(4).PlayerId1, 1);
    EXPECT_EQ(box(4).PlayerId2, 2);
    EXPECT_EQ(box(5).PlayerId1, 3);
    EXPECT_EQ(box(3).PlayerId1, 4);
    EXPECT_EQ(box(3).Player1(), "Player 4");
    EXPECT_EQ(box(5).Player1(), "Player 3");
    // The moves on are announced as well as the added entries.
    EXPECT_EQ(drops.size(), 7u);

    // Refusals change nothing and show no box: the window says them.
    EXPECT_EQ(sheet.Bracket().AddPlayer(2), TAddAnswer::InDraw);
    EXPECT_EQ(AddRefusalText(TAddAnswer::InDraw), "Error: Player exists in the draw !");
    EXPECT_EQ(sheet.Bracket().AddPlayer(5), TAddAnswer::Added);  // box 3 lower
    EXPECT_EQ(sheet.Bracket().AddPlayer(6), TAddAnswer::Full);
    EXPECT_EQ(AddRefusalText(TAddAnswer::Full), "Failed to insert the player. Drawsheet is full !");
    EXPECT_TRUE(prompts().records().isEmpty());
}

// Many entries added on one look at the draw come to what adding them one
// by one comes to: the same sides, answers and placements, holes filled
// from the top, an entry in any round (or twice in the list) refused.
TEST_F(DrawEntriesTest, AddingManyAtOnceGivesWhatAddingEachGives) {
    const auto fill = [&](TDrawBracket& b) {
        b.Reader = store;
        b.TournamentId = 7;
        b.Singlesname = snFirstLast;
        b.SetDrawType(dr8);
        b.PlacePlayer(kByeId, 0, true, 0, 0, true);
        b.PlacePlayer(21, 1, true, 0, 0, false);
        b.PlacePlayer(22, 2, false, 0, 0, false);  // box 2's upper side is a hole
        b.PlacePlayer(23, 5, true, 0, 0, false);   // a later round
    };
    const std::vector<int> ids{1, 23, 2, 3, 2, 4, 5, 6, 7};
    TDrawBracket one, many;
    fill(one);
    fill(many);
    std::vector<std::pair<TAddAnswer, TPlacements>> each, all;
    for (int id : ids) {
        TPlacements placed;
        const TAddAnswer answer = one.AddPlayer(id, &placed);
        each.push_back({answer, placed});
    }
    many.AddPlayers(ids, [&](int, TAddAnswer answer, const TPlacements& placed) {
        all.push_back({answer, placed});
        return true;
    });
    ASSERT_EQ(all.size(), each.size());
    for (size_t k = 0; k < ids.size(); ++k) {
        EXPECT_EQ(all[k].first, each[k].first) << ids[k];
        EXPECT_EQ(all[k].second, each[k].second) << ids[k];
    }
    for (int i = 0; i <= one.GetHighMatch(); ++i) {
        EXPECT_EQ(many.GetMatchLabel(i).PlayerId1, one.GetMatchLabel(i).PlayerId1) << i;
        EXPECT_EQ(many.GetMatchLabel(i).PlayerId2, one.GetMatchLabel(i).PlayerId2) << i;
        EXPECT_EQ(many.GetMatchLabel(i).Player1(), one.GetMatchLabel(i).Player1()) << i;
    }
    // What one by one gives: the bye's opponent moves on, the hole is filled
    // first, 23 and the second 2 are refused, and the draw fills at 6.
    EXPECT_EQ(one.GetMatchLabel(0).PlayerId2, 1);
    EXPECT_EQ(one.GetMatchLabel(4).PlayerId1, 1);
    EXPECT_EQ(one.GetMatchLabel(1).PlayerId2, 2);
    EXPECT_EQ(one.GetMatchLabel(2).PlayerId1, 3);
    EXPECT_EQ(each[1].first, TAddAnswer::InDraw);
    EXPECT_EQ(each[4].first, TAddAnswer::InDraw);
    EXPECT_EQ(each[7].first, TAddAnswer::Full);
    // The list stops where `each` says so.
    TDrawBracket stopped;
    fill(stopped);
    int heard = 0;
    stopped.AddPlayers(ids, [&](int, TAddAnswer answer, const TPlacements&) {
        ++heard;
        return answer == TAddAnswer::Added;
    });
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(stopped.GetMatchLabel(1).PlayerId2, 0);
}

TEST_F(DrawEntriesTest, ByeAgainstByeMovesOnAgainAndByesNeedATournament) {
    sheet.Bracket().SetDrawType(dr8);
    sheet.Bracket().PlacePlayer(kByeId, 0, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(kByeId, 0, false, 0, 0, true);
    EXPECT_EQ(box(4).PlayerId1, kByeId);
    sheet.Bracket().PlacePlayer(kByeId, 1, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(kByeId, 1, false, 0, 0, true);
    EXPECT_EQ(box(4).PlayerId2, kByeId);
    EXPECT_EQ(box(6).PlayerId1, kByeId);
    EXPECT_EQ(box(6).Player1(), "bye");

    // A bye placed against an entry moves that entry on.
    sheet.Bracket().PlacePlayer(11, 2, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(kByeId, 2, false, 0, 0, true);
    EXPECT_EQ(box(5).PlayerId1, 11);

    TDrawSheetModel other;
    other.Bracket().SetDrawType(dr16);
    other.Bracket().PlaceByes(3, 1, bmFromTop);
    for (int i = 0; i <= other.GetHighMatch(); ++i) EXPECT_EQ(other.GetMatchLabel(i).PlayerId1, 0);
    other.Bracket().TournamentId = 3;
    other.Bracket().PlaceByes(3, 1, bmFromTop);
    for (int i : ByeOrder(16, 1, 3, bmFromTop)) EXPECT_EQ(other.GetMatchLabel(i).Player1(), "bye") << i;
}

TEST_F(DrawEntriesTest, AnEntryStandsElsewhereUnlessOnTheSameSideOfTheSameBox) {
    sheet.Bracket().PlacePlayer(5, 2, true, 0, 0, false);
    EXPECT_FALSE(sheet.Bracket().EntryStandsElsewhere(5, 2, true));
    EXPECT_TRUE(sheet.Bracket().EntryStandsElsewhere(5, 2, false));
    EXPECT_TRUE(sheet.Bracket().EntryStandsElsewhere(5, 3, true));
    EXPECT_TRUE(sheet.Bracket().EntryStandsElsewhere(5, -1, true));
    EXPECT_FALSE(sheet.Bracket().EntryStandsElsewhere(kByeId, -1, true));
    EXPECT_FALSE(sheet.Bracket().EntryStandsElsewhere(0, -1, true));

    // The pool drop: his own side again is fine, the other side refused.
    sheet.Bracket().DropPoolEntry(2, true, 5);
    EXPECT_EQ(box(2).PlayerId1, 5);
    sheet.Bracket().DropPoolEntry(2, false, 5);
    EXPECT_EQ(box(2).PlayerId2, 0);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(DrawEntriesTest, ResultMovesTheWinnerOnAndACorrectionReplacesHim) {
    BestOf(5);
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    sheet.Bracket().PlacePlayer(3, 1, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(4, 1, false, 0, 0, false);
    sheet.Bracket().SetResult(3, 1, 0);
    EXPECT_EQ(box(16).PlayerId1, 1);
    sheet.Bracket().SetResult(0, 3, 1);
    EXPECT_EQ(box(16).PlayerId2, 4);
    sheet.Bracket().SetResult(3, 2, 16);
    EXPECT_EQ(box(24).PlayerId1, 1);

    sheet.Bracket().SetResult(1, 3, 0);
    EXPECT_EQ(box(16).PlayerId1, 2);
    EXPECT_EQ(box(16).Player1(), "Player 2");
    // The match the old winner won in round 2 no longer stands: nobody has
    // won it yet, so nobody stands in round 3 for it.
    EXPECT_EQ(box(16).Legs1(), 0);
    EXPECT_EQ(box(16).Legs2(), 0);
    EXPECT_EQ(box(24).PlayerId1, 0);

    // Sets decide when the match is played in sets.
    BestOf(5, 3);
    sheet.Bracket().PlacePlayer(5, 2, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(6, 2, false, 0, 0, false);
    sheet.Bracket().SetResult(2, 0, 2);
    EXPECT_EQ(box(17).PlayerId1, 5);
}

TEST_F(DrawEntriesTest, StoredRowsPlacedWhileLoadingMoveNobodyOn) {
    // A match whose winner has no row further on (its scorer ended it with
    // no tournament window open): filling the sheet shows it as stored.
    BestOf(5);
    sheet.Bracket().Loading = true;
    sheet.Bracket().PlacePlayer(1, 0, true, 3, 50, false);
    drops = sheet.Bracket().PlacePlayer(2, 0, false, 1, 50, false);
    sheet.Bracket().Loading = false;
    EXPECT_EQ(box(0).Legs1(), 3);
    EXPECT_EQ(box(16).PlayerId1, 0);
    EXPECT_TRUE(drops.empty());
}

TEST_F(DrawEntriesTest, ACorrectionPastAByeMovesTheNewWinnerOnAgain) {
    sheet.Bracket().SetDrawType(dr8);
    BestOf(5);
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    sheet.Bracket().PlacePlayer(kByeId, 1, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(kByeId, 1, false, 0, 0, true);  // the bye meets nobody in the semi-final
    ASSERT_EQ(box(4).PlayerId2, kByeId);
    sheet.Bracket().SetResult(3, 1, 0);
    ASSERT_EQ(box(6).PlayerId1, 1);  // on past the bye

    const TResultChange change = sheet.Bracket().PlanResult(0, 1, 3);
    EXPECT_EQ(change.Winner, 2);
    ASSERT_EQ(change.Cleared.size(), 2u);
    EXPECT_EQ(change.Cleared[0].Index, 4);
    EXPECT_EQ(change.Cleared[0].NewEntryId, 2);
    EXPECT_EQ(change.Cleared[1].Index, 6);
    EXPECT_EQ(change.Cleared[1].NewEntryId, 0);
    drops = sheet.Bracket().ApplyResult(change);
    EXPECT_EQ(box(4).PlayerId1, 2);
    EXPECT_EQ(box(6).PlayerId1, 2);
    // Each move is announced, so its owner stores the new rows.
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].Index, 6);
    EXPECT_EQ(drops[1].Index, 4);

    // Keeping the winner touches no later match.
    EXPECT_TRUE(sheet.Bracket().PlanResult(0, 2, 3).Cleared.empty());  // 2 stays the winner
}

TEST_F(DrawEntriesTest, ResultsAreRefusedWithoutTournamentWhileLoadingAndAgainstAByeButFoundByMatch) {
    BestOf(3);
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 41, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 41, false);
    sheet.Bracket().Loading = true;
    sheet.Bracket().SetResult(2, 0, 0);
    EXPECT_EQ(box(0).Legs1(), 0);
    sheet.Bracket().Loading = false;
    sheet.Bracket().PlacePlayer(kByeId, 1, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(3, 1, false, 0, 0, false);
    sheet.Bracket().SetResult(0, 2, 1);
    EXPECT_EQ(box(1).Legs2(), 0);
    sheet.Bracket().TournamentId = 0;
    sheet.Bracket().SetResult(2, 0, 0);
    EXPECT_EQ(box(0).Legs1(), 0);
    sheet.Bracket().TournamentId = 7;

    sheet.Bracket().SetResultByMatchId(0, 2, 0);
    EXPECT_EQ(box(0).Legs1(), 0);
    sheet.Bracket().SetResultByMatchId(41, 1, 2);
    EXPECT_EQ(box(0).Legs1(), 1);
    EXPECT_EQ(box(0).Legs2(), 2);
    EXPECT_EQ(box(16).PlayerId1, 2);
}

TEST_F(DrawEntriesTest, RemovingAByeOrAPlayer) {
    sheet.Bracket().SetDrawType(dr8);
    sheet.Bracket().PlacePlayer(kByeId, 0, true, 0, 0, true);
    sheet.Bracket().PlacePlayer(1, 0, false, 0, 0, true);
    EXPECT_EQ(box(4).PlayerId1, 1);
    play().RemoveEntry(kByeId, 0, true);
    EXPECT_EQ(store->writes, QStringList{"delete 7 999999 0 1"});
    EXPECT_EQ(box(0).PlayerId1, 0);
    EXPECT_TRUE(box(0).Player1().isEmpty());
    EXPECT_EQ(box(4).PlayerId1, 1);  // later matches stay

    BestOf(3);
    sheet.Bracket().PlacePlayer(2, 1, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(3, 1, false, 0, 0, false);
    sheet.Bracket().SetResult(2, 1, 1);
    EXPECT_EQ(box(4).PlayerId2, 2);
    sheet.Bracket().RemovePlayer(2, 1, true);
    EXPECT_EQ(store->writes.size(), 1);  // the sheet writes nothing
    EXPECT_EQ(box(1).PlayerId1, 0);
    EXPECT_EQ(box(1).Legs1(), 0);
    EXPECT_EQ(box(4).PlayerId2, 0);
    EXPECT_TRUE(box(4).Player2().isEmpty());
    EXPECT_EQ(box(4).PlayerId1, 1);
    play().RemoveEntry(1, 0, false);
    EXPECT_EQ(store->writes.last(), "delete 7 1 0 0");
    EXPECT_EQ(box(4).PlayerId1, 0);
}

TEST_F(DrawEntriesTest, FindPlayerMarksAndAnswersTheLastLowerHit) {
    sheet.Bracket().PlacePlayer(1, 2, true, 0, 0, false);
    box(2).SetPlayer1(QStringLiteral("Anna Smith"));
    sheet.Bracket().PlacePlayer(2, 5, false, 0, 0, false);
    box(5).SetPlayer2(QStringLiteral("Bob O'Smithers"));
    box(5).Group = 2;
    const quint32 at = sheet.FindPlayer(QStringLiteral("SMITH"));
    EXPECT_EQ(ksm::LoWord(at), box(5).Top);
    EXPECT_EQ(ksm::HiWord(at), 2);
    EXPECT_TRUE(box(2).SearchHit());
    EXPECT_TRUE(box(5).SearchHit());
    EXPECT_EQ(sheet.FindPlayer(QStringLiteral("o'smith")), ksm::MakeLParam(2, static_cast<quint16>(box(5).Top)));
    EXPECT_FALSE(box(2).SearchHit());
    EXPECT_EQ(sheet.FindPlayer(QStringLiteral("nobody")), 0u);
    EXPECT_FALSE(box(5).SearchHit());
    // Only upper hits: the first one answers.
    box(7).SetPlayer1(QStringLiteral("Anna Smith"));
    EXPECT_EQ(ksm::LoWord(sheet.FindPlayer(QStringLiteral("anna"))), box(2).Top);
    EXPECT_EQ(sheet.FindPlayer(QString()), 0u);
}

TEST_F(DrawEntriesTest, SlotsFinalAndRoundFormats) {
    sheet.Bracket().SetDrawType(dr8);
    EXPECT_EQ(sheet.Bracket().HasEmptySlot(), std::make_pair(true, 0));
    for (int id = 1; id <= 8; ++id) sheet.Bracket().AddPlayer(id);
    EXPECT_EQ(sheet.Bracket().HasEmptySlot(), std::make_pair(false, 4));
    EXPECT_FALSE(sheet.Bracket().FinalIsSet());
    sheet.Bracket().PlacePlayer(1, 6, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(8, 6, false, 0, 0, false);
    EXPECT_TRUE(sheet.Bracket().FinalIsSet());

    sheet.Bracket().RoundFormats.RowCount = 3;
    sheet.Bracket().RoundFormats.SetRow(1, {1, 4, 3, 0});
    sheet.Bracket().RoundFormats.SetRow(2, {5, 6, 5, 0});
    sheet.Bracket().RoundFormats.SetRow(3, {7, 7, 7, 3});
    sheet.Bracket().ApplyRoundFormats();
    const int legs[] = {3, 3, 3, 3, 5, 5, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(box(i).BestOfLegs, legs[i]) << i;
    EXPECT_EQ(box(6).BestOfSets, 3);
    EXPECT_TRUE(sheet.Bracket().PlaysSets(6));
    EXPECT_FALSE(sheet.Bracket().PlaysSets(5));
    EXPECT_FALSE(sheet.Bracket().PlaysSets(99));
}

TEST_F(DrawEntriesTest, FinalsFormatsReachEveryBoxIncludingBoxZero) {
    // The finals of a 64 draw: main matches 33 to 63; filled before the
    // formats were loaded, as opening a tournament does.
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    EXPECT_EQ(box(0).BestOfLegs, 0);
    const TRoundFormatRow rows[] = {{33, 48, 3, 0}, {49, 56, 5, 0}, {57, 60, 7, 0}, {61, 62, 9, 0}, {63, 63, 11, 3}};
    for (int r = 0; r < 5; ++r) sheet.Bracket().RoundFormats.SetRow(r + 1, rows[r]);
    sheet.Bracket().ApplyFinalsFormats();
    EXPECT_EQ(sheet.Bracket().RoundFormats.RowCount, 5);
    for (int i = 0; i <= 30; ++i) {
        const int expected = i < 16 ? 3 : i < 24 ? 5 : i < 28 ? 7 : i < 30 ? 9 : 11;
        EXPECT_EQ(box(i).BestOfLegs, expected) << i;
    }
    EXPECT_EQ(box(30).BestOfSets, 3);
    EXPECT_EQ(box(0).BestOfSets, 0);
}

TEST_F(DrawEntriesTest, ScoreCellClickIsStoredByItsOwnerAlone) {
    // The owner stores a typed result in its own unit of work; a second
    // write by the sheet after it would store outside that unit (and fail
    // again after the owner had shown a failure).
    sheet.Bracket().PlacePlayer(1, 4, true, 2, 0, false);
    sheet.Bracket().PlacePlayer(2, 4, false, 1, 0, false);
    const auto click = [&] { box(4).LeftPress(box(4).Width - 1, 2); };
    click();  // nobody takes the click
    int clicks = 0;
    sheet.OnClickedResult = [&](TDrawLabel&, int, int) { ++clicks; };
    click();
    sheet.Bracket().AcceptDrops = false;  // the finals sheet
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(store->writes.isEmpty());
}

TEST_F(DrawEntriesTest, PlayedMatchDropAssignsWhenTheIdsMatch) {
    BestOf(5);
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    store->result = {2, 1, 3, 1};  // crossed order: the lower side won 3-1
    prompts().answerButton(0);
    assign(0, 55, QStringLiteral("Player 2 v Player 1"));
    EXPECT_EQ(prompts().records().first().text, "Assign \"Player 2 v Player 1\" to this match ?");
    EXPECT_EQ(prompts().records().first().buttons, (QStringList{"Save", "Cancel"}));
    EXPECT_EQ(box(0).MatchId, 55);
    EXPECT_EQ(box(0).Legs1(), 1);
    EXPECT_EQ(box(0).Legs2(), 3);
    EXPECT_EQ(store->writes, QStringList{"assign 7 0 55 2:3 1:1"});
    EXPECT_EQ(box(16).PlayerId1, 2);

    // Other ids: refused.
    sheet.Bracket().PlacePlayer(3, 1, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(4, 1, false, 0, 0, false);
    prompts().answerButton(0);
    EXPECT_EQ(assign(1, 56, QStringLiteral("x")), TDrawPlayOwner::aaIdsDiffer);
    EXPECT_EQ(TDrawPlayOwner::IdsDifferText(), "Player ID's does not match !");
    EXPECT_EQ(box(1).MatchId, 0);
    // Cancel: nothing.
    store->result = {3, 4, 3, 0};
    prompts().answerButton(1);
    assign(1, 56, QStringLiteral("x"));
    EXPECT_EQ(box(1).MatchId, 0);
    EXPECT_EQ(store->writes.size(), 1);
    // A box without both entries takes no match.
    const int asked = prompts().records().size();
    assign(2, 56, QStringLiteral("x"));
    EXPECT_EQ(prompts().records().size(), asked);
}

// Every way a result reaches a box moves its winner on by the same rule; a
// box without a format (no legs, no sets) is won by the side with a leg.
TEST_F(DrawEntriesTest, APlayedMatchOnABoxWithoutAFormatMovesItsWinnerOn) {
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    ASSERT_EQ(box(0).BestOfLegs, 0);
    ASSERT_EQ(box(0).BestOfSets, 0);
    store->result = {1, 2, 0, 2};
    prompts().answerButton(0);
    assign(0, 55, QStringLiteral("Player 1 v Player 2"));
    EXPECT_EQ(box(0).MatchId, 55);
    EXPECT_EQ(box(16).PlayerId1, 2);
}

// The sheet shows an assigned match only once it is stored: a failed write
// leaves the box and the next match as they were.
TEST_F(DrawEntriesTest, APlayedMatchThatCannotBeStoredIsNotShown) {
    BestOf(5);
    sheet.Bracket().PlacePlayer(1, 0, true, 0, 0, false);
    sheet.Bracket().PlacePlayer(2, 0, false, 0, 0, false);
    store->result = {1, 2, 3, 0};
    store->failAssign = true;
    prompts().answerButton(0);
    EXPECT_THROW(assign(0, 55, QStringLiteral("Player 1 v Player 2")), std::runtime_error);
    EXPECT_EQ(box(0).MatchId, 0);
    EXPECT_EQ(box(0).Legs1(), 0);
    EXPECT_EQ(box(16).PlayerId1, 0);
    EXPECT_TRUE(store->placed.isEmpty());
}

TEST_F(DrawEntriesTest, TeamOfFourBoxesGetSeventeenLegs) {
    sheet.Bracket().Matchtype = 4;
    sheet.Bracket().DropPoolEntry(0, true, 21);
    EXPECT_EQ(box(0).Player1(), "Team21");
    EXPECT_EQ(box(0).BestOfLegs, 17);
    box(1).BestOfLegs = 0;
    sheet.Bracket().DropPoolEntry(1, true, 22);
    sheet.Bracket().DropPoolEntry(1, false, 23);
    box(1).BestOfLegs = 0;
    store->result = {22, 23, 9, 4};
    prompts().answerButton(0);
    assign(1, 60, QStringLiteral("m"));
    EXPECT_EQ(box(1).BestOfLegs, 17);
    EXPECT_EQ(box(16).PlayerId2, 22);
}

TEST_F(DrawEntriesTest, PoolAndRoundRobinDrops) {
    sheet.Bracket().DropPoolEntry(0, false, 0);  // an item without an entry goes in as the bye
    EXPECT_EQ(box(0).PlayerId2, kByeId);
    EXPECT_EQ(box(0).Player2(), "bye");
    drops = sheet.Bracket().DropPoolEntry(0, true, 9);
    EXPECT_EQ(box(16).PlayerId1, 9);  // moved on against the bye
    ASSERT_FALSE(drops.empty());
    EXPECT_EQ(drops.back().Index, 0);
    EXPECT_TRUE(drops.back().Side1);

    sheet.Bracket().DropRoundRobinEntry(1, true, 10, 0);
    EXPECT_EQ(box(1).Player1(), "Player 10");
    sheet.Bracket().DropRoundRobinEntry(1, false, 11, 1);  // pairs onto a singles draw: a bye
    EXPECT_EQ(box(1).PlayerId2, kByeId);
    sheet.Bracket().DropRoundRobinEntry(2, true, 0, 0);
    EXPECT_EQ(box(2).PlayerId1, 0);
    sheet.Bracket().Matchtype = 5;
    sheet.Bracket().DropRoundRobinEntry(2, true, 12, 0);
    EXPECT_EQ(box(2).PlayerId1, 0);
    sheet.Bracket().Matchtype = 2;
    sheet.Bracket().Pairsname = pnDisplayOnly;
    sheet.Bracket().DropRoundRobinEntry(2, true, 12, 2);
    EXPECT_EQ(box(2).Player1(), "Pair12");

    sheet.Bracket().AcceptDrops = false;
    sheet.Bracket().DropPoolEntry(3, true, 13);
    EXPECT_EQ(box(3).PlayerId1, 0);

    EXPECT_TRUE(sheet.Bracket().CanDropOn(TDrawBracket::dsPoolList, 15));
    EXPECT_FALSE(sheet.Bracket().CanDropOn(TDrawBracket::dsPoolList, 16));
    EXPECT_TRUE(sheet.Bracket().CanDropOn(TDrawBracket::dsPlayedMatches, 30));
    EXPECT_TRUE(sheet.Bracket().CanDropOn(TDrawBracket::dsRoundRobinGrid, 16));
    EXPECT_FALSE(sheet.Bracket().CanDropOn(TDrawBracket::dsRoundRobinGrid, 31));
    sheet.Bracket().TournamentId = 0;
    EXPECT_FALSE(sheet.Bracket().CanDropOn(TDrawBracket::dsPlayedMatches, 0));
}

TEST_F(DrawEntriesTest, BoardAndTimeAreShownAndStored) {
    play().SetBoardAndTime(3, QStringLiteral("12"), QStringLiteral("14:30"));
    EXPECT_EQ(box(3).Board(), "12");
    EXPECT_EQ(box(3).Time(), "14:30");
    EXPECT_EQ(store->writes, QStringList{"board 7 3 12 14:30"});
    sheet.Bracket().ShowBoardAndTime(3, QStringLiteral("2"), QStringLiteral("15:00"));
    EXPECT_EQ(box(3).Board(), "2");
    EXPECT_EQ(store->writes.size(), 1) << "the sheet alone writes nothing";
}
