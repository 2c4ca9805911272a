// The pair list window of a pairs draw: pairs rows and byes, groups from 64
// places, the pairs' paid flags, pairs cards, the footer picture kept by
// file name and the fallback card size.
#include "ShowListFixture.h"
#include "support/KsmDrawRules.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"

#include "data/base/drtUtils_Settings.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/lists/ui/drtShowPair.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using P = TfrmShowPr;

namespace {

// Seeds a tournament in a test database, opens the pair list window on it, and checks what the
// grid shows as well as what clicks write back to the Draw table, the settings and the card jobs.
// Pairs are registered first, then placed by drawRow on the upper (true) or lower (false) side of
// a zero-based match index, and the window is opened after that; rows added later need a refresh.
// A prompt's answer has to be queued before the click that raises the prompt.
class ShowPairTest : public ShowListTest {
protected:
    // Registers two players with the fixed last names "One" and "Two" and returns the id of the
    // Pairs row that joins them; draw rows carry this id, not a player's. Team and paid flag go on
    // the pair itself, and this paid flag is separate from the one in Draw. The display name is
    // joined from the first names, as in "Al&Bo".
    int pair(const QString& a, const QString& b, int entry, bool paid = true, int teamId = 0) {
        const int p1 = player(a, "One"), p2 = player(b, "Two");
        return insert("INSERT INTO Pairs (Player1, Player2, PlayerType, DisplayName, TeamID, Paid, Entry) "
                      "VALUES (?, ?, 1, ?, ?, ?, ?)",
                      {p1, p2, a + "&" + b, teamId, paid ? 1 : 0, entry});
    }
    // The group size is set before OpenList, so it is in place when the rows are loaded. It counts
    // matches, not places: 64 places in 2 groups give 64 / 2 / 2 = 16.
    TfrmShowPr* openPairs(int tid, TDrawType drawType, int groups = 1) {
        auto* w = new TfrmShowPr(area.get());
        w->SetMatchesPerGroup(DrawSize(drawType) / groups / 2);
        w->setWindowTitle(QStringLiteral("Pairs - Open"));
        w->show();
        w->OpenList(tid, drawType);
        return w;
    }
    // Stores a setting; the out parameter is needed for the call and its content is dropped. Tests
    // call this before opening the window that should pick the value up.
    static void setReg(const char* ident, const QString& value) {
        QString out;
        RegString(false, "Settings", QString::fromLatin1(ident), out, value);
    }
};

} // namespace

TEST_F(ShowPairTest, RowsShowBothPlayersAndAByeRowWaitsForItsNextOpponent) {
    AllowUnsoundDrawInThisTest("the next opponent is planted in match 9 without playing match 1");
    const int tid = tournament(dr16, 1, 1, 1);
    const int ab = pair("Al", "Bo", 3), cd = pair("Cy", "Di", 4, false), ef = pair("Ed", "Fi", 5);
    drawRow(tid, 0, true, ab, "2", "19:00");
    drawRow(tid, 0, false, cd, "2", "19:00");
    // Upper-side bye in match 1: the lower pair is the row's pair, its next
    // opponent not drawn yet.
    drawRow(tid, 1, true, kByeId, "3");
    drawRow(tid, 1, false, ef, "3");
    // In a draw of 16, index 1 feeds index 8, and being odd it feeds the lower side. Board "9" and
    // time "21:00" given here are what the bye row must show, not board "3" of the bye itself.
    drawRow(tid, 8, false, ef, "9", "21:00");
    auto* w = openPairs(tid, dr16);
    EXPECT_EQ(w->txtHeader->text(), "");
    // Three matches have draw rows but two are listed: index 8 has one side filled and shows up
    // through the bye row instead.
    ASSERT_EQ(w->strD.RowCount(), 2);
    EXPECT_EQ(w->strD.Text(0, P::colPlayer1), "One, Al");
    EXPECT_EQ(w->strD.Text(0, P::colPlayer2), "Two, Bo");
    EXPECT_EQ(w->strD.Text(0, P::colOpponent1), "One, Cy");
    EXPECT_EQ(w->strD.Text(0, P::colOpponent2), "Two, Di");
    EXPECT_EQ(w->strD.Cell(0, P::colEntry).toInt(), 3);
    EXPECT_EQ(w->strD.Cell(0, P::colOpponentEntry).toInt(), 4);
    EXPECT_EQ(w->strD.Text(0, P::colGroup), "");
    EXPECT_EQ(w->strD.Text(1, P::colPlayer1), "One, Ed");
    EXPECT_EQ(w->strD.Cell(1, P::colPairId).toInt(), ef);
    EXPECT_EQ(w->strD.Text(1, P::colBoard), "9");
    EXPECT_EQ(w->strD.Text(1, P::colTime), "21:00");
    EXPECT_EQ(w->strD.Text(1, P::colFormat), "Best of 5 legs.");
    for (int c : {P::colOpponent1, P::colOpponent2, P::colOpponentEntry}) EXPECT_EQ(w->strD.Text(1, c), "") << c;
    EXPECT_FALSE(w->strD.HasCheckBox(1, P::colOpponentPaid));
    EXPECT_EQ(w->strD.Cell(1, P::colOpponentId).toInt(), 0);

    // Once the next opponent is drawn, the bye row shows it with its register paid flag.
    const int gh = pair("Gus", "Hal", 6, true);
    drawRow(tid, 8, true, gh, "9", "21:00");
    // The new opponent was written behind the open window's back, so the grid has to be reloaded
    // before it can appear.
    w->cmdRefresh->click();
    EXPECT_EQ(w->strD.Text(1, P::colOpponent1), "One, Gus");
    EXPECT_TRUE(w->strD.IsChecked(1, P::colOpponentPaid));
}

TEST_F(ShowPairTest, GroupsFromSixtyFourPlaces) {
    const int t32 = tournament(dr32, 2, 1, 1), t64 = tournament(dr64, 2, 1, 1);
    drawRow(t32, 9, true, pair("A", "B", 1));
    drawRow(t32, 9, false, pair("C", "D", 2));
    drawRow(t64, 20, true, pair("E", "F", 3));
    drawRow(t64, 20, false, pair("G", "H", 4));
    // Index 9 lies in the second group of 8 matches, so the empty cell comes from the size of the
    // draw and not from being in group 1.
    EXPECT_EQ(openPairs(t32, dr32, 2)->strD.Text(0, P::colGroup), "");
    // With 16 matches a group, index 20 falls in group 20 / 16 + 1 = 2.
    EXPECT_EQ(openPairs(t64, dr64, 2)->strD.Cell(0, P::colGroup).toInt(), 2);
}

TEST_F(ShowPairTest, PaidTossAndCardsOfPairs) {
    const int tid = tournament(dr16, 1, 1, 1);
    const int ab = pair("Al", "Bo", 3, true), cd = pair("Cy", "Di", 4, false);
    drawRow(tid, 2, true, ab, "5", "18:30");
    drawRow(tid, 2, false, cd, "5", "18:30");
    auto* w = openPairs(tid, dr16);
    ASSERT_EQ(w->strD.RowCount(), 1);

    // Queued ahead of the click, because the prompt is answered while the click is still being
    // handled.
    prompts().answerButton(0);
    w->cmdPaid->click();
    EXPECT_EQ(prompts().records().first().text, "Set \"Paid\" setting  from \"Pairs\" setting ?");
    // The register's flags are copied into the draw rows: 1 for the paid pair, 0 for the unpaid
    // one.
    EXPECT_EQ(count("SELECT Paid FROM Draw WHERE PlayerId=?", {ab}), 1);
    EXPECT_EQ(count("SELECT Paid FROM Draw WHERE PlayerId=?", {cd}), 0);
    EXPECT_TRUE(w->strD.IsChecked(0, P::colPaid));

    // Ticking the box changes the draw row at once, with no save step in between.
    w->strDView->ToggleCheck(w->strD.index(0, P::colOpponentPaid));
    EXPECT_EQ(count("SELECT Paid FROM Draw WHERE PlayerId=?", {cd}), 1);

    drive::ChooseInCell(w->strDView, w->strDView->model()->index(0, P::colStart), 1);  // "L"
    // "L" gives the first throw to the upper side, hence 1 for it and 0 for the lower one.
    EXPECT_EQ(starts(tid, 2), (QList<int>{1, 0}));

    drive::ClickCell(w->strDView, w->strDView->model()->index(0, P::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    const TCardJob& job = jobs[0];
    EXPECT_EQ(job.Kind, TCardKind::Pairs);
    EXPECT_EQ(job.JobTitle, "");
    // Cards print first name before last name, unlike the grid's "One, Al", and add the pair's
    // display name after the comma. The second player of each pair travels in the separate
    // PlayerNames2 and OpponentNames2 lists.
    EXPECT_EQ(job.Cards.PlayerNames[0], "Al One, Al&Bo");
    EXPECT_EQ(job.Cards.PlayerNames2[0], "Bo Two, Al&Bo");
    EXPECT_EQ(job.Cards.OpponentNames[0], "Cy One, Cy&Di");
    EXPECT_EQ(job.Cards.OpponentNames2[0], "Di Two, Cy&Di");
    EXPECT_EQ(job.Cards.OpponentTeams[0], "Cy&Di");
    EXPECT_EQ(job.Cards.PlayerEntries[0], "3");
    EXPECT_EQ(job.Cards.OpponentEntries[0], "4");
    EXPECT_EQ(job.Cards.BoardTexts[0], "5");
    // Follows from the "L" chosen in the grid above.
    EXPECT_EQ(job.Cards.ThrowFirst[0], 1);
    EXPECT_EQ(job.Cards.SessionNumbers[0], 0);
}

TEST_F(ShowPairTest, TossByTeamKeysOnThePairsTeams) {
    const int tid = tournament(dr16, 1, 1, 1);
    const int t1 = SeedTeam(db, {.Name = "Wales", .Shortname = "WAL", .County = 0});
    const int t2 = SeedTeam(db, {.Name = "Scotland", .Shortname = "SCO", .County = 0});
    // Wales against Scotland twice: the second throw goes to the other team.
    drawRow(tid, 0, true, pair("A", "B", 1, true, t1), "1");
    drawRow(tid, 0, false, pair("C", "D", 2, true, t2), "1");
    drawRow(tid, 1, true, pair("E", "F", 3, true, t1), "2");
    drawRow(tid, 1, false, pair("G", "H", 4, true, t2), "2");
    auto* w = openPairs(tid, dr16);
    ASSERT_EQ(w->strD.RowCount(), 2);
    prompts().answerButton(0);  // "Team"
    w->cmdToss->click();
    const QString first = w->strD.Text(0, P::colStart), second = w->strD.Text(1, P::colStart);
    // Either side may win the first toss, so the test accepts both results and then requires the
    // second match to be the opposite.
    ASSERT_TRUE(first == "L" || first == "R");
    EXPECT_NE(first, second);
    // Index 1 is the second match; its stored flags must agree with the letter in its row,
    // whichever way the toss went.
    EXPECT_EQ(starts(tid, 1), second == "L" ? (QList<int>{1, 0}) : (QList<int>{0, 1}));
}

TEST_F(ShowPairTest, FooterFileAndCardSizeSettings) {
    setReg("CardHeaderFontSize", "13");
    // No file of this name is created, so the window must open without a picture and also empty
    // the stored name.
    setReg("FooterGfx", tempPath("gone.png"));
    const int tid = tournament(dr16, 1, 1, 1);
    auto* w = openPairs(tid, dr16);
    EXPECT_EQ(w->advFsize->currentIndex(), 3);
    EXPECT_TRUE(w->FooterPicture().isNull());
    QString gfx;
    ReadRegString("Settings", "FooterGfx", gfx);
    EXPECT_EQ(gfx, "");

    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = tempPath("logo.png");
    ASSERT_TRUE(image.save(path));
    prompts().answerFile(path);
    w->cmdPic->click();
    EXPECT_EQ(w->FooterPicture().size(), QSize(6, 3));
    ReadRegString("Settings", "FooterGfx", gfx);
    EXPECT_EQ(gfx, path);
    // The file's path is kept in the settings, and no copy of the picture goes into the database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pics"), 0);
    // A second window proves that the picture is found again through the stored path, not through
    // state held by the first window.
    auto* next = openPairs(tid, dr16);
    EXPECT_EQ(next->FooterPicture().size(), QSize(6, 3));
    next->cmdClear->click();
    EXPECT_TRUE(next->FooterPicture().isNull());
    ReadRegString("Settings", "FooterGfx", gfx);
    EXPECT_EQ(gfx, "");
}

TEST_F(ShowPairTest, OneMatchViewUsesRegisterNames) {
    const int tid = tournament(dr16, 1, 1, 1);
    const int ab = pair("Al", "Bo", 3), cd = pair("Cy", "Di", 4);
    drawRow(tid, 3, true, ab, "8", "17:00");
    drawRow(tid, 3, false, cd, "8", "17:00");
    // The box carries the pair ids and the format but no names and no board, so the names must
    // come from the register and board "8" from the draw rows.
    TDrawLabel box;
    box.Index = 3;
    box.PlayerId1 = ab;
    box.PlayerId2 = cd;
    box.BestOfLegs = 3;
    auto* w = new TfrmShowPr(area.get());
    w->show();
    w->OpenMatchCard(box, tid, dr16);
    ASSERT_EQ(w->strD.RowCount(), 1);
    // This view puts the first name in front, where the full list would show "One, Al".
    EXPECT_EQ(w->strD.Text(0, P::colPlayer1), "Al One");
    EXPECT_EQ(w->strD.Text(0, P::colOpponent2), "Di Two");
    EXPECT_EQ(w->strD.Text(0, P::colBoard), "8");
    EXPECT_EQ(w->strD.Cell(0, P::colOpponentId).toInt(), cd);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->CanClose());
}
