// The painted draw sheet offscreen: box colours and texts on real pixels,
// the presses and hints of the viewport, repaint areas, and that a viewport
// of a 2048 sheet paints only what it shows.
#include "support/TestEnv.h"

#include "data/base/drtUtils_Text.h"
#include "tournament/ByeEntry.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/DrawSheet_LabelPaint.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

// A sheet that records the areas it asks to repaint.
class RecordingSheet : public TDrawSheet {
public:
    // The areas in the order they were asked for. Tests clear the list right before the step they
    // look at.
    std::vector<QRect> areas;

protected:
    void SheetRepaint(const QRect& area) override {
        // Notes the area and then passes it on, so the sheet still repaints as usual.
        areas.push_back(area);
        TDrawSheet::SheetRepaint(area);
    }
};

// Helpers to paint one box on its own and read its pixels, without a window or a scroll position.
// Tests of presses, scrolling and repaints build a whole sheet instead.
class DrawSheetWidgetTest : public KsmTestBase {
protected:
    // The box painted alone onto a white image of its size.
    QImage Render(TDrawLabel& box, const QFont& font = QFont(QStringLiteral("Arial"), 8)) {
        QImage img(box.Width, box.Height, QImage::Format_RGB32);
        // A new QImage has undefined contents, so without the fill the pixel counts would mean
        // nothing.
        img.fill(Qt::white);
        QPainter p(&img);
        // The painter works in sheet coordinates; the shift brings the box's corner to 0,0
        // wherever the box lies.
        p.translate(-box.Left, -box.Top);
        TDrawLabelPainter(font).Paint(p, box);
        return img;
    }
    static QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }
    // Pixels in `r` that differ from `background`.
    static int Ink(const QImage& img, const QRect& r, const QColor& background) {
        // The edges of a QRect are inclusive: one with top 2 and height 13 covers rows 2 to 14.
        // Any difference in colour counts, so the soft edges of smoothed letters are ink as well.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (QColor(img.pixel(x, y)) != background) ++n;
        return n;
    }
    static TDrawLabel& Box(TDrawLabel& b) {
        // Sets the size and leaves the position alone. At a height of 30 the middle line falls on
        // row 15, which the tests' coordinates rely on.
        b.Width = 190;
        b.Height = 30;
        return b;
    }
};

TEST_F(DrawSheetWidgetTest, BackgroundByMatchIdAndSearchMark) {
    TDrawLabel box;
    Box(box);
    // The colours are tried in order of rank: the box's own colour, then the one of a match id
    // over it, then the search mark over both. The mark also stays when the match id goes.
    box.SetColor(QColor(200, 210, 220));
    const QPoint inside(120, 8);  // name area of an empty side
    EXPECT_EQ(At(Render(box), inside.x(), inside.y()), QColor(200, 210, 220));
    box.MatchId = 5;
    EXPECT_EQ(At(Render(box), inside.x(), inside.y()), QColor(255, 240, 189));
    box.SetSearchHit(true);
    EXPECT_EQ(At(Render(box), inside.x(), inside.y()), QColor(102, 255, 0));
    box.MatchId = 0;
    EXPECT_EQ(At(Render(box), inside.x(), inside.y()), QColor(102, 255, 0));
}

TEST_F(DrawSheetWidgetTest, ScoreCellsTakeTheBoxColourAndSetScorewidth) {
    TDrawLabel box;
    Box(box);
    box.SetBoxColor(QColor(Qt::cyan));
    // The width is 0 until the first paint, which measures the font and stores it in the box. Code
    // that needs the score cell's width has to paint first.
    EXPECT_EQ(box.Scorewidth(), 0);
    const QImage img = Render(box);
    const TDrawLabelPainter painter(QFont(QStringLiteral("Arial"), 8));
    EXPECT_EQ(box.Scorewidth(), painter.WWidth() + 4);
    const QRect cell = painter.ScoreCellRect(box, 1);
    EXPECT_EQ(cell.right(), 190 - 3);
    // Two corners are probed because the digits do not reach them, so the colour there is the
    // cell's fill.
    EXPECT_EQ(At(img, cell.left(), cell.bottom()), QColor(Qt::cyan));
    EXPECT_EQ(At(img, cell.right(), cell.top() + 1), QColor(Qt::cyan));
    EXPECT_EQ(At(img, 27, 10), QColor(Qt::black));  // line beside the board column
    EXPECT_EQ(At(img, 100, 15), QColor(Qt::black)); // middle line
}

TEST_F(DrawSheetWidgetTest, ByeIsBoldAndAnEmptySideDrawsNothing) {
    TDrawLabel box;
    Box(box);
    box.SetColor(Qt::white);
    // Names start at 29, right of the line at 27. The upper area covers rows 2 to 14 and the lower
    // one rows 15 to 27.
    const QRect upper(29, 2, 120, 13), lower(29, 15, 120, 13);
    box.PlayerId1 = kByeId;
    box.SetPlayer1(QStringLiteral("bye"));
    const QImage bye = Render(box);
    // The area is cut by its first row, 15, because the middle line runs there and would count as
    // ink.
    EXPECT_EQ(Ink(bye, lower.adjusted(0, 1, 0, 0), Qt::white), 0);  // below the middle line: empty
    // The same word as a name is drawn plain: less ink than the bye. The
    // bye is known by its entry id, not by its text: an entrant whose name
    // reads "bye" is a player like any other.
    box.PlayerId1 = 42;
    box.SetPlayer1(QStringLiteral("Bye"));
    const QImage plainName = Render(box);
    box.SetPlayer1(QStringLiteral("bye"));
    const QImage namedBye = Render(box);
    // The second image is a copy of the first and shares its pixels until one is written to; the
    // fill in the loop separates them.
    QImage bold(box.Width, box.Height, QImage::Format_RGB32), plain(bold);
    // The reference pictures are drawn with the same font straight through QPainter, so no pixel
    // count of a certain machine's font has to be written down here.
    for (auto [img, b] : {std::pair(&bold, true), std::pair(&plain, false)}) {
        img->fill(Qt::white);
        QPainter p(img);
        QFont f(QStringLiteral("Arial"), 8);
        f.setBold(b);
        p.setFont(f);
        p.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("bye"));
    }
    EXPECT_EQ(Ink(bye, upper, Qt::white), Ink(bold, upper, Qt::white));
    // Guards the comparison above it: if bold and plain had the same ink, a match with the bold
    // picture would prove nothing.
    EXPECT_LT(Ink(plain, upper, Qt::white), Ink(bold, upper, Qt::white));
    EXPECT_GT(Ink(plainName, upper, Qt::white), 0);
    EXPECT_EQ(Ink(namedBye, upper, Qt::white), Ink(plain, upper, Qt::white));
}

TEST_F(DrawSheetWidgetTest, LongNamesAreCutWithAnEllipsis) {
    TDrawLabel box;
    Box(box);
    box.SetColor(Qt::white);
    // Sixty wide letters are far more than a box of 190 pixels can hold.
    box.SetPlayer1(QString(60, QLatin1Char('M')));
    const QImage img = Render(box);
    const TDrawLabelPainter painter(QFont(QStringLiteral("Arial"), 8));
    // The name runs up to the score cell on one line; the lower half stays empty.
    const QRect cell = painter.ScoreCellRect(box, 0);
    // A strip of 10 pixels just left of the score cell: ink in it shows that the name uses the
    // room up to the cell and is not cut too early.
    EXPECT_GT(Ink(img, QRect(cell.left() - 12, 3, 10, 11), Qt::white), 0);
    EXPECT_EQ(Ink(img, QRect(29, 16, cell.left() - 30, 11), Qt::white), 0);
}

TEST_F(DrawSheetWidgetTest, BoardColumnColour) {
    TDrawLabel box;
    Box(box);
    // A dash for both board and time stands for a box without either and gets the grey column. A
    // real board alone turns it black, although the time is still a dash.
    box.SetBoard(QStringLiteral("-"));
    box.SetTime(QStringLiteral("-"));
    EXPECT_EQ(At(Render(box), 3, 26), ColorFromTColor(0xCFC6C1));
    // The lowest byte is red and the highest blue, so 0xCFC6C1 becomes red C1, green C6 and blue
    // CF.
    EXPECT_EQ(ColorFromTColor(0xCFC6C1), QColor(0xC1, 0xC6, 0xCF));
    box.SetBoard(QStringLiteral("3"));
    EXPECT_EQ(At(Render(box), 3, 26), QColor(Qt::black));
}

TEST_F(DrawSheetWidgetTest, ViewportOfA2048SheetPaintsOnlyTheBoxesItShows) {
    TDrawSheet sheet;
    sheet.resize(1000, 700);
    sheet.show();
    sheet.Bracket().SetDrawType(dr2048);
    sheet.ScrollToSheetPoint(QPoint(400, 30000));
    const QPoint offset = sheet.ScrollOffset();
    // If the scroll had stopped short, the boxes counted below would belong to another area, so
    // the test ends here.
    ASSERT_EQ(offset, QPoint(400, 30000));
    const QRect shown(offset, sheet.viewport()->size());
    int expected = 0;
    // Counts the boxes by their geometry alone, to compare with what the paint reports.
    // GetHighMatch is the last valid index, hence the <=.
    for (int i = 0; i <= sheet.GetHighMatch(); ++i)
        if (sheet.GetMatchLabel(i).Rect().intersects(shown)) ++expected;
    ASSERT_GT(expected, 0);
    sheet.viewport()->grab();
    EXPECT_EQ(sheet.LastPaintedBoxes(), expected);
    // The bound shows that the work follows the viewport and not the draw's 2047 boxes.
    EXPECT_LT(expected, 40);
    // The scroll range is the bracket's extent.
    EXPECT_EQ(sheet.verticalScrollBar()->maximum(), sheet.Height() - sheet.viewport()->height());
    EXPECT_EQ(sheet.horizontalScrollBar()->maximum(), sheet.Width() - sheet.viewport()->width());
    EXPECT_EQ(sheet.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(DrawSheetWidgetTest, PressesReachTheSheetEvents) {
    TDrawSheet sheet;
    sheet.resize(900, 700);
    sheet.show();
    QStringList seen;
    sheet.OnClickedPlayer = [&](TDrawLabel& b, int id) { seen << QStringLiteral("player %1 %2").arg(b.Index).arg(id); };
    sheet.OnClickedResult = [&](TDrawLabel& b, int legs, int id) {
        seen << QStringLiteral("result %1 %2 %3").arg(b.Index).arg(legs).arg(id);
    };
    sheet.OnClickBoard = [&](TDrawLabel& b) { seen << QStringLiteral("board %1").arg(b.Index); };
    sheet.OnTournamentTitleClick = [&](TDrawCaption& c) { seen << c.Text; };
    sheet.OnDescriptionClick = [&](TDrawCaption& c) { seen << c.Text; };
    sheet.OnClick = [&](TDrawLabel&, int) { seen << QStringLiteral("click"); };
    TDrawLabel& box = sheet.GetMatchLabel(17);
    // Only the upper side gets a player; the lower one keeps id 0 and is pressed later to show
    // that it reports nothing.
    box.PlayerId1 = 8;
    box.SetLegs1(2);
    sheet.viewport()->grab();  // sets the score cell width
    // The sheet is not scrolled, so sheet and viewport coordinates are the same here.
    const QPoint at(box.Left, box.Top);
    QWidget* vp = sheet.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at + QPoint(60, 5));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at + QPoint(box.Width - 3, 5));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at + QPoint(box.Width - 3, box.Height - 4));  // PlayerId2 0
    QTest::mouseClick(vp, Qt::LeftButton, {}, at + QPoint(60, box.Height - 4));
    // 10 pixels from the left edge lies in the board column, which ends at the line at 27.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at + QPoint(10, 5));
    const TDrawCaption& title = sheet.TitleLabel();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(title.Left + 3, title.Top + title.Height / 2));
    const TDrawCaption& desc = sheet.DescriptionLabel();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(desc.Left + 3, desc.Top + desc.Height / 2));
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(600, 3));  // nothing there
    // Eight presses give five entries: both presses on the empty lower side and the one beside the
    // captions report nothing. OnClick is connected too, and its absence from the list shows that
    // none of these presses raises it.
    EXPECT_EQ(seen, (QStringList{"player 17 8", "result 17 2 8", "board 17", "Tournament title",
                                 "Tournament description"}));

    // Hints and cursors of a move.
    QTest::mouseMove(vp, at + QPoint(box.Width - 2, 5));
    EXPECT_EQ(box.Hint, "Click to edit result...");
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    // From the score cell back to the name: the hint is replaced and the hand cursor has to be
    // taken back.
    QTest::mouseMove(vp, at + QPoint(80, 5));
    EXPECT_EQ(box.Hint, "Click for menu...");
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DrawSheetWidgetTest, PressesAreTranslatedByTheScrollOffset) {
    TDrawSheet sheet;
    sheet.resize(600, 400);
    sheet.Bracket().SetDrawType(dr512);
    sheet.show();
    int clicked = -1;
    sheet.OnClickedPlayer = [&](TDrawLabel& b, int) { clicked = b.Index; };
    // The first round of 512 players has boxes 0 to 255, so box 300 is in the second round and
    // well down the sheet.
    TDrawLabel& box = sheet.GetMatchLabel(300);
    // A side with id 0 reports no press, so the box needs a player.
    box.PlayerId1 = 1;
    // Puts the box's corner at 10,20 in the viewport. The press at 70,25 is then 60,5 inside the
    // box, on the upper name.
    sheet.ScrollToSheetPoint(QPoint(box.Left - 10, box.Top - 20));
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, {}, QPoint(10 + 60, 20 + 5));
    EXPECT_EQ(clicked, 300);
}

TEST_F(DrawSheetWidgetTest, WritersRepaintOnlyWhatTheyChange) {
    RecordingSheet sheet;
    sheet.resize(900, 700);
    // One paint beforehand, because it sets the width of the score cell that the repaint area is
    // measured by.
    sheet.viewport()->grab();
    TDrawLabel& box = sheet.GetMatchLabel(3);
    sheet.areas.clear();
    box.SetLegs2(4);
    ASSERT_EQ(sheet.areas.size(), 1u);
    const QRect cell = sheet.areas[0];
    EXPECT_TRUE(box.Rect().contains(cell));
    EXPECT_LT(cell.width(), 30);
    // The second side's legs are in the lower half, so the area has to start at the middle or
    // below it.
    EXPECT_GE(cell.top(), box.Top + box.Height / 2);
    sheet.areas.clear();
    box.SetPlayer1(QStringLiteral("Ann"));
    ASSERT_EQ(sheet.areas.size(), 1u);
    EXPECT_EQ(sheet.areas[0], box.Rect());
    sheet.areas.clear();
    // Setting the same text again changes nothing and asks for no repaint.
    box.SetPlayer1(QStringLiteral("Ann"));
    EXPECT_TRUE(sheet.areas.empty());
}

TEST_F(DrawSheetWidgetTest, LinesAreDrawnUnlessLoading) {
    TDrawSheet sheet;
    sheet.resize(900, 700);
    sheet.Bracket().SetDrawType(dr8);
    sheet.SetLinecolor(QColor(Qt::red));
    TDrawLine line;
    ASSERT_TRUE(sheet.LineOf(0, line));
    // Halfway along the level part of the line, between its start at the box and its corner, clear
    // of the boxes.
    const QPoint probe((line.From.x() + line.Corner.x()) / 2, line.From.y());
    QImage img = sheet.viewport()->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(probe)), QColor(Qt::red));
    // The same pixel shows the sheet's own colour while loading, so the line is left out and not
    // drawn in another colour.
    sheet.Bracket().Loading = true;
    img = sheet.viewport()->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(probe)), sheet.Color());
}

TEST_F(DrawSheetWidgetTest, TopLeftMovesTheSheetToItsParentsCorner) {
    // Declared before the sheet so that the sheet is destroyed first and leaves its parent. The
    // other way round the parent would delete a child that lives on the stack.
    QWidget parent;
    TDrawSheet sheet(&parent);
    sheet.move(30, 40);
    sheet.SetTopLeft(true);
    EXPECT_EQ(sheet.pos(), QPoint(0, 0));
}

// A filled 2048 sheet painted whole, with the picture of its top corner
// written next to the test's files for a look by eye.
TEST_F(DrawSheetWidgetTest, WholeFilled2048SheetPaints) {
    TDrawSheet sheet;
    sheet.resize(1200, 800);
    sheet.show();
    sheet.Bracket().SetDrawType(dr2048);
    sheet.Bracket().RoundFormats.TournamentId = 1;
    sheet.Bracket().RoundFormats.RowCount = 11;
    // Integer division raises the legs every third round: 3 in rounds 1 and 2, 5 from round 3, 7
    // from round 6 and 9 from round 9. The last round also gets sets.
    for (int r = 1; r <= 11; ++r) sheet.Bracket().RoundFormats.SetRow(r, {0, 0, 3 + 2 * (r / 3), r == 11 ? 3 : 0});
    sheet.UpdateRoundCaptions();
    sheet.SetTitle(QStringLiteral("County Open 2048"));
    // Box i of the first round holds players 2i + 1 and 2i + 2, so box 0 has 1 and 2 and box 1023
    // has 2047 and 2048. Where i leaves 3 when divided by 7, a bye takes the second place.
    for (int i = 0; i < 1024; ++i) {
        TDrawLabel& b = sheet.GetMatchLabel(i);
        b.SetPlayer1(QStringLiteral("Player number %1 with a long name").arg(2 * i + 1));
        b.PlayerId1 = 2 * i + 1;
        if (i % 7 == 3) {
            b.SetPlayer2(QStringLiteral("bye"));
            b.PlayerId2 = kByeId;
        } else {
            b.SetPlayer2(QStringLiteral("Player %1").arg(2 * i + 2));
            b.PlayerId2 = 2 * i + 2;
        }
        b.SetLegs1(3);
        // Every fifth box counts as linked to a match. The id is i + 1 because 0 means no match,
        // and box 0 would otherwise have none.
        b.MatchId = i % 5 == 0 ? i + 1 : 0;
        b.SetBoard(QString::number(i % 32 + 1));
        b.SetTime(QStringLiteral("12:30"));
    }
    // Box 5 also has a match id, so the picture shows the search mark over the match colour.
    sheet.GetMatchLabel(5).SetSearchHit(true);
    sheet.GetMatchLabel(6).SetBoard(QStringLiteral("-"));
    sheet.GetMatchLabel(6).SetTime(QStringLiteral("-"));
    // The 512 boxes of the second round follow from index 1024; every third one is filled, so
    // empty and filled boxes stand side by side.
    for (int i = 1024; i < 1536; i += 3) {
        sheet.GetMatchLabel(i).SetPlayer1(QStringLiteral("Winner %1").arg(i));
        sheet.GetMatchLabel(i).SetLegs2(1);
    }
    QImage tile(1920, 1080, QImage::Format_RGB32);
    int painted = 0;
    // The sheet is painted tile by tile into one image that is used again, which keeps the memory
    // small. The painter inside the loop ends with each tile, before the next one opens on the
    // same image.
    for (int y = 0; y < sheet.Height(); y += tile.height())
        for (int x = 0; x < sheet.Width(); x += tile.width()) {
            QPainter p(&tile);
            p.translate(-x, -y);
            sheet.PaintSheet(p, QRect(x, y, tile.width(), tile.height()));
            painted += sheet.LastPaintedBoxes();
        }
    // A box that crosses the edge of a tile is counted in both, so the sum may be above 2047 but
    // not below it.
    EXPECT_GE(painted, 2047);
    const QString out = qEnvironmentVariable("KSM_DRAWSHEET_PNG");
    if (!out.isEmpty()) sheet.viewport()->grab().save(out);
}

} // namespace
