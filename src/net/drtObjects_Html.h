#pragma once
// What generated web pages share: a CSS rule for a table-cell class and a
// colour as HTML colour text.

#include <QFont>
#include <QString>

// "#RRGGBB" of a stored colour ($00BBGGRR; system colours resolved first).
QString HtmlColorText(quint32 color);
// Text for an HTML page: markup characters escaped, every character beyond
// ASCII as a numeric reference (the page then reads right in any charset).
QString HtmlText(const QString& text);

class TKsmStyle {
public:
    explicit TKsmStyle(const QString& name);

    quint8 Alignment = 0;          // 0 left, 1 right, 2 center
    quint32 Background = 0xFFFFFF; // stored colour
    QFont Font;                    // name, size in points, styles
    quint32 FontColor = 0;         // stored colour
    QString Name;                  // the cell class
    int Width = 0;                 // 0: no width

    void SetAlignment(int a) { Alignment = static_cast<quint8>(a < 0 || a > 2 ? 0 : a); }
    void SetBackground(quint32 c) { Background = c; }
    void SetWidth(int w) { Width = w; }
    // The rule, lines joined with CR LF ("td.<Name>" .. "}").
    void BuildCssRule(QString& text) const;
};
