// The register lists: the players or pairs of one player type as a tick
// list for the tournament desk, two columns a portrait page.

#include "reports/reports.h"

#include "data/base/KsmNameOrder.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtRegisterReads.h"

namespace {

constexpr double kLeftColumnMm = 20;
constexpr double kRightColumnMm = 10;  // past the middle of the page
constexpr double kColumnWidthMm = 180;
constexpr double kHeadingMm = 6;
constexpr double kLineMm = 3.7;
constexpr double kBoxMm = 3;
constexpr double kBoxDropMm = 0.5;
constexpr double kNameInsetMm = 3.8;
constexpr double kPlayerTeamMm = 50;
constexpr double kPairTeamMm = 55;
constexpr int kBoxPen = 2;

QString Entry(int entry) { return QStringLiteral("%1").arg(entry, 4, 10, QLatin1Char('0')); }

// The letter group of a line: the user's language decides which letter heads it.
QString Initial(const QString& lastName) { return NameLetterGroup(lastName); }

QString LineText(const TRegisterLine& l, bool pairs) {
    if (pairs)
        return Entry(l.Entry) + QLatin1Char('-') + l.First1.left(1) + QLatin1Char('.') + l.Last1 + QLatin1Char('/') +
               l.First2.left(1) + QLatin1Char('.') + l.Last2;
    if (!l.Suffix.isEmpty())
        return Entry(l.Entry) + QLatin1Char('-') + l.Last1 + QStringLiteral(" (") + l.Suffix + QStringLiteral("), ") +
               l.First1;
    return Entry(l.Entry) + QLatin1Char('-') + l.Last1 + QStringLiteral(", ") + l.First1;
}

// Lays the lines down the columns; one job.
class RegisterListPrinter {
public:
    RegisterListPrinter(TDartsReport& r, bool pairs, bool nameOrder, bool showPaid)
        : r(r), pairs(pairs), nameOrder(nameOrder), showPaid(showPaid) {}

    void Print(const QList<TRegisterLine>& lines) {
        r.PreparePages(kPortrait);
        top = r.FContentTop - r.FOffsetY;
        column = 1;
        r.FPageNo = 1;
        letter = nameOrder ? Initial(lines.first().Last1) : QString();
        r.SetCanvasFont(9, fsRegular);
        r.RunJob([&] {
            r.DrawPageHeader();
            // The first heading; each line moves down before it is drawn.
            SetColumnRect(ColumnX(1));
            DrawHeading();
            for (const TRegisterLine& l : lines) {
                Advance();
                if (nameOrder && Initial(l.Last1) != letter) {
                    letter = Initial(l.Last1);
                    rect.Bottom = rect.Top + r.MmToDotsY(kHeadingMm);
                    if (rect.Top + r.MmToDotsY(kHeadingMm) + r.MmToDotsY(kLineMm) < r.FContentBottom) {
                        DrawHeading();
                        Advance();
                    } else {
                        NextColumn();
                    }
                }
                if (rect.Bottom >= r.FContentBottom) NextColumn();
                DrawLine(l);
            }
            r.DrawPageFooter();
        });
    }

private:
    int ColumnX(int n) const {
        return (n == 1 ? r.MmToDotsX(kLeftColumnMm) : r.MmToDotsX(kRightColumnMm) + r.FPageWidth / 2) - r.FOffsetX;
    }
    void Advance() {
        rect.Top = rect.Bottom;
        rect.Bottom = rect.Top + r.MmToDotsY(kLineMm);
    }
    void DrawHeading() {
        // Entry order has no letters; its columns still start below the
        // heading's place. The lines after it are 9 pt either way: the page
        // header before the first heading leaves its own font set.
        if (!letter.isEmpty()) {
            r.SetCanvasFont(15, fsBold);
            r.DrawCellText(rect, letter, kAlignLeft, true);
        }
        r.SetCanvasFont(9, fsRegular);
    }
    void SetColumnRect(int x) {
        rect = KsmRect(x, top, x + r.MmToDotsX(kColumnWidthMm), top + r.MmToDotsY(kHeadingMm));
    }
    // A column at x goes on under the current letter: its heading, then the line's place.
    void StartColumn(int x) {
        SetColumnRect(x);
        DrawHeading();
        Advance();
    }
    void NextColumn() {
        if (column == 1) {
            column = 2;
        } else {
            r.DrawPageFooter();
            r.NewPage();
            ++r.FPageNo;
            r.DrawPageHeader();
            column = 1;
        }
        StartColumn(ColumnX(column));
    }
    void DrawLine(const TRegisterLine& l) {
        const int x = rect.Left;
        const int y = rect.Top + r.MmToDotsY(kBoxDropMm);
        const KsmRect box(x, y, x + r.MmToDotsX(kBoxMm), y + r.MmToDotsY(kBoxMm));
        r.DrawBox(box.Left, box.Top, box.Right, box.Bottom, kBoxPen, Qt::black);
        if (showPaid && l.Paid) r.DrawCellText(box, QStringLiteral("X"), kAlignCenter, false);
        KsmRect name = rect;
        name.Left = x + r.MmToDotsX(kNameInsetMm);
        r.DrawCellText(name, LineText(l, pairs), kAlignLeft, false);
        KsmRect team = rect;
        team.Left = name.Left + r.MmToDotsX(pairs ? kPairTeamMm : kPlayerTeamMm);
        r.DrawCellText(team, l.Team, kAlignLeft, false);
    }

    TDartsReport& r;
    bool pairs;
    bool nameOrder;
    bool showPaid;
    int top = 0;
    int column = 1;
    QString letter;
    KsmRect rect;
};

} // namespace

void TDartsReport::PrintRegisterPlayers(int PlayerType, int Order, bool ShowPaid) {
    PrintRegisterPlayers(PlayerType, Order, ShowPaid, SharedDb());
}

void TDartsReport::PrintRegisterPlayers(int PlayerType, int Order, bool ShowPaid, const QSqlDatabase& db,
                                        const QSet<int>* Listed) {
    QList<TRegisterLine> lines = RegisterPlayerLines(db, PlayerType, Order == 1);
    if (Listed) lines.removeIf([Listed](const TRegisterLine& l) { return !Listed->contains(l.Id); });
    if (lines.isEmpty()) return;
    RegisterListPrinter(*this, false, Order != 1, ShowPaid).Print(lines);
}

void TDartsReport::PrintRegisterPairs(int PlayerType, int Order, bool ShowPaid) {
    PrintRegisterPairs(PlayerType, Order, ShowPaid, SharedDb());
}

void TDartsReport::PrintRegisterPairs(int PlayerType, int Order, bool ShowPaid, const QSqlDatabase& db,
                                      const QSet<int>* Listed) {
    QList<TRegisterLine> lines = RegisterPairLines(db, PlayerType, Order == 1);
    lines.removeIf([Listed](const TRegisterLine& l) {
        return l.Last1.isEmpty() || l.First1.isEmpty() || (Listed && !Listed->contains(l.Id));
    });
    if (lines.isEmpty()) return;
    RegisterListPrinter(*this, true, Order != 1, ShowPaid).Print(lines);
}
