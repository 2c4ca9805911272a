/*
 * Turns stored settings and plain numbers into what the main window paints, and merges values into
 * an INI text file. Colours come from setting::MenuColours, numbered from 1 outside and indexed
 * from 0 inside. Gradient stripes and link hits are pure arithmetic on their arguments. The INI
 * writer edits a list of lines in memory and hands the result to WriteWholeFile in one go.
 */
#include "data/base/KsmMainLook.h"

#include "data/base/drtUtils_Text.h"
#include "platform/KsmDurable.h"
#include "platform/KsmRound.h"
#include "settings/keys/DisplaySettings.h"

#include <QFile>
#include <QStringList>

namespace ksm {

namespace {

int roundEven(double x) { return static_cast<int>(RoundHalfEven(x)); }
} // namespace

quint32 MenuColourDefault(int n) {
    const int i = n >= 1 && n <= 9 ? n - 1 : 0;  // any other number: the first colour's
    return static_cast<quint32>(setting::MenuColours[i].def());
}

QColor LoadMenuColours(MenuColours& m) {
    auto colour = [](int n) { return ColorFromTColor(static_cast<quint32>(setting::MenuColours[n - 1].read())); };
    m.ItemColor = colour(1);
    m.SeparatorColor = colour(2);
    m.LineColor = colour(3);
    m.FontColor = colour(4);
    m.DisabledFontColor = colour(5);
    m.GutterColor = colour(6);
    m.GradientStart = colour(7);
    m.GradientEnd = colour(8);
    // The lower gradient has no setting of its own: it is the upper one reversed, so both upper
    // ends must be loaded first.
    m.LowerGradientStart = m.GradientEnd;
    m.LowerGradientEnd = m.GradientStart;
    return colour(9);
}

QList<GradientStripe> GradientStripes(int start, int length, int steps, const QColor& from, const QColor& to) {
    QList<GradientStripe> out;
    if (steps < 1) return out;
    const double size = double(length) / steps;
    const double dr = double(to.red() - from.red()) / steps;
    const double dg = double(to.green() - from.green()) / steps;
    const double db = double(to.blue() - from.blue()) / steps;
    for (int i = 1; i <= steps; ++i) {
        GradientStripe s;
        // Both edges are rounded from the exact size, so a stripe starts where the previous one
        // ended and errors don't add up. Length 10 in 4 steps from 0 gives edges 0, 2, 5, 8, 10.
        s.from = start + roundEven((i - 1) * size);
        s.to = start + roundEven(i * size);
        s.color = QColor(qBound(0, from.red() + roundEven(i * dr), 255), qBound(0, from.green() + roundEven(i * dg), 255),
                         qBound(0, from.blue() + roundEven(i * db), 255));
        out << s;
    }
    return out;
}

int HotSpotAt(int x, int y) {
    if (x < 10 || x > 100) return 0;
    // Neighbouring bands share rows 26, 42 and 58, so the order of the tests decides: y = 42
    // returns 3 before the test for 2 is reached.
    if (y >= 58 && y <= 74) return 4;
    if (y >= 42 && y <= 58) return 3;
    if (y >= 26 && y <= 42) return 2;
    if (y >= 10 && y <= 26) return 1;
    return 0;
}

bool WritePlainIni(const QString& path, const QList<IniValue>& values) {
    QStringList lines;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        // A final newline leaves an empty last piece; it is dropped because the join at the end
        // adds that newline again.
        if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    const auto sectionOf = [](const QString& line) {
        const QString t = line.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) ? t.mid(1, t.size() - 2) : QString();
    };
    // Positions are searched afresh for each value, since an earlier one may have inserted lines
    // or appended the section this one needs.
    for (const IniValue& v : values) {
        const QString entry = v.key + QLatin1Char('=') + v.value;
        qsizetype sectionAt = -1, end = lines.size(), keyAt = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString s = sectionOf(lines[i]);
            if (!s.isEmpty()) {
                // The next header closes the section found, so a key of the same name further down
                // is not matched.
                if (sectionAt >= 0) { end = i; break; }
                if (s.compare(v.section, Qt::CaseInsensitive) == 0) sectionAt = i;
                continue;
            }
            if (sectionAt >= 0 && keyAt < 0 &&
                lines[i].section(QLatin1Char('='), 0, 0).trimmed().compare(v.key, Qt::CaseInsensitive) == 0)
                keyAt = i;
        }
        if (sectionAt < 0) {
            lines << QLatin1Char('[') + v.section + QLatin1Char(']') << entry;
        } else if (keyAt >= 0) {
            lines[keyAt] = entry;
        } else {
            // After the section's last non-blank line.
            qsizetype at = end;
            while (at > sectionAt + 1 && lines[at - 1].trimmed().isEmpty()) --at;
            lines.insert(at, entry);
        }
    }
    return WriteWholeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace ksm
