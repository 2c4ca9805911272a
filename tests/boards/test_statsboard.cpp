// The end-of-match board: layout, filling from a record, the scroll speed,
// name fitting and closing.

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/drtDbTables.h"
#include "data/stats/drtCheckouts.h"
#include "match/ui/drtStatistics.h"
#include "support/KsmDialogScript.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

namespace {

// A match record with the captions as the board receives them, already formatted as text. The
// county fields are not set here, so the games total stays hidden unless a test switches it on.
// The record is returned by value, and tests overwrite single fields of their own copy.
TMatchEndBoard Fixture() {
    TMatchEndBoard b;
    b.blPlayers = QStringLiteral("JOHN SMITH * ANN LEE");
    b.labLegs = QStringLiteral("2-1");
    b.labLegsHeader = QStringLiteral("SETS");
    b.blAve1 = QStringLiteral("25.33");
    b.blAve2 = QStringLiteral("20.10");
    b.txtTon1 = QStringLiteral("4");
    b.txtTon2 = QStringLiteral("2");
    b.txtTonPl1 = QStringLiteral("3");
    b.txtTonpl2 = QStringLiteral("1");
    b.txtMax1 = QStringLiteral("1");
    b.txtMax2 = QStringLiteral("0");
    b.labLW1 = QStringLiteral("1");
    b.labLw2 = QStringLiteral("0");
    b.vrScroll = QStringLiteral(" @ 1st leg John Smith (ENG) 15 darts - outshot 40 ");
    return b;
}

// Adds no shared form: each test creates its own TfrmStats, because the form takes its scroll
// speed at construction and a test has to store the setting before that.
class StatsBoardTest : public KsmTestBase {};

// Why a label does not show its caption whole as it paints it; empty when it does.
QString CaptionCut(const THLabel& l) {
    const QRect room = l.CaptionTextRect();
    // Measured with the same font and flags the label paints with, so a shrunken font and the
    // label's wrapping and alignment are part of the result.
    const QRect need = QFontMetrics(l.CaptionPaintFont()).boundingRect(room, l.CaptionFlags(), l.Caption());
    // Compares position as well as size: a text that is small enough but lies partly outside the
    // caption area also counts as cut.
    if (room.contains(need)) return {};
    return QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
        .arg(l.objectName(), l.Caption())
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

} // namespace

// The boards of pairs, Super League and team matches name both sides by
// their teams: long ones show whole, smaller, on any screen.
TEST_F(StatsBoardTest, LongTeamNamesShowWhole) {
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        TfrmStats f;
        f.resize(screen);
        TMatchEndBoard b = Fixture();
        b.blPlayers = QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club * The Old Königsberg Arms & Ye Olde Pewter");
        // FormResize is not called here, so the captions have to fit after Fill alone.
        f.Fill(b);
        // The names label turns its caption into capitals, and the capitals are what has to fit,
        // so the expected text is raised as well.
        EXPECT_EQ(f.blPlayers->Caption().toStdString(), b.blPlayers.toUpper().toStdString());
        // The neighbours are checked along with the names, so that room for a long name is not won
        // by cutting the result or the number columns.
        for (const THLabel* l : {f.blPlayers, f.blAve1, f.blAve2, f.labLegs, f.txtTon1, f.txtMax2})
            EXPECT_TRUE(CaptionCut(*l).isEmpty()) << CaptionCut(*l).toStdString();
    }
}

TEST_F(StatsBoardTest, LayoutOfA1024By768Board) {
    TfrmStats f;
    f.resize(1024, 768);
    // The form is never shown, and Qt holds back the resize event of a hidden widget. The direct
    // call lays the board out for the new size.
    f.FormResize();
    // 35 + 954 + 35 = 1024, so the strip has equal margins. It ends at 60 + 44 = 104, which is
    // where the vertical sum for the result label starts.
    EXPECT_EQ(f.blPlayers->BodyGeometry(), QRect(35, 60, 954, 44));
    const QRect legs = f.labLegs->BodyGeometry();
    EXPECT_EQ(legs.size(), QSize(204, 69));
    EXPECT_EQ(legs.left(), (1024 - 204) / 2);
    // BodyGeometry leaves out the header, so the header's height and its spacing are added between
    // the name strip and the body.
    EXPECT_EQ(legs.top(), 60 + 44 + f.labLegs->HeaderHeight() + f.labLegs->LabelSpacing() + 5);
    EXPECT_EQ(f.txtCountylegs->BodyGeometry(), legs.translated(0, 69 + 2));
    // Averages 125 x 48 beside the result, the number columns outwards.
    const QRect a1 = f.blAve1->BodyGeometry();
    const QRect a2 = f.blAve2->BodyGeometry();
    EXPECT_EQ(a1, QRect(legs.left() - 5 - 125, legs.top(), 125, 48));
    // QRect::right() is left + width - 1, the last pixel inside. The + 1 steps onto the first
    // pixel outside before the gap of 5 is added: 410 + 204 + 5 = 619.
    EXPECT_EQ(a2, QRect(legs.right() + 1 + 5, legs.top(), 125, 48));
    EXPECT_EQ(f.txtTon1->BodyGeometry(), QRect(a1.left() - 2 - 69, a1.top(), 69, 48));
    EXPECT_EQ(f.txtTon2->BodyGeometry(), QRect(a2.right() + 1 + 2, a2.top(), 69, 48));
    EXPECT_EQ(f.txtMax2->BodyGeometry().width(), 58);
    EXPECT_EQ(f.labLw2->BodyGeometry().size(), QSize(48, 48));
    // Checked from the neighbour instead of a fixed position: the right edge of one column plus a
    // gap of 2 has to meet the left edge of the next.
    EXPECT_EQ(f.labLW1->BodyGeometry().right() + 1 + 2, f.txtMax1->BodyGeometry().left());
    // The marquee across the middle, the close picture 35 pixels inside the corner.
    EXPECT_EQ(f.vrScroll->x(), 40);
    EXPECT_EQ(f.vrScroll->width(), 1024 - 80);
    // Compares the centre line, 384, so the check holds for whatever height the marquee has.
    EXPECT_EQ(f.vrScroll->y() + f.vrScroll->height() / 2, 768 / 2);
    // The corner is the last pixel inside the picture, hence the extra - 1: (988, 732) leaves 35
    // free pixels to the right and below.
    EXPECT_EQ(f.imgClose->geometry().bottomRight(), QPoint(1024 - 35 - 1, 768 - 35 - 1));
    EXPECT_EQ(f.imgLogo->geometry().bottom(), 768 - 40 - 1);
    // The bottom row lies 5 above the logo's first row, which leaves 4 empty rows between them.
    EXPECT_EQ(f.labUrl->geometry().bottom(), f.imgLogo->y() - 4 - 1);
    EXPECT_EQ(f.labCp->pos().x(), 40);
    // The frame: corners in the corners, the sides between them.
    EXPECT_EQ(f.iBottomRight->geometry().bottomRight(), QPoint(1023, 767));
    EXPECT_EQ(f.iLeft->geometry().top(), f.iLeftUpper->height());
    // The last row of the side plus one is the first row of the corner, so the frame has neither a
    // gap nor an overlap there.
    EXPECT_EQ(f.iLeft->geometry().bottom() + 1, f.iBottomLeft->y());
    EXPECT_EQ(f.iTop->geometry().right() + 1, f.iRightUpper->x());
    // Qt returns a null pixmap, without an error, when a picture cannot be loaded, so only this
    // check would notice a missing resource.
    EXPECT_FALSE(f.imgLogo->pixmap().isNull());
    EXPECT_FALSE(f.imgClose->pixmap().isNull());
}

TEST_F(StatsBoardTest, FilledFromTheRecord) {
    TfrmStats f;
    // isVisible() would be false for every child of a form that is not on screen. isVisibleTo(&f)
    // tells whether the label would appear once the form is shown.
    EXPECT_FALSE(f.labLW1->isVisibleTo(&f));
    EXPECT_FALSE(f.txtCountylegs->isVisibleTo(&f));
    f.Fill(Fixture());
    const struct {
        THLabel* label;
        const char* caption;
    } labels[] = {{f.blPlayers, "JOHN SMITH * ANN LEE"}, {f.labLegs, "2-1"}, {f.blAve1, "25.33"},
                  {f.blAve2, "20.10"}, {f.txtTon1, "4"}, {f.txtTon2, "2"}, {f.txtTonPl1, "3"},
                  {f.txtTonpl2, "1"}, {f.txtMax1, "1"}, {f.txtMax2, "0"}, {f.labLW1, "1"}, {f.labLw2, "0"}};
    for (const auto& l : labels) EXPECT_EQ(l.label->Caption(), QString::fromLatin1(l.caption)) << l.caption;
    EXPECT_EQ(f.labLegs->Header(), QStringLiteral("SETS"));
    EXPECT_TRUE(f.labLW1->isVisibleTo(&f));
    EXPECT_FALSE(f.txtCountylegs->isVisibleTo(&f));
    // The leading and trailing blanks of the scroll text are part of the comparison and have to
    // survive Fill.
    EXPECT_EQ(f.vrScroll->Caption(), Fixture().vrScroll);
    EXPECT_TRUE(f.vrScroll->Active());
    EXPECT_EQ(f.vrScroll->PixelStep(), 2);
    EXPECT_EQ(f.vrScroll->ScrollDirection(), sdRightToLeft);

    // A county match: the games total without its header.
    TMatchEndBoard county = Fixture();
    county.txtCountylegs = QStringLiteral("7-5");
    // The total and its header have separate flags; this record sets them differently to show that
    // each is obeyed on its own.
    county.txtCountylegsVisible = true;
    county.txtCountylegsHeaderVisible = false;
    county.labLegsHeader = QStringLiteral("RESULT");
    // A new form, so that nothing left over from the first Fill can satisfy the checks.
    TfrmStats c;
    c.Fill(county);
    EXPECT_TRUE(c.txtCountylegs->isVisibleTo(&c));
    EXPECT_EQ(c.txtCountylegs->Caption(), QStringLiteral("7-5"));
    // A hidden header must give up its space too, not just its text.
    EXPECT_EQ(c.txtCountylegs->HeaderExtent(), 0);
    EXPECT_EQ(c.labLegs->Header(), QStringLiteral("RESULT"));
}

TEST_F(StatsBoardTest, ScrollSpeedFromTheSettings) {
    const struct {
        int stored;  // -1: missing
        int interval;
    } cases[] = {{-1, 20}, {0, 20}, {-7, 20}, {35, 35}};
    // The order matters: a stored value stays for the following rounds, so the case with no value
    // has to run first. Zero and -7 fall back to 20 just like the missing value, while 35 is used
    // as stored.
    for (const auto& c : cases) {
        if (c.stored != -1) WriteRegInt(QStringLiteral("Layout"), QStringLiteral("Tspeed"), c.stored);
        TfrmStats f;
        EXPECT_EQ(f.vrScroll->Interval(), c.interval) << c.stored;
        // The timer runs from construction on, before any record has been filled in.
        EXPECT_TRUE(f.vrScroll->Timer()->Ticking());
    }
}

TEST_F(StatsBoardTest, LongNamesAndAveragesShrinkToFit) {
    TfrmStats f;
    f.resize(1024, 768);
    f.FormResize();
    const int base = f.blPlayers->font().pixelSize();
    // Set directly on the label and not through Fill, so the shrinking has to come from the
    // caption change itself.
    f.blPlayers->SetCaption(QStringLiteral("Bartholomew Maximilian Featherstonehaugh-Worthington * "
                                           "Alexandra Konstantinopoulou"));
    EXPECT_EQ(f.blPlayers->Caption(), f.blPlayers->Caption().toUpper());
    EXPECT_LT(f.blPlayers->font().pixelSize(), base);
    int smallest = base;  // six truncated steps of 5 % at most
    // Truncating after each step falls lower than one multiplication would: 50 gives 47, 44, 41,
    // 38, 36, 34, whereas 50 x 0.95^6 is about 36.7.
    for (int i = 0; i < 6; ++i) smallest = static_cast<int>(smallest * 0.95);
    EXPECT_GE(f.blPlayers->font().pixelSize(), smallest);

    // A wide average shrinks both averages alike.
    f.blAve2->SetCaption(QStringLiteral("1103.00"));
    // The left average has had no caption of its own in this test, so its size can only have
    // followed the right one.
    const int left = f.blAve1->font().pixelSize();
    EXPECT_EQ(left, f.blAve2->font().pixelSize());
    const QFontMetrics fm(f.blAve2->font());
    EXPECT_TRUE(fm.horizontalAdvance(QStringLiteral("1103.00")) + 10 <= f.blAve2->width() ||
                fm.horizontalAdvance(QStringLiteral("1103.00")) + 5 < f.blAve2->width());
}

TEST_F(StatsBoardTest, ClosesWithOkOnADoubleClickOrTheClosePicture) {
    // Round 0 double-clicks the form itself at a free point, round 1 clicks the close picture
    // once.
    for (int way = 0; way < 2; ++way) {
        TfrmStats f;
        f.show();
        // Handles the pending show and layout events first, so the close picture is in its final
        // place when it is clicked.
        QApplication::processEvents();
        if (way == 0)
            QTest::mouseDClick(&f, Qt::LeftButton, {}, QPoint(200, 300));
        else
            QTest::mouseClick(f.imgClose, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << way;
        EXPECT_EQ(f.result(), QDialog::Accepted) << way;
        // Closing has to stop the marquee as well, or its timer would go on ticking for a hidden
        // board.
        EXPECT_FALSE(f.vrScroll->Timer()->Ticking());
    }
}

TEST_F(StatsBoardTest, TheRegisteredBoardIsShownModallyAndReturns) {
    const QSqlDatabase db = openSharedDatabase();
    // The board's data is collected through the database, so the tables are created even though
    // the source describes no match.
    CreateAllCompetitionTables(db);
    RegisterStatsBoard();
    QString shown;
    // The answer has to be queued beforehand, because ShowMatchEndStats does not return until the
    // board is closed. The caption is copied out while the board still exists.
    prompts().answerDialog(AnswerDialog<TfrmStats>([&](TfrmStats& board) {
        shown = board.blPlayers->Caption();
        board.reject();  // Escape: still OK for the caller
    }));
    EXPECT_TRUE(ShowMatchEndStats(TMatchEndSource()));
    // Takes the registration back so that later tests do not open this board. The check above is
    // an EXPECT, which does not leave the test on failure, so this line is still reached.
    SetMatchEndBoardShow({});
    // With no names on either side only the separator and its blanks remain.
    EXPECT_EQ(shown, QStringLiteral(" * "));
}
