/*
 * Turns a draw sheet into an HTML page in three steps. DrawWebDrawOf copies the sheet into plain
 * data, DrawWebTable lays the matches out on a grid with a name and a result column for each
 * round, and DrawWebPageHtml writes the head, the headings and that grid as markup. The grid holds
 * raw text, which is escaped only when cells and headings are written. DrawWebPageFileName stands
 * apart and works from the title alone.
 */
#include "tournament/publish/DrawWebPage_Rules.h"

#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "tournament/knockout/DrawSheet_Model.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

TDrawWebDraw DrawWebDrawOf(const TDrawSheetModel& sheet) {
    TDrawWebDraw d;
    d.Places = sheet.Places();
    d.Groups = sheet.Groups();
    // The sheet numbers its round labels from the final backwards, so they are read from the
    // highest index down to get the first round in front, as DrawWebTable expects.
    for (int k = sheet.RoundCount() - 1; k >= 0; --k) d.RoundCaptions << sheet.GetRoundLabel(k).Text;
    for (int i = 0; i <= sheet.GetHighMatch(); ++i) {
        const TDrawLabel& box = sheet.GetMatchLabel(i);
        d.Matches.push_back({box.Player1(), box.Player2(), box.Legs1(), box.Legs2()});
    }
    d.Title = sheet.GetTitle();
    d.Description = sheet.GetDescription();
    return d;
}

namespace {

// The whole part of the base-2 logarithm: 8 places give 3 rounds, 0 or 1 place gives none.
int RoundsOf(int places) {
    int r = 0;
    while ((1 << (r + 1)) <= places) ++r;
    return r;
}

void SetCaption(TDrawWebCell& cell, const QStringList& lines, bool centred = false, int boldLine = -1) {
    cell.Lines = lines;
    cell.Caption = true;
    cell.Centred = centred;
    cell.BoldLine = boldLine;
}

QString GroupText(int g) { return QStringLiteral("GROUP %1").arg(g); }

// An undecided match becomes a single "-", which CellHtml recognises to print it in black. With
// one side known, a "*" holds the other's line so that the name stays in its upper or lower place.
QStringList NameLines(const TDrawWebMatch& m) {
    if (m.Player1.isEmpty() && m.Player2.isEmpty()) return {QStringLiteral("-")};
    const QString star = QStringLiteral("*");
    return {m.Player1.isEmpty() ? star : m.Player1, m.Player2.isEmpty() ? star : m.Player2};
}

QStringList ResultLines(const TDrawWebMatch& m) {
    if (m.Legs1 == 0 && m.Legs2 == 0) return {QStringLiteral("-"), QStringLiteral("-")};
    return {QString::number(m.Legs1), QString::number(m.Legs2)};
}

}  // namespace

// Places each match on the row halfway between the two that feed it. With 8 places the first round
// stands on rows 1, 3, 5 and 7 of column 0, the second on rows 2 and 6 of column 2, and the final
// on row 4 of column 4. Results go in the column to the right of the names. Matches must come in
// round order, first round first.
TDrawWebTable DrawWebTable(const TDrawWebDraw& draw, bool noGroups) {
    const int n = draw.Places;
    const int rounds = RoundsOf(n);
    TDrawWebTable t(2 * rounds + 1, n);
    const int perGroup = draw.Groups > 0 ? n / draw.Groups : 0;
    // Group captions appear only when the draw is really divided: one group of 8 in 8 places gets
    // none, and neither does a draw with more groups than places.
    const bool groups = perGroup >= 1 && perGroup < n && !noGroups;
    int caption = 0;  // RoundCaptions runs from the first round to the final
    auto roundCaption = [&]() { return caption < draw.RoundCaptions.size() ? draw.RoundCaptions[caption] : QString(); };

    SetCaption(t.Cell(1, 0), {QString(), QStringLiteral("Res")}, true);
    if (groups)
        SetCaption(t.Cell(0, 0), {roundCaption(), GroupText(1)}, false, 1);
    else
        SetCaption(t.Cell(0, 0), {QString(), roundCaption()});
    ++caption;

    int row = 1, col = 0, step = 2, round = 1, matches = n / 2, group = 2;
    // A knockout of n places has n - 1 matches. Stopping there keeps surplus matches from running
    // below the grid.
    const int count = std::min<int>(int(draw.Matches.size()), n - 1);
    for (int i = 0; i < count; ++i) {
        // A new round begins when i reaches a multiple of the current round's match count. For 8
        // places that is i = 4, where the count drops from 4 to 2, and i = 6, where it drops to 1.
        // The test for matches above 0 guards the modulo against division by zero.
        if (matches > 0 && i > 0 && i % matches == 0) {
            matches /= 2;
            row = 1 << round;
            ++round;
            col += 2;
            step *= 2;
            SetCaption(t.Cell(col, row - 1), {QString(), roundCaption()});
            SetCaption(t.Cell(col + 1, row - 1), {QString(), QStringLiteral("Res")}, true);
            ++caption;
        }
        // The match index serves as a row number here. With 8 places in 2 groups, i = 4 puts
        // "GROUP 2" on row 4 of column 0, between the first-round matches on rows 3 and 5.
        if (groups && i > 0 && i % perGroup == 0) SetCaption(t.Cell(0, i), {QString(), GroupText(group++)}, false, 1);
        const TDrawWebMatch& m = draw.Matches[size_t(i)];
        t.Cell(col, row).Lines = NameLines(m);
        TDrawWebCell& res = t.Cell(col + 1, row);
        res.Lines = ResultLines(m);
        res.Centred = true;
        row += step;
    }
    return t;
}

QString DrawWebEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Walks whole code points, so a character stored as a surrogate pair becomes one numeric
    // reference. Everything beyond ASCII is written that way, é as &#233;, so the escaped text
    // reads the same under any ASCII-based charset.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&': out += QLatin1String("&amp;"); break;
        case U'<': out += QLatin1String("&lt;"); break;
        case U'>': out += QLatin1String("&gt;"); break;
        case U'"': out += QLatin1String("&quot;"); break;
        case U'\'': out += QLatin1String("&#39;"); break;
        default:
            if (c < 0x20 || c == 0x7F) break;  // no control characters in a page
            if (c < 0x80)
                out += QChar(char16_t(c));
            else
                out += QStringLiteral("&#%1;").arg(uint(c));
        }
    }
    return out;
}

namespace {

// Lines of a text with their own line breaks kept as <br>.
QString EscapeLines(const QString& text) {
    // Split before escaping, because DrawWebEscape drops control characters and would lose the
    // breaks. "\r\n" stands first in the pattern so that it counts as one break, not two.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QString& l : lines) l = DrawWebEscape(l);
    return lines.join(QStringLiteral("<br>"));
}

QString CellHtml(const TDrawWebTable& t, int col, int row, const TDrawWebColors& colors) {
    const TDrawWebCell& cell = t.Cell(col, row);
    QString style = QStringLiteral("color: black");
    if (!cell.Caption && !cell.Empty()) {
        // Odd columns hold results and even ones names, as DrawWebTable lays them out. Captions
        // and empty cells keep plain black text without a background.
        if (col % 2 == 1)
            style = QStringLiteral("background-color: %1; color: %2; font-weight: bold")
                        .arg(ColorToHtml(colors.ResultBack), ColorToHtml(colors.ResultFont));
        else
            style = QStringLiteral("background-color: %1; color: %2")
                        .arg(ColorToHtml(colors.PlayerBack),
                             cell.Text() == QLatin1String("-") ? QStringLiteral("black")
                                                               : ColorToHtml(colors.PlayerFont));
    }
    QString html = QStringLiteral("<td width=\"%1\"%2 style=\"%3\">")
                       .arg(TDrawWebTable::ColWidth(col, t.Cols()))
                       .arg(cell.Centred ? QStringLiteral(" align=\"center\"") : QString(), style);
    if (cell.Empty()) return html + QStringLiteral("&nbsp;</td>");
    QStringList lines;
    for (int i = 0; i < cell.Lines.size(); ++i) {
        const QString l = DrawWebEscape(cell.Lines[i]);
        // The bold tags are added after escaping, or they would show as text. A BoldLine of -1
        // matches no line.
        lines << (i == cell.BoldLine ? QStringLiteral("<b>") + l + QStringLiteral("</b>") : l);
    }
    return html + lines.join(QStringLiteral("<br>")) + QStringLiteral("</td>");
}

QString Div(int pt, const QString& html) {
    // The html is filled in last, so a "%1" typed into a title is not taken for a placeholder. It
    // must arrive already escaped.
    return QStringLiteral("<div style=\"font-size: %1pt; color: black; style: bold; font-family: Tahoma\">%2</div>")
        .arg(pt)
        .arg(html);
}

}  // namespace

QString DrawWebPageHtml(const TDrawWebDraw& draw, const TDrawWebOptions& o) {
    const QString crlf = QStringLiteral("\r\n");
    QStringList head = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; %1\">").arg(DrawWebEscape(o.Charset)),
    };
    // A refresh of 0 seconds would reload the page without pause: 0 means none.
    if (o.RefreshSeconds > 0)
        head << QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1\">").arg(o.RefreshSeconds);
    head << QStringLiteral("<meta http-equiv=\"cache-control\" content=\"no-cache\">")
         << QStringLiteral("<meta name=\"author\" content=\"Kestrum\">")
         << QStringLiteral("<meta name=\"description\" content=\"\">")
         << QStringLiteral("<meta name=\"keywords\" content=\"Kestrum\">") << QStringLiteral("</head>")
         << QStringLiteral("<body style=\"background-color: %1\">").arg(ColorToHtml(o.Colors.Background));
    QString page = head.join(crlf) + crlf;

    const QString updated = QLocale::system().toString(o.Updated, QLocale::ShortFormat);
    page += Div(8, QStringLiteral("Updated ") + DrawWebEscape(updated)) + crlf;
    page += Div(16, EscapeLines(draw.Title)) + crlf;
    page += Div(13, EscapeLines(draw.Description)) + crlf;
    const QString site = DrawWebEscape(ProductWebAddress());
    page += Div(7, QStringLiteral("<a href=\"https://%1\">%1</a>").arg(site)) + QStringLiteral("<br>") + crlf;

    const TDrawWebTable t = DrawWebTable(draw, o.NoGroups);
    page += QStringLiteral("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\" width=\"%1\" "
                           "style=\"font-family: Tahoma; font-size: 8pt\">")
                .arg(t.Width()) +
            crlf;
    for (int r = 0; r < t.Rows(); ++r) {
        page += r == 0 ? QStringLiteral("<tr>") : QStringLiteral("<tr height=\"40\">");
        for (int c = 0; c < t.Cols(); ++c) page += CellHtml(t, c, r, o.Colors);
        page += QStringLiteral("</tr>") + crlf;
    }
    page += QStringLiteral("</table>") + crlf;
    page += QStringLiteral("<br><p><div style=\"font-size: 7pt; color: black; style: bold; font-family: Tahoma\">"
                           "</body>\r\n</html>") +
            crlf;
    return page;
}

// Derives the name from the title: "Open: A/B & C" becomes "OpenA-B_C.html" if SafeFileNamePart
// leaves the rest as it is. Titles that differ only in their spaces share one name.
QString DrawWebPageFileName(const QString& title) {
    QString s = title;
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char('&'), QLatin1Char('_'));
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    s.remove(QLatin1Char('!'));
    s.remove(QLatin1Char(':'));
    s.remove(QLatin1Char('\''));
    s = SafeFileNamePart(s);
    // A leading dot hides the file, a leading dash reads as a command option.
    int start = 0;
    while (start < s.size() && (s[start] == QLatin1Char('.') || s[start] == QLatin1Char('-'))) ++start;
    // Cut after the replacements, since a "/" at the start of the title has become a dash by now.
    // If nothing remains, the name falls back to draw.html.
    s = s.mid(start);
    return s.isEmpty() ? QStringLiteral("draw.html") : s + QStringLiteral(".html");
}
