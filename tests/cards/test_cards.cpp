// Assignment cards on a recording A4 printer at 600 dpi with 150 dots
// unprintable on every side (A5 for the scale test).

#include "data/base/drtUtils_Program.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "support/KsmPrintedTexts.h"
#include "support/TestEnv.h"

#include <cmath>

namespace {

// n singles matches "Pi, T" against "Oi, T" on board i, entries i and 10+i.
TCardList Matches(int n) {
    // The lists run in parallel: index i - 1 of each one describes match i, so each round has to
    // append exactly one element to every list. Matches(3) gives "P2, T" at index 1, with entries
    // "2" and "12". Matches(0) gives empty lists.
    TCardList c;
    for (int i = 1; i <= n; ++i) {
        c.PlayerNames << QStringLiteral("P%1, T").arg(i);
        c.OpponentNames << QStringLiteral("O%1, T").arg(i);
        c.PlayerNames2 << QStringLiteral("Q%1").arg(i);
        c.OpponentNames2 << QStringLiteral("R%1").arg(i);
        c.PlayerTeams << QStringLiteral("T");
        c.OpponentTeams << QStringLiteral("T");
        c.BoardTexts << QString::number(i);
        c.TimeTexts << QStringLiteral("10:00");
        c.PlayerEntries << QString::number(i);
        // The offset keeps the opponents' entries apart from the players' up to n = 10, so looking
        // up "11" finds the first opponent and nothing else.
        c.OpponentEntries << QString::number(10 + i);
        c.FormatTexts << QStringLiteral("Best of 5");
        c.GroupNumbers << 1;
        // Session 0 stands for a match without a session; the card then shows the group number
        // over both rows.
        c.SessionNumbers << 0;
        c.ThrowFirst << 1;
    }
    return c;
}

class Cards : public KsmTestBase {
protected:
    // Declared before the report, which is built with its address: members are constructed in this
    // order and destroyed in reverse, so the device outlives the report.
    KsmRecordingDevice printer;
    TDartsReport report{&printer};

    // Repeats the report's arithmetic, scaling first and then cutting off the fraction, so that
    // expected rectangles match to the dot. Sums are written as sy(5) + sy(50) where the parts are
    // truncated separately, as a single sy(55) may differ by a dot.
    int sx(double mm, float s = 1.0f) const { return int(std::trunc(report.MmToDotsX(mm) * double(s))); }
    int sy(double mm, float s = 1.0f) const { return int(std::trunc(report.MmToDotsY(mm) * double(s))); }
    // Left and top of the card in slot 0 or 1 of a page (A4).
    int x0() const { return sx(13) - 150; }
    // Millimetres count from the sheet's edge but drawing starts at the printable area, hence the
    // - 150. Slot 1 adds half the physical sheet, not half the printable height.
    int top(int slot) const { return sy(40) - 150 + (slot ? report.FPhysHeight / 2 : 0); }

    // Counts whole texts only, so "PLAYER" occurs once per card and serves as a card counter.
    int count(int page, const QString& text) const {
        return int(printer.texts(page).count(text));
    }
    // Returns the matches in drawing order, which lets tests take index 0 for the upper card and
    // index 1 for the lower one. The pointers lead into the recorded page and must not be used
    // after clearPages.
    QList<const KsmDrawOp*> textsOn(int page, const QString& text) const {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp& op : printer.page(page).ops)
            if ((op.kind == KsmDrawOp::Text || op.kind == KsmDrawOp::WrappedText) && op.text == text) out << &op;
        return out;
    }
    // By default prints one card per match with an empty header and a null picture; perPlayer
    // gives each side its own card.
    void singles(const TCardList& c, bool perPlayer = false, const TCardHeader& h = {}, const QImage& pic = {}) {
        report.PrintSinglesCards(perPlayer, QStringLiteral("Open Singles"), QStringLiteral("Return card"), c, h,
                                 pic);
    }
};

TEST_F(Cards, NoMatchesBeginAndEndADocumentWithoutCards) {
    singles(TCardList());
    EXPECT_EQ(printer.documents(), 1);
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended);
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("Kestrum"));
    // An empty run still yields one page, and the next line shows that nothing is drawn on it.
    EXPECT_EQ(printer.pages(), 1);
    EXPECT_TRUE(printer.page(0).ops.isEmpty());
}

TEST_F(Cards, OddMatchCountLeavesTheLastPageWithTheUpperCardOnly) {
    singles(Matches(3));
    // Two cards go on a page, so three matches need 3 / 2 rounded up, two pages.
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(count(0, "PLAYER"), 2);
    EXPECT_EQ(count(1, "PLAYER"), 1);
    const KsmDrawOp* p3 = printer.find("P3, T", 1);
    ASSERT_TRUE(p3);
    // The name cell reaches from 72 to 153 mm across and from 5 to 25 mm down, measured from the
    // card's corner.
    EXPECT_EQ(p3->rect, KsmRect(x0() + sx(72), top(0) + sy(5), x0() + sx(153), top(0) + sy(25)));
    // The lower card of page 1 sits half a sheet lower.
    const KsmDrawOp* p2 = printer.find("P2, T", 0);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->rect.Top, top(1) + sy(5));
    // Entries red, right-aligned; the footer band carries the format.
    const KsmDrawOp* entry = printer.find("11", 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->font.Color, QColor(255, 0, 0));
    EXPECT_EQ(entry->align, kAlignRight);
    EXPECT_TRUE(printer.find("Return card - Best of 5", 0));
    EXPECT_TRUE(printer.find(ProductLine(), 0));
}

TEST_F(Cards, OneCardPerPlayerExchangesSidesAndThrow) {
    // With a card for each side, two matches make four cards. Match 1 fills both halves of page 0
    // and match 2 those of page 1, so all the lookups below stay on page 0.
    TCardList c = Matches(2);
    c.OpponentNames[0] = QStringLiteral("N/A");
    c.OpponentEntries[0] = QStringLiteral("0");
    c.ThrowFirst[0] = 2;
    singles(c, true);
    ASSERT_EQ(printer.pages(), 2);
    // Second card of match 1: "N/A" as its own name, the player as opponent.
    const auto na = textsOn(0, "N/A");
    // Once as the opponent on the upper card and once as the card's own name on the lower one. The
    // missing opponent still gets a card in this mode.
    ASSERT_EQ(na.size(), 2);
    EXPECT_EQ(na[0]->rect.Top, top(0) + sy(25));  // the first card's opponent
    EXPECT_EQ(na[1]->rect.Left, x0() + sx(72));
    EXPECT_EQ(na[1]->rect.Top, top(1) + sy(5));
    const auto p1 = textsOn(0, "P1, T");
    ASSERT_EQ(p1.size(), 2);
    EXPECT_EQ(p1[1]->rect.Top, top(1) + sy(25));
    // ThrowFirst 2: the lower square on the first card, the upper on the second.
    const auto xs = textsOn(0, "X");
    ASSERT_EQ(xs.size(), 2);
    // The X sits 7 mm into the row of the side that throws first: 25 + 7 = 32 in the opponent's
    // row, 5 + 7 = 12 in the own row. The exchange of sides therefore moves it up.
    EXPECT_EQ(xs[0]->rect.Top, top(0) + sy(32));
    EXPECT_EQ(xs[1]->rect.Top, top(1) + sy(12));
    EXPECT_EQ(xs[0]->font.PointSize, 18);
}

TEST_F(Cards, SessionAndGroupRows) {
    struct Case {
        int session, group;
        const char* row1;
        const char* row2;
        double row2Size;
    };
    // With a session, each row carries a word and its number, and the second row is set smaller.
    // Without one, the word GROUP and the number share the two rows at equal size, and group 0 is
    // still printed as "0".
    const Case cases[] = {
        {2, 3, "SESSION 2", "GROUP 3", 12},
        {0, 3, "GROUP", "3", 15},
        {0, 0, "GROUP", "0", 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row1);
        // The recorder would otherwise keep the earlier cases, and page 0 would remain the first
        // case's card.
        printer.clearPages();
        // The match's own numbers are 1 and 11, so a lookup of "3" or "0" does not hit its board
        // or entry.
        TCardList c = Matches(1);
        c.SessionNumbers[0] = k.session;
        c.GroupNumbers[0] = k.group;
        singles(c);
        const KsmDrawOp* r1 = printer.find(k.row1, 0);
        const KsmDrawOp* r2 = printer.find(k.row2, 0);
        ASSERT_TRUE(r1 && r2);
        EXPECT_EQ(r1->rect.Top, top(0) + sy(33));
        EXPECT_EQ(r1->font.PointSize, 15);
        EXPECT_EQ(r2->rect.Top, top(0) + sy(38));
        EXPECT_EQ(r2->font.PointSize, k.row2Size);
    }
}

TEST_F(Cards, ZeroEntryPrintsOnPairsCardsOnly) {
    TCardList c = Matches(1);
    // On a singles card the entry "0" is left out. The group is still 1 here, so no other "0" can
    // disturb the check.
    c.PlayerEntries[0] = QStringLiteral("0");
    // Without a format the footer has to be the bare card title, with no dash left hanging behind
    // it.
    c.FormatTexts[0].clear();
    singles(c);
    EXPECT_FALSE(printer.find("0", 0));
    EXPECT_TRUE(printer.find("Return card", 0));
    EXPECT_TRUE(printer.findAll("Return card -").isEmpty());

    printer.clearPages();
    // Group 0 would add a second "0" if pairs cards printed it, so the count of one below covers
    // the entry and the group at once.
    c.GroupNumbers[0] = 0;
    report.PrintPairsCards(false, QStringLiteral("Pairs"), QStringLiteral("Return card"), c, {}, {});
    const auto zeros = textsOn(0, "0");
    ASSERT_EQ(zeros.size(), 1);  // the entry; group 0 is not printed on pairs cards
    EXPECT_EQ(zeros[0]->rect, KsmRect(x0() + sx(61), top(0) + sy(5), x0() + sx(70), top(0) + sy(25)));
    const KsmDrawOp* second = printer.find("R1", 0);
    ASSERT_TRUE(second);
    // Partners stand one below the other: the opposing row begins at 25 mm, and its second name
    // takes the strip from 35 to 45.
    EXPECT_EQ(second->rect, KsmRect(x0() + sx(72), top(0) + sy(35), x0() + sx(153), top(0) + sy(45)));
    EXPECT_FALSE(printer.find("SESSION 0", 0));
}

TEST_F(Cards, FourPerPlayerWithoutOpponentIsOnePageOfFourCards) {
    TCardList c = Matches(2);
    c.OpponentNames[0] = QStringLiteral("N/A");
    report.PrintFourCardsPerPlayer(QStringLiteral("Winmau"), QStringLiteral("Return card"), c, {}, {});
    // A side named "N/A" gets no page of its own here, unlike on the cards printed two to a page,
    // so the total is 1 + 2.
    ASSERT_EQ(printer.pages(), 3);  // match 1: one page; match 2: two
    EXPECT_EQ(count(0, "PLAYER"), 4);
    // The heading OPPONENT stays on each card although the name beside it is left out.
    EXPECT_EQ(count(0, "OPPONENT"), 4);
    EXPECT_EQ(count(0, "P1, T"), 4);
    EXPECT_FALSE(printer.find("N/A"));
    EXPECT_EQ(count(0, "10:00"), 1);  // the time on card 1 only
    // Card tops: 20 mm below the sheet's top, then 75, 130 and 185 mm below the printable top.
    const auto titles = textsOn(0, "Winmau");
    ASSERT_EQ(titles.size(), 4);
    // Only the first card is placed from the sheet's edge, hence the - 150; the other tops are
    // measured from the printable area.
    EXPECT_EQ(titles[0]->rect.Top, sy(20) - 150);
    EXPECT_EQ(titles[1]->rect.Top, sy(75));
    // Written as a multiple of the 55 mm step plus 20, because each part is turned into dots
    // separately.
    EXPECT_EQ(titles[2]->rect.Top, 2 * sy(55) + sy(20));
    EXPECT_EQ(titles[3]->rect.Top, 3 * sy(55) + sy(20));
    // The opponent's set names the player on card 1 only.
    EXPECT_EQ(count(2, "O2, T"), 4);
    EXPECT_EQ(count(2, "P2, T"), 1);
}

TEST_F(Cards, HeaderFontRules) {
    // An empty size means 12, a whole number is taken as it stands, and everything else becomes
    // 16. "12.5" is not a whole number, so it falls under the last rule.
    EXPECT_EQ(CardHeaderFontSize(""), 12);
    EXPECT_EQ(CardHeaderFontSize("20"), 20);
    EXPECT_EQ(CardHeaderFontSize("big"), 16);
    EXPECT_EQ(CardHeaderFontSize("12.5"), 16);

    // The header's font name is empty and its size unreadable, so both fall back: to Arial and to
    // 16.
    singles(Matches(1), false, {QStringLiteral("Welcome"), QString(), QStringLiteral("big")});
    const KsmDrawOp* h = printer.find("Welcome", 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->font.PointSize, 16);
    EXPECT_EQ(h->font.Family, QStringLiteral("Arial"));
    // The negative offset places the header 11 mm above the card's top.
    EXPECT_EQ(h->rect.Top, top(0) + sy(-11));
    // After the header the card is in Arial again.
    EXPECT_EQ(printer.find("Open Singles", 0)->font.Family, QStringLiteral("Arial"));
}

TEST_F(Cards, FooterPictureBelowTheCardAndEmptyPictureIgnored) {
    // Four times as wide as high, so a stretched picture would show up in the expected height.
    QImage pic(200, 50, QImage::Format_RGB32);
    pic.fill(Qt::red);
    singles(Matches(1), false, {}, pic);
    auto images = printer.ops(0, KsmDrawOp::Image);
    ASSERT_EQ(images.size(), 1);
    const int w = sx(184);
    const int t = sy(5) + sy(50) + sy(40);  // from the printable top of the upper slot
    // The width is fixed at the card's 184 mm and the height follows the picture's ratio, then
    // loses its fraction: a width of 4346 dots would give 1086.5 and so 1086.
    EXPECT_EQ(images[0]->rect, KsmRect(x0(), t, x0() + w, t + int(std::trunc(double(w) / 200 * 50))));

    printer.clearPages();
    // A null picture must leave out just the image; the card itself is still printed.
    singles(Matches(1), false, {}, QImage());
    EXPECT_TRUE(printer.ops(0, KsmDrawOp::Image).isEmpty());
    EXPECT_TRUE(printer.find("P1, T", 0));
}

// Long names keep left of the THROW column's frame on singles and pairs
// cards, for the own and the opposing side: smaller, and what still does
// not fit cut with "…", never across the line or over another text.
TEST_F(Cards, LongNamesStayLeftOfTheThrowColumn) {
    const QStringList names{QStringLiteral("Maximilian Schwarzenegger-Habsburg von Königsberg, Darts & Dragons"),
                            QStringLiteral("François-Xavier Lindqvist-Brontë de la Tour d'Auvergne"),
                            QStringLiteral("Bartholomew Featherstonehaugh-Worthington"),
                            QStringLiteral("Åsa Øberg-Ündemir Łukasiewicz-Żółkiewski")};
    TCardList c = Matches(1);
    c.PlayerNames[0] = names[0];
    // The second names appear on pairs cards only, which is why the loop expects two names on
    // singles cards and four on pairs cards.
    c.PlayerNames2[0] = names[1];
    c.OpponentNames[0] = names[2];
    c.OpponentNames2[0] = names[3];
    for (const bool pairs : {false, true}) {
        printer.clearPages();
        if (pairs)
            report.PrintPairsCards(false, QStringLiteral("Pairs"), QStringLiteral("Return card"), c, {}, {});
        else
            singles(c);
        const auto isName = [&](const QString& text) {
            // A shortened name keeps its beginning, so the first eight characters are enough to
            // recognise it even after the cut.
            const QString head = text.left(8);
            for (const QString& n : names)
                if (n.startsWith(head)) return true;
            return false;
        };
        int shown = 0;
        const auto metrics = KsmRealTextMetrics();
        for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text)) {
            if (!isName(op->text)) continue;
            ++shown;
            EXPECT_LE(op->rect.Right, x0() + sx(153)) << op->text.toStdString();
            // Measured in the font the text was drawn with, so a name that was made smaller is
            // judged at its reduced size.
            EXPECT_LE(metrics->textWidth(op->font, op->font.PixelHeight, op->text), op->rect.Width())
                << op->text.toStdString() << (pairs ? " (pairs)" : " (singles)");
            // A text that differs from the full name has been cut, and the cut has to be visible
            // by the ellipsis.
            if (!names.contains(op->text)) {
                EXPECT_TRUE(op->text.endsWith(QString(QChar(0x2026)))) << op->text.toStdString();
            }
        }
        // Guards the loop above: if no name were recognised, none of its checks would run and the
        // test would pass with nothing examined.
        EXPECT_EQ(shown, pairs ? 4 : 2);
        const QStringList wrong = TextsOutOfPlace(printer, 0, isName);
        EXPECT_TRUE(wrong.isEmpty()) << (pairs ? "pairs:\n" : "singles:\n") << wrong.join(QLatin1Char('\n')).toStdString();
    }
}

class CardsA5 : public KsmTestBase {};

TEST_F(CardsA5, EverythingButTheFramesScales) {
    // Uses its own device in place of the Cards fixture, whose printer and position helpers are
    // set up for A4.
    KsmRecordingDevice printer(KsmRecordingSetup::testPrinterA5());
    TDartsReport report(&printer);
    report.PrintSinglesCards(false, QStringLiteral("A5"), QStringLiteral("Return"), Matches(1), {}, {});
    const float s = 0.7060505f;
    auto sx = [&](double mm) { return int(std::trunc(report.MmToDotsX(mm) * double(s))); };
    auto sy = [&](double mm) { return int(std::trunc(report.MmToDotsY(mm) * double(s))); };
    // The position is scaled, but the 150 unprintable dots belong to the printer and are
    // subtracted in full.
    const int x0 = sx(13) - 150;
    const int t = sy(40) - 150;
    const KsmDrawOp* title = printer.find("A5", 0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect, KsmRect(x0, t, x0 + sx(184), t + sy(5)));
    EXPECT_EQ(title->font.PointSize, 8);  // Trunc(12 x s)
    EXPECT_EQ(printer.find("BOARD", 0)->font.PointSize, 10);
    // The title band's frame stays 4 dots wide; the result square's line scales.
    bool frame = false, square = false;
    for (const KsmDrawOp* l : printer.lines(0)) {
        if (l->from == QPoint(x0, t) && l->to == QPoint(x0 + sx(184), t)) frame = l->pen.Width == 4;
        if (l->from == QPoint(x0 + sx(171), t + sy(10)) && l->to == QPoint(x0 + sx(181), t + sy(10)))
            square = l->pen.Width == sx(0.4);
    }
    EXPECT_TRUE(frame);
    EXPECT_TRUE(square);
    // Compares with a literal, because the check on the square's line uses the same helper for its
    // expected value.
    EXPECT_EQ(sx(0.4), 6);
}

} // namespace
