// The display label: gradients, line, border, markers and suffix checked on
// rendered pixels; font fitting, number captions and OnChange.

#include "ControlsTestUtil.h"
#include "controls/THLabel.h"
#include "controls/cmpKsmLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>

namespace {

QImage Render(TKsmLabel& l) {
    QImage img(l.size(), QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    l.render(&img);
    return img;
}

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Pixels of exactly `c` inside `r`.
int Count(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

class KsmLabelTest : public KsmTestBase {
protected:
    // A plain label with no caption, black to `to` left to right.
    void SetUp() override {
        KsmTestBase::SetUp();
        l.resize(64, 20);
        l.SetColor(QColor(0, 0, 0));
        l.SetColorTo(QColor(255, 255, 255));
    }
    TKsmLabel l;
};

} // namespace

TEST_F(KsmLabelTest, GradientBandsRoundHalvesToEven) {
    // 64 pixels wide: 32 bands of 2 pixels; band i covers pixel 2i + 1.
    struct Case {
        int to;
        int band;
        int expected;
    } cases[] = {{255, 0, 0}, {255, 31, 247}, {16, 1, 0}, {16, 5, 2}, {16, 3, 2}, {16, 31, 16}};
    for (const Case& c : cases) {
        l.SetColorTo(QColor(c.to, c.to, c.to));
        const QImage img = Render(l);
        EXPECT_EQ(At(img, 2 * c.band + 1, 10).red(), c.expected) << "to " << c.to << " band " << c.band;
        EXPECT_EQ(At(img, 2 * c.band + 1, 10).blue(), c.expected);
    }
}

TEST_F(KsmLabelTest, GradientTypesAndDirection) {
    // Wider than 128: a quarter of the width in bands (50 of 4 pixels).
    const QList<TKsmGradientBand> wide = KsmGradientBands(Qt::black, Qt::white, 200);
    ASSERT_EQ(wide.size(), 50);
    EXPECT_EQ(wide[1].start, 4);
    EXPECT_EQ(wide[1].length, 5);
    EXPECT_EQ(wide.last().start + wide.last().length, 200);  // cut at the far edge

    QImage img = Render(l);
    EXPECT_EQ(At(img, 1, 10), QColor(0, 0, 0));
    EXPECT_EQ(At(img, 63, 10), QColor(247, 247, 247));

    l.SetGradientDirection(TKsmLabel::gdRightToLeft);
    img = Render(l);
    EXPECT_EQ(At(img, 1, 10), QColor(255, 255, 255));
    EXPECT_EQ(At(img, 63, 10), QColor(8, 8, 8));

    l.SetGradientDirection(TKsmLabel::gdLeftToRight);
    l.SetGradientType(TKsmLabel::gtFullVertical);
    l.resize(20, 64);
    img = Render(l);
    EXPECT_EQ(At(img, 10, 1), QColor(0, 0, 0));
    EXPECT_EQ(At(img, 10, 63), QColor(247, 247, 247));
    EXPECT_EQ(At(img, 1, 63), At(img, 18, 63));  // rows are even

    // No second colour: the label is plain.
    l.SetColorTo(QColor());
    img = Render(l);
    EXPECT_EQ(Count(img, img.rect(), QColor(0, 0, 0)), 20 * 64);
}

TEST_F(KsmLabelTest, LineGradientKeepsTheTextClearWhenAsked) {
    l.resize(120, 30);
    l.SetColor(QColor(0, 0, 255));
    l.SetColorTo(QColor(255, 0, 0));
    l.SetGradientType(TKsmLabel::gtBottomLine);
    l.SetLineWidth(3);
    l.SetAlignment(Qt::AlignHCenter);
    l.SetFontColor(QColor(0, 0, 255));  // the text does not show: only the line counts
    l.SetCaption(QStringLiteral("MM"));
    QImage img = Render(l);
    // The band along the bottom, the rest plain.
    EXPECT_EQ(At(img, 60, 10), QColor(0, 0, 255));
    EXPECT_EQ(At(img, 1, 28), QColor(0, 0, 255));    // the gradient's first colour
    EXPECT_EQ(At(img, 1, 26), QColor(0, 0, 255));    // above the band
    EXPECT_NE(At(img, 60, 28), QColor(0, 0, 255));   // blended in the middle
    EXPECT_GT(At(img, 118, 28).red(), 200);

    l.SetTransparentText(true);
    img = Render(l);
    EXPECT_EQ(At(img, 60, 28), QColor(0, 0, 255));   // under the text: clear
    EXPECT_TRUE(At(img, 118, 28).red() > 200);       // beside it: the line

    l.SetGradientType(TKsmLabel::gtTopLine);
    l.SetTransparentText(false);
    img = Render(l);
    EXPECT_TRUE(At(img, 118, 1).red() > 200);
    EXPECT_EQ(At(img, 118, 28), QColor(0, 0, 255));

    // Upright: the line runs down the right side, second colour at the top.
    l.SetOrientation(TKsmLabel::goVertical);
    l.SetGradientType(TKsmLabel::gtBottomLine);
    l.SetCaption(QString());
    img = Render(l);
    EXPECT_TRUE(At(img, 118, 1).red() > 200);
    EXPECT_LT(At(img, 118, 29).red(), 60);
    EXPECT_EQ(At(img, 60, 1), QColor(0, 0, 255));
}

TEST_F(KsmLabelTest, BorderWidthIsHeldWithinOneToTen) {
    for (auto [set, stored] : {std::pair{0, 1}, {20, 10}, {4, 4}, {-3, 1}}) {
        l.SetBorderwidth(set);
        EXPECT_EQ(l.Borderwidth(), stored) << set;
    }
    l.SetColorTo(QColor());
    l.SetBordercolour(QColor(0, 255, 0));
    QImage img = Render(l);
    EXPECT_EQ(Count(img, img.rect(), QColor(0, 255, 0)), 0);
    l.SetBorder(true);
    l.SetBorderwidth(1);
    img = Render(l);
    for (QPoint p : {QPoint(0, 0), QPoint(63, 10), QPoint(30, 19), QPoint(0, 10)})
        EXPECT_EQ(At(img, p.x(), p.y()), QColor(0, 255, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(At(img, 1, 10), QColor(0, 0, 0));
    l.SetBorderwidth(6);
    img = Render(l);
    EXPECT_EQ(At(img, 2, 10), QColor(0, 255, 0));
    EXPECT_EQ(At(img, 5, 10), QColor(0, 0, 0));
}

TEST_F(KsmLabelTest, MarkersOnEitherSide) {
    l.resize(100, 44);
    l.SetColorTo(QColor());
    l.SetArrowColor(QColor(0, 255, 0));
    const QColor green(0, 255, 0);
    QImage img = Render(l);
    EXPECT_EQ(Count(img, img.rect(), green), 0);

    // Arrow pointing right at the left: h = 20, corners (2,2) (22,22) (2,42).
    l.SetArrow(true);
    l.SetArrowdirection(TKsmLabel::adRight);
    img = Render(l);
    EXPECT_EQ(At(img, 6, 22), green);
    EXPECT_NE(At(img, 20, 6), green);
    EXPECT_EQ(At(img, 2, 22), QColor(0, 0, 0));  // the black outline
    // On the right it starts 23 pixels from the right edge.
    l.SetArrowside(TKsmLabel::apRight);
    img = Render(l);
    EXPECT_EQ(At(img, 77 + 4, 22), green);
    EXPECT_EQ(Count(img, QRect(0, 0, 50, 44), green), 0);
    // Pointing up: the apex at the top middle.
    l.SetArrowdirection(TKsmLabel::adUp);
    img = Render(l);
    EXPECT_EQ(At(img, 77 + 20, 18), green);
    EXPECT_NE(At(img, 77 + 20, 30), green);

    // Bullet: diameter height / divisor, 2 pixels from the top and the side.
    l.SetArrowtype(TKsmLabel::atBullet);
    l.SetBulletDivisor(2);
    l.SetArrowside(TKsmLabel::apLeft);
    img = Render(l);
    EXPECT_EQ(At(img, 2 + 11, 2 + 11), green);
    EXPECT_NE(At(img, 2 + 11, 30), green);
    l.SetArrowside(TKsmLabel::apRight);
    img = Render(l);
    EXPECT_EQ(At(img, 100 - 2 - 11, 2 + 11), green);
    EXPECT_NE(At(img, 13, 13), green);
    // A divisor of 0 draws no bullet (and divides nothing).
    l.SetBulletDivisor(0);
    img = Render(l);
    EXPECT_EQ(Count(img, img.rect(), green), 0);
}

TEST_F(KsmLabelTest, SuffixInRedAtTheTopRight) {
    l.resize(120, 40);
    l.SetColorTo(QColor());
    l.SetSuffixText(QStringLiteral("WW"));
    l.SetSuffixFontSize(12);
    const auto red = [&](const QRect& r) {
        const QImage img = Render(l);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 60 && c.blue() < 60;
            }
        return n;
    };
    EXPECT_EQ(red(QRect(0, 0, 120, 40)), 0);
    l.SetShowSuffix(true);
    EXPECT_GT(red(QRect(70, 0, 50, 22)), 10);
    EXPECT_EQ(red(QRect(0, 0, 60, 40)), 0);
    EXPECT_EQ(red(QRect(0, 0, 120, 2)), 0);  // 2 pixels from the top
}

TEST_F(KsmLabelTest, TextFollowsAlignmentAndOrientation) {
    l.resize(200, 60);
    l.SetColorTo(QColor());
    l.SetFontColor(QColor(255, 255, 255));
    QFont f = l.font();
    f.setPixelSize(20);
    l.setFont(f);
    l.SetCaption(QStringLiteral("HHH"));
    const QColor white(255, 255, 255);
    QImage img = Render(l);
    EXPECT_GT(Count(img, QRect(0, 0, 60, 30), white), 0);
    EXPECT_EQ(Count(img, QRect(140, 0, 60, 60), white), 0);
    l.SetAlignment(Qt::AlignRight);
    l.SetVAlignment(TKsmLabel::vaBottom);
    img = Render(l);
    EXPECT_EQ(Count(img, QRect(0, 0, 100, 60), white), 0);
    EXPECT_GT(Count(img, QRect(140, 30, 60, 30), white), 0);
    // Written upwards, left aligned: at the bottom of a tall label.
    l.resize(60, 200);
    l.SetOrientation(TKsmLabel::goVertical);
    l.SetAlignment(Qt::AlignLeft);
    img = Render(l);
    EXPECT_GT(Count(img, QRect(0, 120, 60, 80), white), 0);
    EXPECT_EQ(Count(img, QRect(0, 0, 60, 100), white), 0);
}

TEST_F(KsmLabelTest, FontShrinksAtMostEightStepsOfFivePercent) {
    l.resize(50, 40);
    QFont f = l.font();
    f.setPixelSize(100);
    l.setFont(f);
    l.SetCaption(QStringLiteral("A caption far too wide for any label of fifty pixels"));
    l.FitFontToWidth(false);
    // 100 95 90 85 80 76 72 68 64: eight truncated steps, then it stops.
    EXPECT_EQ(l.font().pixelSize(), 64);
}

TEST_F(KsmLabelTest, FittingKeepsSixteenPixelsForTheArrow) {
    QFont f = l.font();
    f.setPixelSize(30);
    l.setFont(f);
    l.SetCaption(QStringLiteral("180"));
    const int tw = l.CaptionWidth();
    l.resize(tw + 10, 40);  // fits with room to spare, but not with the arrow
    l.FitFontToWidth(false);
    EXPECT_EQ(l.font().pixelSize(), 30);
    l.SetArrow(true);
    l.FitFontToWidth(false);
    EXPECT_LT(l.font().pixelSize(), 30);
    EXPECT_LE(l.CaptionWidth() + 16, l.width());
}

TEST_F(KsmLabelTest, GrowingStopsAtTheLastSizeThatFits) {
    QFont f = l.font();
    f.setPixelSize(40);
    l.setFont(f);
    l.SetCaption(QStringLiteral("501"));
    l.resize(l.CaptionWidth() * 13 / 10 + 6, 80);
    l.FitFontToWidth(true);
    const int grown = l.font().pixelSize();
    EXPECT_GT(grown, 40);
    EXPECT_LT(l.CaptionWidth() + 5, l.width());
    // One step more would not fit.
    QFont bigger = l.font();
    bigger.setPixelSize(static_cast<int>(grown * 1.05));
    EXPECT_GE(QFontMetrics(bigger).horizontalAdvance(l.Caption()) + 5, l.width());

    // AutoFit only with Autosizefont and a caption; FitIfNeeded only when too wide.
    l.setFont(f);
    l.AutoFit(true);
    EXPECT_EQ(l.font().pixelSize(), 40);
    l.SetAutosizefont(true);
    l.AutoFit(true);
    EXPECT_EQ(l.font().pixelSize(), grown);
    l.setFont(f);
    l.FitIfNeeded();
    EXPECT_EQ(l.font().pixelSize(), 40);
    l.resize(l.CaptionWidth() + 1, 80);  // within the 2 pixels, yet not too narrow to grow back
    l.FitIfNeeded();
    EXPECT_EQ(l.font().pixelSize(), 40);
    l.resize(l.CaptionWidth() - 5, 80);
    l.FitIfNeeded();
    EXPECT_LT(l.font().pixelSize(), 40);
    f.setPixelSize(1);
    l.setFont(f);
    l.resize(1, 10);
    l.FitFontToWidth(false);
    EXPECT_EQ(l.font().pixelSize(), 1);  // never below 1
}

// A figure on a board reads as every list and print of the program shows
// it: the user's decimal mark, two decimals, no group separators.
TEST_F(KsmLabelTest, NumbersShowTheUsersDecimalMark) {
    struct Case {
        QLocale::Language language;
        QString small, large;
    };
    for (const Case& c : {Case{QLocale::German, "103,46", "1234,50"}, Case{QLocale::English, "103.46", "1234.50"}}) {
        LocaleScope scope(c.language);
        l.SetFloat(103.456);
        EXPECT_EQ(l.Caption(), c.small);
        l.SetFloat(1234.5);
        EXPECT_EQ(l.Caption(), c.large);
        l.SetInt(-7);
        EXPECT_EQ(l.Caption(), QStringLiteral("-7"));
    }
}

TEST_F(KsmLabelTest, OnChangeFollowsTheCaptionButNotWhileLoading) {
    QSignalSpy changes(&l, &TKsmLabel::OnChange);
    l.SetLoading(true);
    l.SetCaption(QStringLiteral("Ann"));
    l.SetInt(5);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(l.Caption(), QStringLiteral("5"));
    l.SetLoading(false);
    l.SetCaption(QStringLiteral("Bob"));
    l.SetCaption(QStringLiteral("Bob"));
    EXPECT_EQ(changes.count(), 1);
}

// A header strip (a team's name above its player in the scoring window and
// the viewer) wider than its label is drawn smaller until it fits, never
// cut; a short one keeps its font.
TEST(HLabelHeader, ALongHeaderIsDrawnSmallerUntilItFits) {
    THLabel l;
    l.resize(180, 80);
    l.SetHeaderHeight(20);
    QFont f = l.font();
    f.setPixelSize(16);
    f.setBold(true);
    l.SetHeaderFont(f);
    const QString team = QStringLiteral("Darts & Dragons Société Sportive de Montréal");
    l.SetHeader(team);
    const QFont shown = l.HeaderPaintFont();
    EXPECT_LE(QFontMetrics(shown).horizontalAdvance(team), l.width() - 4);
    EXPECT_LT(shown.pixelSize(), 16);
    EXPECT_TRUE(shown.bold());
    l.SetHeader(QStringLiteral("Hawks"));
    EXPECT_EQ(l.HeaderPaintFont().pixelSize(), 16);
}

// A header font taller than its strip (a team's player named above the
// banner) is drawn smaller until its line fits the strip's height, so no
// descender or parenthesis is cut at the strip's edge.
TEST(HLabelHeader, AHeaderTallerThanItsStripIsDrawnSmallerUntilItsLineFits) {
    THLabel l;
    l.resize(400, 80);
    l.SetHeaderHeight(20);
    QFont f = l.font();
    f.setPointSize(14);
    f.setBold(true);
    l.SetHeaderFont(f);
    l.SetHeader(QStringLiteral("(1) François-Xavier Quigley"));
    ASSERT_GT(QFontMetrics(f).height(), 20);
    EXPECT_LE(QFontMetrics(l.HeaderPaintFont()).height(), 20);
    EXPECT_TRUE(l.HeaderPaintFont().bold());
    l.SetHeaderHeight(40);
    EXPECT_EQ(l.HeaderPaintFont().pointSizeF(), 14.0);
}

namespace {

// The columns a label's caption inks: every pixel not of the label's ground.
QRect InkOf(const QImage& img, const QColor& ground) {
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != ground) ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage RenderWidget(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    w.render(&img);
    return img;
}

} // namespace

// A player's name too long for its label (the viewer's banners fit it only
// a few steps smaller) is drawn from its start and cut once at its end with
// "…", inside its text room: a centred line too wide lost both its ends.
// A name that fits is drawn whole, and one that may wrap stays whole.
TEST(HLabelCaption, ALongCaptionIsCutOnceAtItsEndInsideItsRoom) {
    const QString name = QStringLiteral("ZOË-HÉLÈNE FAIRWEATHER & BRONTË-SMYTHE");
    struct Case {
        const char* what;
        int width;
        bool fits;  // CaptionFits
        bool whole;
    } cases[] = {
        {"too long", 240, false, false},
        {"room enough", 900, false, true},
        {"wrapped onto two lines", 240, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THLabel l;
        l.resize(c.width, 80);
        QFont f = l.font();
        f.setPixelSize(24);
        f.setBold(true);
        l.setFont(f);
        l.SetCaptionFits(c.fits);
        l.SetCaption(name);
        const QString shown = l.CaptionPaintText();
        if (c.whole) {
            EXPECT_EQ(shown, name);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(shown.count(QChar(0x2026)), 1);
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(QFontMetrics(l.CaptionPaintFont()).horizontalAdvance(shown), l.CaptionTextRect().width());
        const QRect ink = InkOf(RenderWidget(l), l.Color());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), l.CaptionTextRect().left());
        EXPECT_LE(ink.right(), l.CaptionTextRect().right());
    }
}

// The floating board's names keep clear of the marker at their right end:
// a name too long for the room between its indent and the right margin is
// cut once at its end before the margin; its "&" shows when marking no key.
TEST_F(KsmLabelTest, AnEndEllipsisKeepsClearOfTheRightMargin) {
    TKsmLabel name;
    name.resize(300, 60);
    name.SetColorTo(QColor());
    name.SetColor(Qt::white);
    name.SetFontColor(Qt::black);
    QFont f = name.font();
    f.setPixelSize(30);
    name.setFont(f);
    name.SetAlignment(Qt::AlignLeft);
    name.SetVAlignment(TKsmLabel::vaCenter);
    name.SetIndent(4);
    name.SetShowAccelChar(false);
    name.SetEllipsType(TKsmLabel::etEndEllips);
    name.SetRightMargin(25);
    const QString caption = QStringLiteral("FAIRWEATHER & BRONTË-SMYTHE OF ÅLESUND");
    name.SetCaption(caption);
    const QString shown = name.ShownCaption();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("FAIRWEATHER"))) << shown.toStdString();
    const QRect ink = InkOf(RenderWidget(name), Qt::white);
    EXPECT_GE(ink.left(), 4);
    EXPECT_LE(ink.right(), name.width() - 1 - 25);
    name.SetCaption(QStringLiteral("AL & BO"));
    EXPECT_EQ(name.ShownCaption(), QStringLiteral("AL & BO"));
}
