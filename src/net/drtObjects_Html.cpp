/*
 * Turns stored colours, plain text and table-cell styles into HTML and CSS text; a style is filled
 * in first, and its rule is then built from the values it holds at that moment.
 */
#include "net/drtObjects_Html.h"

#include "data/base/drtUtils_Text.h"

// Red sits in the lowest byte of a stored colour, so 0x0000FF gives "#FF0000".
QString HtmlColorText(quint32 color) { return ColorToHtml(ColorFromTColor(color)); }

QString HtmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Goes by code points, not UTF-16 units, so a surrogate pair yields one reference: U+1F600
    // becomes number 128512.
    for (uint cp : text.toUcs4()) {
        switch (cp) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            // Tabs and line breaks become blanks too.
            if (cp < 0x20 || cp == 0x7F) out += QLatin1Char(' ');
            else if (cp < 0x80) out += QChar(static_cast<char16_t>(cp));
            else out += QStringLiteral("&#%1;").arg(cp);
        }
    }
    return out;
}

TKsmStyle::TKsmStyle(const QString& name) : Name(name) {
    Font.setFamily(QStringLiteral("Arial"));
    // BuildCssRule prints pointSize(), which is -1 for a font sized in pixels.
    Font.setPointSize(8);
}

void TKsmStyle::BuildCssRule(QString& text) const {
    // Bold only when the style set is exactly bold.
    const bool onlyBold = Font.bold() && !Font.italic() && !Font.underline() && !Font.strikeOut();
    // Indexed by Alignment, a public field that can bypass SetAlignment: 5 falls back to left.
    static const char* const kAlign[] = {"left", "right", "center"};
    QStringList lines;
    lines << QStringLiteral("td.") + Name << QStringLiteral("{")
          << QStringLiteral("font: ") + (onlyBold ? QStringLiteral(" bold ") : QString()) +
                 QStringLiteral("%1px ").arg(Font.pointSize()) + Font.family() + QStringLiteral(", sans-serif;")
          << QStringLiteral("background-color: ") + HtmlColorText(Background) + QLatin1Char(';')
          << QStringLiteral("color: ") + HtmlColorText(FontColor) + QLatin1Char(';')
          << QStringLiteral("text-align: ") + QLatin1String(kAlign[Alignment > 2 ? 0 : Alignment]) + QLatin1Char(';');
    if (Width > 0) lines << QStringLiteral("width: %1;").arg(Width);
    lines << QStringLiteral("}");
    text = lines.join(QStringLiteral("\r\n"));
}
