#pragma once
// The main window's look without any widget: the menu colours kept in the
// settings section "Colours", the stripes of a gradient fill, the links of
// the painted background, and the writer of the menu texts' "lang.ini".

#include <QColor>
#include <QList>
#include <QString>

namespace ksm {

struct MenuColours {
    QColor ItemColor{250, 250, 250};
    QColor SeparatorColor{221, 231, 238};
    QColor LineColor{197, 197, 197};
    QColor FontColor{0, 21, 110};
    QColor DisabledFontColor{216, 197, 222};
    QColor GutterColor{233, 238, 238};
    QColor GradientStart{228, 232, 239};
    QColor GradientEnd{184, 197, 222};
    QColor LowerGradientStart{171, 186, 216};
    QColor LowerGradientEnd{228, 232, 239};
};

// The stored default of menu colour "Colours\clM<n>" (n = 1..9): a colour
// value, or the info background's system colour for 1 and 9.
quint32 MenuColourDefault(int n);

// Reads "Colours\clM1" .. "clM8" into `menu` (with their defaults) and
// returns the window colour "Colours\clM9" (default the info background).
QColor LoadMenuColours(MenuColours& menu);

// One stripe of a gradient fill: [from, to) along the gradient, one colour.
struct GradientStripe {
    int from = 0;
    int to = 0;
    QColor color;
};
// Cuts [start, start + length) into `steps` stripes; stripe i (1..steps)
// takes from + round(i x change): the first is already one step on from
// `from`. Halves round to even. No stripes for steps < 1.
QList<GradientStripe> GradientStripes(int start, int length, int steps, const QColor& from, const QColor& to);

// The background link under a client point: 1..4, or 0. A row shared by two
// links belongs to the higher number.
int HotSpotAt(int x, int y);

// A value of a plain INI file.
struct IniValue {
    QString section;
    QString key;
    QString value;
};
// Writes the values into the INI text file `path` (UTF-8, "key=value" as
// given, no quoting): keys already there are replaced in place, new ones go
// at the end of their section, and every other line stays. False when the
// file cannot be written.
bool WritePlainIni(const QString& path, const QList<IniValue>& values);

} // namespace ksm
