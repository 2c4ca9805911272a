// Assignment cards: 184 x 54 mm cards telling a player or pair where, when
// and against whom a match is played, printed two (or four of one player)
// to a portrait page.
//
// Every distance in millimetres is converted and scaled on its own
// (Trunc(MmToDots(m) x s)) and positions are sums of such steps, so a card
// lands on the same dots whatever order its elements are drawn in.

#include "reports/reports.h"

#include "data/base/drtUtils_Program.h"

#include <cmath>

int CardHeaderFontSize(const QString& FontSize) {
    if (FontSize.isEmpty()) return 12;
    bool ok = false;
    const int size = FontSize.trimmed().toInt(&ok);
    return ok ? size : 16;
}

namespace {

// Singles and Pairs go two to a page through DrawSlotCard. FourPerPlayer repeats one player's card
// through DrawFourPerPlayerCard, and its cards 2 to 4 leave out the header, the time and the
// opponent.
enum class CardKind { Singles, Pairs, FourPerPlayer };

// The names end at the frame of the THROW column (mm from the card's left).
constexpr double kNameRight = 153;

// One side of a card.
struct CardSide {
    QString Name1;
    QString Name2;  // pairs
    QString Entry;
};

// The texts of one card.
struct CardTexts {
    CardSide Own;
    CardSide Opposing;
    QString Board;
    QString Time;
    QString Format;
    QString Group;
    QString Session;
    int ThrowFirst = 0;
};

int SwappedThrow(int t) { return t == 1 ? 2 : t == 2 ? 1 : t; }

// Builds the card of match i, seen from the opponent's side when exchanged. Names, entry and throw
// change sides together, so the X stays with the same player: a throw of 1 becomes 2, and that
// player now stands in the lower half. value(i) gives an empty string or 0 past the end of a list.
CardTexts CardOf(const TCardList& c, int i, bool exchanged) {
    CardTexts t;
    const CardSide player{c.PlayerNames.value(i), c.PlayerNames2.value(i), c.PlayerEntries.value(i)};
    const CardSide opponent{c.OpponentNames.value(i), c.OpponentNames2.value(i), c.OpponentEntries.value(i)};
    t.Own = exchanged ? opponent : player;
    t.Opposing = exchanged ? player : opponent;
    t.Board = c.BoardTexts.value(i);
    t.Time = c.TimeTexts.value(i);
    t.Format = c.FormatTexts.value(i);
    t.Group = QString::number(c.GroupNumbers.value(i));
    t.Session = QString::number(c.SessionNumbers.value(i));
    const int tf = c.ThrowFirst.value(i);
    t.ThrowFirst = exchanged ? SwappedThrow(tf) : tf;
    return t;
}

// The shared state of one card print and the three card painters.
class CardPainter {
public:
    CardPainter(TDartsReport& r, const QString& title, const QString& footer, const TCardHeader& header,
                const QImage& picture)
        : R(r), Title(title), Footer(footer), Header(header), Picture(picture) {}

    // Entry steps 1-4 (portrait, metrics, units), then the cards, then the
    // document is ended even when a card fails.
    void Run(const std::function<void()>& cards) {
        R.SetCanvasFont(12, fsRegular);
        if (R.FPrinter) {
            R.FPrinter->setOrientation(kPortrait);
            R.FOrientation = kPortrait;
        }
        // The orientation is set before these reads, because S, X0 and the card positions are
        // worked out from what they leave in the report.
        R.ReadPhysicalOffset();
        R.ReadPrintableArea();
        R.ReadPageSize();
        CardOffset = 0;
        S = R.PaperScale(true);
        // S has to be set by now, since Sx multiplies by it. The physical offset is taken off once
        // here, so Box need not deal with it.
        X0 = Sx(13) - R.FOffsetX;
        if (R.FPrinter) R.FPrinter->refresh();
        R.RunJob(
            [&] {
                if (R.FCanvas) R.FCanvas->setBackgroundTransparent(true);
                cards();
            },
            TDartsReport::EndOnError);
    }

    // Singles and pairs: card c of match i of n, in its slot; then the slot
    // (and page) moves on.
    void DrawSlotCard(CardKind kind, const CardTexts& t, int c, int i, int n) {
        // The parity of the running card number c picks the slot: even cards go to the upper half
        // of the page, odd ones to the lower. The slot is carried in CardOffset, so cards must be
        // drawn in order from 0.
        Top = Sy(40) - R.FOffsetY + CardOffset;
        DrawCard(kind, t, 1);
        if (c % 2 == 1) {
            CardOffset = 0;
            // A page is started only when matches remain, so no blank page ends the job. With one
            // card a match and n = 3, card 1 starts page two for card 2, which leaves its lower
            // slot empty.
            if (i < n - 1) R.NewPage();
        } else {
            CardOffset = R.FPhysHeight / 2;
        }
    }

    void DrawFourPerPlayerCard(const CardTexts& t, int CardNo) {
        // Must be called with 1, 2, 3, 4 in turn, because cards 1 to 3 leave the top of the next
        // card in CardOffset: 75 mm, then 2 x 55 + 20 = 130, then 185, before scaling. Card 4 sets
        // it back to 0.
        Top = CardNo == 1 ? Sy(20) - R.FOffsetY : CardOffset;
        DrawCard(CardKind::FourPerPlayer, t, CardNo);
        switch (CardNo) {
        case 1: CardOffset = Sy(75); break;
        case 2: CardOffset = 2 * Sy(55) + Sy(20); break;
        case 3: CardOffset = 3 * Sy(55) + Sy(20); break;
        default: CardOffset = 0; break;
        }
    }

private:
    int Sx(double mm) const { return int(std::trunc(R.MmToDotsX(mm) * double(S))); }
    int Sy(double mm) const { return int(std::trunc(R.MmToDotsY(mm) * double(S))); }
    // Font sizes are cut to whole points: 11 points at a scale of 0.9 give 9.
    int Pt(double p) const { return int(std::trunc(p * double(S))); }
    KsmRect Box(double x1, double y1, double x2, double y2) const {
        return {X0 + Sx(x1), Top + Sy(y1), X0 + Sx(x2), Top + Sy(y2)};
    }
    void Font(double points, const QColor& color = Qt::black, const QString& family = kReportFontFamily) {
        R.SetCanvasFont(Pt(points), fsRegular, color, family);
    }
    void Text(double x1, double y1, double x2, double y2, const QString& text, int align, double points,
              const QColor& color = Qt::black) {
        Font(points, color);
        R.DrawCellText(Box(x1, y1, x2, y2), text, align, true);
    }
    // A name kept inside the frames between the entry and the THROW column:
    // a long one is drawn smaller, then cut with "…", never across the line.
    void NameText(double y1, double y2, const QString& text) {
        Font(11);
        R.DrawCutCellText(Box(72, y1, kNameRight, y2), text, kAlignLeft, true);
    }
    void Frame(double x1, double y1, double x2, double y2) { R.DrawFrameRect(Box(x1, y1, x2, y2), 4, Qt::black); }
    void Square(double x1, double y1, double x2, double y2) {
        const KsmRect b = Box(x1, y1, x2, y2);
        R.DrawBox(b.Left, b.Top, b.Right, b.Bottom, Sx(0.4), Qt::black);
    }

    // Draws in the 11 mm above the card, hence the negative heights. Singles may wrap over the
    // whole strip; the other kinds get one cell that ends 2 mm short of the frame.
    void DrawHeader(CardKind kind) {
        if (Header.Text.isEmpty()) return;
        const QString family = Header.FontName.isEmpty() ? kReportFontFamily : Header.FontName;
        Font(CardHeaderFontSize(Header.FontSize), Qt::black, family);
        if (kind == CardKind::Singles)
            R.DrawWrappedText(Box(0, -11, 184, 0), Header.Text, kAlignCenter, true);
        else
            R.DrawCellText(Box(0, -11, 184, -2), Header.Text, kAlignCenter, true);
        Font(12);
    }

    // Draws one card at Top, which must be set before. The own side has the rows from 5 to 25 mm,
    // the opposing side those from 25 to 45. Slot cards come with CardNo 1 and so count as first.
    void DrawCard(CardKind kind, const CardTexts& t, int CardNo) {
        const bool first = CardNo == 1;
        if (R.FCanvas) {
            R.FCanvas->setBackgroundTransparent(true);
            R.FCanvas->setBrushClear();
        }
        if (first) DrawHeader(kind);

        Frame(0, 0, 184, 5);
        Text(0, 0, 184, 5, Title, kAlignCenter, 12);
        Frame(0, 45, 184, 50);
        Text(0, 45, 184, 50, t.Format.isEmpty() ? Footer : Footer + QStringLiteral(" - ") + t.Format,
             kAlignCenter, 8);
        Font(6);
        R.DrawCellText(Box(0, 50, 184, 54), ProductLine(), kAlignCenter, false);

        // These frames share edges and together make the grid: board, time and group up to 35 mm,
        // labels up to 60, entry and name up to 153, then throw and result. The one that ends at
        // 25 draws the line between the two sides.
        Frame(35, 5, 184, 45);
        Frame(60, 5, 184, 45);
        Frame(60, 5, 184, 25);
        Frame(153, 5, 184, 45);
        Frame(0, 5, 35, 18.5);
        Frame(0, 18.5, 35, 32);
        Frame(0, 5, 35, 45);
        Frame(35, 5, 60, 25);

        Square(171, 10, 181, 20);
        Square(171, 30, 181, 40);
        Text(165, 6, 187, 9, QStringLiteral("RESULT"), kAlignCenter, 8);
        Square(157, 12, 163, 18);
        Square(157, 32, 163, 38);
        if (t.ThrowFirst == 1) Text(157, 12, 163, 18, QStringLiteral("X"), kAlignCenter, 18);
        if (t.ThrowFirst == 2) Text(157, 32, 163, 38, QStringLiteral("X"), kAlignCenter, 18);
        Text(149, 6, 171, 9, QStringLiteral("THROW"), kAlignCenter, 8);

        Text(0, 7, 35, 12, QStringLiteral("BOARD"), kAlignCenter, 15);
        Text(0, 13, 35, 18, t.Board, kAlignCenter, 15);
        Text(0, 20, 35, 25, QStringLiteral("TIME"), kAlignCenter, 15);
        if (kind != CardKind::FourPerPlayer || first) Text(0, 25.5, 35, 30.5, t.Time, kAlignCenter, 15);

        if (kind == CardKind::Pairs) {
            Text(0, 33, 35, 38, QStringLiteral("GROUP"), kAlignCenter, 15);
            if (t.Group != QLatin1String("0")) Text(0, 38, 35, 43, t.Group, kAlignCenter, 15);
        } else if (t.Session != QLatin1String("0")) {
            // With a session the cell holds two facts, so the group moves to the lower line at 12
            // points; without one, GROUP and its number take both lines at 15.
            Text(0, 33, 35, 38, QStringLiteral("SESSION ") + t.Session, kAlignCenter, 15);
            Text(0, 38, 35, 43, QStringLiteral("GROUP ") + t.Group, kAlignCenter, 12);
        } else {
            Text(0, 33, 35, 38, QStringLiteral("GROUP"), kAlignCenter, 15);
            Text(0, 38, 35, 43, t.Group, kAlignCenter, 15);
        }

        Text(36, 5, 184, 25, QStringLiteral("PLAYER"), kAlignLeft, 12);
        const QColor red(255, 0, 0);
        if (kind == CardKind::Pairs) {
            NameText(5, 15, t.Own.Name1);
            NameText(15, 25, t.Own.Name2);
            Text(61, 5, 70, 25, t.Own.Entry, kAlignRight, 12, red);
        } else {
            NameText(5, 25, t.Own.Name1);
            if (t.Own.Entry != QLatin1String("0")) Text(61, 5, 70, 25, t.Own.Entry, kAlignRight, 12, red);
        }
        Text(36, 25, 184, 45, QStringLiteral("OPPONENT"), kAlignLeft, 12);
        if (kind == CardKind::Pairs) {
            NameText(25, 35, t.Opposing.Name1);
            NameText(35, 45, t.Opposing.Name2);
            Text(61, 25, 70, 45, t.Opposing.Entry, kAlignRight, 12, red);
        } else if (kind == CardKind::Singles || first) {
            // Singles print "N/A" as the opponent's name, while the first of four cards leaves the
            // name blank. The entry is tested apart from the name.
            if (kind == CardKind::Singles || t.Opposing.Name1 != QLatin1String("N/A"))
                NameText(25, 45, t.Opposing.Name1);
            if (t.Opposing.Entry != QLatin1String("0")) Text(61, 25, 70, 45, t.Opposing.Entry, kAlignRight, 12, red);
        }
        Font(8);

        if (kind == CardKind::FourPerPlayer) {
            // Once a page, with card 3: CardOffset still holds the 130 mm that card 2 left, so the
            // picture starts at 130 + 115 = 245 mm, below card 4, which runs from 185 to 239.
            if (CardNo == 3) DrawPicture(CardOffset + Sy(5) + Sy(50) + Sy(40) + Sy(20));
        } else {
            // CardOffset is 0 or half a page here, so each slot gets its picture 95 mm down; the
            // card ends at 40 + 54 = 94 mm, less the physical offset.
            DrawPicture(CardOffset + Sy(5) + Sy(50) + Sy(40));
        }
    }

    // A picture without width or height is no picture: its height would be
    // a division by zero.
    void DrawPicture(int top) {
        if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0) return;
        const int width = Sx(184);
        // Dividing as doubles keeps the picture's ratio: 1840 dots wide, a picture of 800 x 200
        // becomes 460 dots high.
        const int height = int(std::trunc(double(width) / Picture.width() * Picture.height()));
        R.StretchBitmap(KsmRect(X0, top, X0 + width, top + height), Picture);
    }

    TDartsReport& R;
    QString Title;
    QString Footer;
    TCardHeader Header;
    QImage Picture;
    float S = 1.0f;
    int X0 = 0;
    int Top = 0;
    // Carried from card to card. DrawSlotCard adds it to the 40 mm top, while
    // DrawFourPerPlayerCard uses it as the top itself from card 2 on.
    int CardOffset = 0;
};

// With OneCardPerPlayer a match takes cards 2i and 2i + 1, an even and an odd one, so its two
// cards share a page. Otherwise the card number is i and two matches share the page.
void PrintSlotCards(TDartsReport& r, CardKind kind, bool OneCardPerPlayer, const QString& CardTitle,
                    const QString& FooterText, const TCardList& Cards, const TCardHeader& Header,
                    const QImage& FooterPicture) {
    CardPainter p(r, CardTitle, FooterText, Header, FooterPicture);
    p.Run([&] {
        const int n = Cards.Count();
        for (int i = 0; i < n; ++i) {
            if (OneCardPerPlayer) {
                p.DrawSlotCard(kind, CardOf(Cards, i, false), 2 * i, i, n);
                p.DrawSlotCard(kind, CardOf(Cards, i, true), 2 * i + 1, i, n);
            } else {
                p.DrawSlotCard(kind, CardOf(Cards, i, false), i, i, n);
            }
        }
    });
}

} // namespace

void TDartsReport::PrintSinglesCards(bool OneCardPerPlayer, const QString& CardTitle, const QString& FooterText,
                                     const TCardList& Cards, const TCardHeader& Header,
                                     const QImage& FooterPicture) {
    PrintSlotCards(*this, CardKind::Singles, OneCardPerPlayer, CardTitle, FooterText, Cards, Header, FooterPicture);
}

void TDartsReport::PrintPairsCards(bool OneCardPerPlayer, const QString& CardTitle, const QString& FooterText,
                                   const TCardList& Cards, const TCardHeader& Header, const QImage& FooterPicture) {
    PrintSlotCards(*this, CardKind::Pairs, OneCardPerPlayer, CardTitle, FooterText, Cards, Header, FooterPicture);
}

// Each player gets a page of four cards. The break comes before a page is drawn, so no blank page
// follows the last one. Two matches with opponents give four pages; "N/A" as the opponent drops
// that match's second page.
void TDartsReport::PrintFourCardsPerPlayer(const QString& CardTitle, const QString& FooterText, const TCardList& Cards,
                                    const TCardHeader& Header, const QImage& FooterPicture) {
    CardPainter p(*this, CardTitle, FooterText, Header, FooterPicture);
    p.Run([&] {
        for (int i = 0; i < Cards.Count(); ++i) {
            if (i > 0) NewPage();
            for (int no = 1; no <= 4; ++no) p.DrawFourPerPlayerCard(CardOf(Cards, i, false), no);
            if (Cards.OpponentNames.value(i) != QLatin1String("N/A")) {
                NewPage();
                for (int no = 1; no <= 4; ++no) p.DrawFourPerPlayerCard(CardOf(Cards, i, true), no);
            }
        }
    });
}
