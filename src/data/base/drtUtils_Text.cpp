/*
 * Turns names, colours, counts and match settings into text for display, and cleans text for use
 * in file names. The functions keep no state and return new values. The larger ones are built from
 * the smaller: TextPrefix() cuts with LeadingChars(), and the match format texts take their nouns
 * from LegsText() and SetsText(), which share CountText().
 */
#include "data/base/drtUtils_Text.h"

#include <QGuiApplication>
#include <QPalette>

QString DoubleAmpersands(const QString& s) {
    QString r = s;
    // Apply this once per caption: "R&D" becomes "R&&D", and a second pass would double it again
    // to four.
    r.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return r;
}

QString AbbreviateFirstName(const QString& firstName, const QString& lastName) {
    if (firstName.isEmpty()) return lastName;
    return firstName.left(1) + QLatin1Char('.') + lastName;
}

// Only the ends are trimmed, so blanks around a removed number inside the text stay: "Team 12 B"
// keeps two blanks before the B.
QString RemoveDigits(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) r += c;
    return r.trimmed();
}

QString LeadingChars(const QString& s, int n) {
    qsizetype end = 0;
    // A surrogate pair advances end by 2 but k by 1; a lone surrogate counts as one character. For
    // "A", a pair and "B" with n = 2, end becomes 3. With n of 0 or less the loop does not run and
    // the result is empty.
    for (int k = 0; k < n && end < s.size(); ++k)
        end += (s[end].isHighSurrogate() && end + 1 < s.size() && s[end + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(end);
}

QString TextPrefix(const QString& s, int n) {
    const QString head = LeadingChars(s, n);
    // Equal sizes mean nothing was cut. The dots come on top of n, so 31 plain letters with n = 30
    // give a text of 33.
    return head.size() == s.size() ? s : head + QStringLiteral("...");
}

namespace {
// The palette colour that stands in for a system colour index of the old
// program (its window, button, caption and text colours).
QColor systemColour(int index) {
    // Read at each call, so a changed palette shows the next time a colour is converted.
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Mid);                                    // scroll bar
    case 1: case 4: case 10: case 11: case 30: return pal.color(QPalette::Window);  // desktop, menu, borders
    case 2: case 13: case 27: case 29: return pal.color(QPalette::Highlight);     // captions, selection
    case 3: case 28: return pal.color(QPalette::Inactive, QPalette::Highlight);    // inactive caption
    case 5: return pal.color(QPalette::Base);                                     // window background
    case 6: case 21: return pal.color(QPalette::Shadow);                          // frames, dark shadow
    case 7: return pal.color(QPalette::WindowText);                               // menu text
    case 8: return pal.color(QPalette::Text);                                     // window text
    case 9: case 14: return pal.color(QPalette::HighlightedText);                 // caption text
    case 12: case 16: return pal.color(QPalette::Dark);                           // workspace, button shadow
    case 15: return pal.color(QPalette::Button);                                  // button face
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);                // grey text
    case 18: return pal.color(QPalette::ButtonText);                              // button text
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText);     // inactive caption text
    case 20: return pal.color(QPalette::Light);                                   // button highlight
    case 22: return pal.color(QPalette::Midlight);                                // 3D light
    case 23: return pal.color(QPalette::ToolTipText);                             // info text
    case 24: return pal.color(QPalette::ToolTipBase);                             // info background
    case 26: return pal.color(QPalette::Link);                                    // hot light
    // Indexes without a case, such as 25 or anything above 30, fall back to the window colour.
    default: return pal.color(QPalette::Window);
    }
}
} // namespace

QColor ColorFromTColor(quint32 color) {
    // The top byte must be exactly 0x80: 0x80000005 gives index 5, the palette's Base colour. With
    // any other top byte the value is read as plain colour bytes and that byte is ignored.
    if ((color & 0xFF000000u) == 0x80000000u) return systemColour(static_cast<int>(color & 0xFFu));
    // Red is the lowest byte, so 0x00FF8000 gives red 0, green 128, blue 255, which ColorToHtml()
    // writes as "#0080FF".
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

QString ColorToHtml(const QColor& color) {
    // Padding to two digits keeps the text at six hex digits: 10 becomes "0A". Alpha is not
    // written.
    auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + hex(color.red()) + hex(color.green()) + hex(color.blue());
}

QString CountText(qint64 n, const QString& singular, const QString& plural) {
    // Only exactly 1 takes the singular, so zero reads "0 legs".
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString LegsText(int legs) { return CountText(legs, QStringLiteral("leg"), QStringLiteral("legs")); }

QString SetsText(int sets) { return CountText(sets, QStringLiteral("set"), QStringLiteral("sets")); }

QString BestOfText(int legs, int sets) {
    if (legs <= 0 || sets < 0) return {};
    if (sets == 0) return QStringLiteral("Best of %1.").arg(LegsText(legs));
    return QStringLiteral("Best of %1, %2.").arg(SetsText(sets), LegsText(legs));
}

QString MatchFormatText(int gameType, int bestOfLegs, int bestOfSets, int playerType) {
    const QString bestOfLegsText = QStringLiteral("Best of %1.").arg(LegsText(bestOfLegs));
    const QString unlimitedLegs = QStringLiteral("Unlimited number of legs");
    switch (gameType) {
    case 0:  // legs
        // Zero legs stands for no limit here, whereas BestOfText() returns an empty text for it.
        return bestOfLegs == 0 ? unlimitedLegs : bestOfLegsText;
    case 1:  // sets
        return QStringLiteral("Best of %1, %2.")
            .arg(bestOfSets == 0 ? QStringLiteral("unlimited. sets") : SetsText(bestOfSets), LegsText(bestOfLegs));
    case 2:  // team
        return bestOfLegsText;
    case 4:  // six nations: every player meets every player of the other side
        if (bestOfLegs != 0) return bestOfLegsText;
        // The count is the product of the two sides: 5 x 5 = 25 for even player types, 3 x 3 = 9
        // for odd ones such as 1 and 3.
        return QStringLiteral("Playing all %1 legs").arg(playerType % 2 == 0 ? 25 : 9);
    case 7:  // premier league
        if (bestOfLegs <= 0) return unlimitedLegs;
        // Integer division plus one gives the smallest majority: 7 legs need 4, and 12 legs need
        // 7.
        return QStringLiteral("%1, or first to %2").arg(LegsText(bestOfLegs), LegsText(bestOfLegs / 2 + 1));
    case 3:  // county
    case 5:  // super league
    case 6:  // celtic cup
        return QStringLiteral("%1, %2.").arg(SetsText(bestOfSets), LegsText(bestOfLegs));
    // Cricket (8) and unknown game types have no format text.
    default:
        return {};
    }
}

QString SafeFileNamePart(const QString& text) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // Refused characters are dropped, not replaced, so "A/B: 1" becomes "AB 1" and different
        // texts can end up as the same name. Surrogate halves belong to neither category, so
        // letters outside the basic plane pass through whole.
        if (refused.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        s += c;
    }
    return s;
}
