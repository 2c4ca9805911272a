// The assignment cards of the player list: one row's card, the range print
// with its "Pages" dialog, "Winmau style", the card settings and the footer
// picture kept in table Pics.
#include "ShowListFixture.h"
#include "support/KsmDrive.h"

#include "data/base/drtUtils_Settings.h"
#include "tournament/lists/store/FooterPicture_DbStore.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

using W = TfrmShowp;

namespace {

// Reads one text from the "Settings" section. An ident that was not written is expected to give an
// empty string, which the refused text file test relies on.
QString Reg(const char* ident) {
    QString out;
    ReadRegString(QStringLiteral("Settings"), QString::fromLatin1(ident), out);
    return out;
}

} // namespace

TEST_F(ShowListTest, CardOfOneRowTakesRegisterNamesAndTheGridAsLeft) {
    // Four sessions over eight groups: groups 1-2, 3-4, 5-6, 7-8 in sessions 1 to 4.
    const int tid = tournament(dr128, 8, 4);
    // The hyphen in the second name is there for the job title, which drops spaces and hyphens but
    // keeps the letters: "BobJonesLee". The name printed on the card keeps its hyphen.
    const int a = player("Ann", "Smith", 4), b = player("Bob", "Jones-Lee", 9);
    drawRow(tid, 20, true, a, "6", "18:00");
    drawRow(tid, 20, false, b, "6", "18:00");
    auto* w = openList(tid, dr128, 8, 4);
    ASSERT_EQ(w->strD.RowCount(), 1);
    // With 128 / 8 / 2 = 8 matches per group, match 20 gives 20 / 8 + 1 = 3. Eight groups over
    // four sessions make two groups a session, so group 3 is the first one of session 2, as
    // checked on the card below.
    EXPECT_EQ(w->strD.Cell(0, W::colGroup).toInt(), 3);
    w->strD.SetCell(0, W::colBoard, "12");               // reaches the card
    w->strD.SetCell(0, W::colPlayer, "Someone, Else");   // does not
    drive::ChooseInCell(w->strDView, w->strDView->model()->index(0, W::colStart), 2);  // "R"

    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    const TCardJob& job = jobs[0];
    EXPECT_EQ(job.Kind, TCardKind::Singles);
    EXPECT_EQ(job.Caption, "Open - Men");
    EXPECT_EQ(job.Footer, "Please return card to the control desk");
    EXPECT_EQ(job.Header.Text, "Open");
    EXPECT_EQ(job.JobTitle, "Card_AnnSmithBobJonesLee");
    ASSERT_EQ(job.Cards.Count(), 1);
    EXPECT_EQ(job.Cards.PlayerNames[0], "Ann Smith, England");
    EXPECT_EQ(job.Cards.OpponentNames[0], "Bob Jones-Lee, England");
    EXPECT_EQ(job.Cards.PlayerEntries[0], "4");
    EXPECT_EQ(job.Cards.OpponentEntries[0], "9");
    EXPECT_EQ(job.Cards.BoardTexts[0], "12");
    EXPECT_EQ(job.Cards.TimeTexts[0], "18:00");
    EXPECT_EQ(job.Cards.FormatTexts[0], "Best of 3 legs.");
    EXPECT_EQ(job.Cards.GroupNumbers[0], 3);
    EXPECT_EQ(job.Cards.SessionNumbers[0], 2);
    // 1 would stand for "L" and 2 stands for "R", so the opponent throws first. The value follows
    // the toss chosen in the grid just before.
    EXPECT_EQ(job.Cards.ThrowFirst[0], 2);

    // A cancelled print dialog prints nothing.
    printing->answerDialog(false);
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(ShowListTest, OneSessionPrintsNoSessionAndAMissingOpponentIsNA) {
    const int tid = tournament(dr32, 2, 1);
    const int a = player("Ann", "Smith");
    drawRow(tid, 3, true, a);
    drawRow(tid, 3, false, kByeId);
    auto* w = openList(tid, dr32, 2, 1);
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    // The grid shows "bye" for this side, but the card gets "N/A" with an empty entry, and the job
    // title is built from the one real player. The session is 0 because the tournament has a
    // single one.
    EXPECT_EQ(jobs[0].Cards.OpponentNames[0], "N/A");
    EXPECT_EQ(jobs[0].Cards.OpponentEntries[0], "");
    EXPECT_EQ(jobs[0].Cards.SessionNumbers[0], 0);
    EXPECT_EQ(jobs[0].JobTitle, "Card_AnnSmith");
}

TEST_F(ShowListTest, RangePrintTakesTheRowsOfTheChosenPages) {
    const int tid = tournament(dr16);
    // Match m is put on board m + 1, so the list order is fixed and the board texts of a job tell
    // exactly which rows were printed.
    for (int m = 0; m < 5; ++m) match(tid, m, QString("P%1").arg(m), QString("Q%1").arg(m), QString::number(m + 1));
    auto* w = openList(tid, dr16);
    w->txtHeader->setText("Open / Men & Co");
    ASSERT_EQ(w->strD.RowCount(), 5);

    // One card per match: two rows a page, pages 2 to 3 hold rows 3 to 5.
    w->chkTwo->setChecked(false);
    // Five rows at two a page make three pages, the last one half full. Pages 2 to 3 would cover
    // rows 3 to 6 and must stop at row 5. The answer is queued before the click, and TearDown()
    // compares the offered counts in the same order.
    answerPages(3, 2, 3);
    w->cmdPrint->click();
    ASSERT_EQ(jobs.size(), 1u);
    // The title comes from the header text, with the spaces, the slash and the ampersand left out.
    EXPECT_EQ(jobs[0].JobTitle, "OpenMenCo");
    EXPECT_FALSE(jobs[0].PrintTwo);
    EXPECT_EQ(jobs[0].Cards.BoardTexts, (QStringList{"3", "4", "5"}));

    // One card per player: a page a row.
    w->chkTwo->setChecked(true);
    answerPages(5, 4, 4);
    w->cmdPrint->click();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[1].PrintTwo);
    EXPECT_EQ(jobs[1].Cards.BoardTexts, (QStringList{"4"}));
    // The first argument true means read, and the last one is the default. As that default is
    // false, a true result shows that printing stored the setting.
    EXPECT_TRUE(RegBool(true, "Settings", "PrintTwo", false));

    // "Winmau style": its information box, then one entry per chosen row.
    w->chkTwo->setChecked(false);
    // The two-row page size applies in this style as well, so there are three pages again and page
    // 1 holds rows 1 and 2.
    w->chkFourCards->setChecked(true);
    answerPages(3, 1, 1);
    w->cmdPrint->click();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].Kind, TCardKind::FourPerPlayer);
    EXPECT_EQ(jobs[2].Cards.Count(), 2);
    EXPECT_TRUE(prompts().lastText().startsWith("You have selected the option to print the assignment cards in"));
    EXPECT_TRUE(RegBool(true, "Settings", "WinmauStyle", false));
}

TEST_F(ShowListTest, CardFontAndSizeComeFromTheSettingsOrTheDefaults) {
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B");
    {
        QString out;
        // With false as the first argument the value is written. Both have to be in place before
        // the list opens, and both are missing from the window's choices: the combo boxes stay at
        // -1 and the card falls back to Arial and 26.
        RegString(false, "Settings", "CardHeaderFont", out, "No Such Font Anywhere");
        RegString(false, "Settings", "CardHeaderFontSize", out, "13");
    }
    auto* w = openList(tid, dr16);
    EXPECT_EQ(w->advFont->currentIndex(), -1);
    EXPECT_EQ(w->advFsize->currentIndex(), -1);
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Header.FontName, "Arial");
    EXPECT_EQ(jobs[0].Header.FontSize, "26");

    const int twelve = w->advFsize->findText("12");
    // findText() returns -1 when the size is not offered, so the test stops here instead of
    // choosing an invalid entry.
    ASSERT_GE(twelve, 0);
    drive::Choose(w->advFsize, twelve);
    EXPECT_EQ(Reg("CardHeaderFontSize"), "12");
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    EXPECT_EQ(jobs.back().Header.FontSize, "12");
}

TEST_F(ShowListTest, HeaderAndFooterAreSavedToTheTournament) {
    const int tid = tournament(dr16);
    auto* w = openList(tid, dr16);
    w->txtHeader->setText("Card head");
    w->txtFooter->setText("");
    w->cmdSaveH->click();
    KsmQuery q(db);
    q.run("SELECT Header, Footer FROM Tournament WHERE Id=?", {tid});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("Header"), "Card head");
    EXPECT_EQ(q.asString("Footer"), "");  // an empty text is not written
    // Without a stored header the list shows the tournament name "Open", so the text found in this
    // second window can only come from table Tournament.
    auto* again = openList(tid, dr16);
    EXPECT_EQ(again->txtHeader->text(), "Card head");
}

// Adds the input files for the picture tests. file() writes given bytes to a temporary path for
// the file prompt, and png() builds a real image in memory, so the same bytes can also go straight
// into table Pics.
class FooterPictureTest : public ShowListTest {
protected:
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = tempPath(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    QByteArray png() {
        // Width and height differ, so the size checks would also notice swapped dimensions.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer wraps `bytes` and must be open for writing before save(), which writes the
        // encoded image through it.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

TEST_F(FooterPictureTest, ChosenPictureIsStoredPrintedAndLoadedByTheNextList) {
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B");
    auto* w = openList(tid, dr16);
    const QString path = file("logo.png", png());
    prompts().answerFile(path);
    w->cmdPic->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pics"), 1);
    EXPECT_EQ(ScalarSql(db, "SELECT Pictype FROM Pics").toString(), ".png");
    EXPECT_EQ(Reg("FooterGfx"), path);
    EXPECT_EQ(w->stBar->currentMessage(), "Footer picture loaded");
    // The picture has to reach the card job as well as the window, and with its size unchanged.
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Picture.size(), QSize(8, 4));

    // A second choice replaces the one row.
    prompts().answerFile(path);
    w->cmdPic->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pics"), 1);

    // The file is not chosen again here, so this window has to load the picture from table Pics,
    // and its status text says so.
    auto* next = openList(tid, dr16);
    EXPECT_EQ(next->FooterPicture().size(), QSize(8, 4));
    EXPECT_EQ(next->stBar->currentMessage(), "Footer picture loaded from database");
}

TEST_F(FooterPictureTest, TextFileIsRefusedAndTheStoredPictureStays) {
    // Puts the picture into the table directly, past the window's button. FooterGfx is therefore
    // still empty, and the check below can tell that the refused file did not set it.
    StoreFooterPicture(db, png(), ".png");
    const int tid = tournament(dr16);
    auto* w = openList(tid, dr16);
    prompts().answerFile(file("notes.txt", "just some text"));
    w->cmdPic->click();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(ScalarSql(db, "SELECT Pictype FROM Pics").toString(), ".png");
    EXPECT_EQ(Reg("FooterGfx"), "");
    EXPECT_FALSE(w->FooterPicture().isNull());
}

TEST_F(FooterPictureTest, ClearEmptiesPicsAndAFailingDeleteKeepsThePicture) {
    StoreFooterPicture(db, png(), ".png");
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B");
    auto* w = openList(tid, dr16);
    ASSERT_FALSE(w->FooterPicture().isNull());

    // The trigger makes SQLite abort every DELETE on Pics, which stands for a failing database.
    // The window must then report an error and keep its picture, so that it still matches the
    // table.
    ExecSql(db, "CREATE TRIGGER KeepPics BEFORE DELETE ON Pics BEGIN SELECT RAISE(ABORT, 'locked'); END");
    w->cmdClear->click();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pics"), 1);
    EXPECT_FALSE(w->FooterPicture().isNull());

    // With the trigger gone the same window can clear again, which shows that the failed attempt
    // left it usable.
    ExecSql(db, "DROP TRIGGER KeepPics");
    w->cmdClear->click();
    EXPECT_EQ(prompts().lastText(), "Footer picture deleted from database !");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pics"), 0);
    EXPECT_TRUE(w->FooterPicture().isNull());
    EXPECT_EQ(w->stBar->currentMessage(), "No footer picture");
    drive::ClickCell(w->strDView, w->strDView->model()->index(0, W::colPrint));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].Picture.isNull());
    // A fresh window finds nothing to load, so the picture is gone from the database and not
    // merely from the first window.
    EXPECT_TRUE(openList(tid, dr16)->FooterPicture().isNull());
}
