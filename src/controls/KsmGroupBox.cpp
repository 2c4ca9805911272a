#include "controls/KsmGroupBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

// The style's frame picture, ring by ring from the outside: a clear pixel
// (above and to the left only), a line of grey 0x75 at 0x32/255, a shade of
// black at 7/255, and inside black at 3/255. The line's corner pixels are
// all but clear (the picture's rounding), so they are left out.
constexpr int kFrameTopMargin = 3;
constexpr int kLineAlpha = 0x32;
constexpr int kLineGrey = 0x75;
constexpr int kShadeAlpha = 7;
constexpr int kInsideAlpha = 3;

QColor Over(const QColor& under, int grey, int alpha) {
    const auto mix = [&](int c) { return (grey * alpha + c * (255 - alpha) + 127) / 255; };
    return QColor(mix(under.red()), mix(under.green()), mix(under.blue()));
}

} // namespace

void KsmGroupBox::paintEvent(QPaintEvent* event) {
    QWidget* under = parentWidget();
    const bool knownUnder = under && (under->isWindow() || under->autoFillBackground());
    if (!knownUnder || isFlat() || style()->name() != QLatin1String("fusion")) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    QRect r = style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, this);
    int top = kFrameTopMargin;
    if (isCheckable() || !title().isEmpty())
        top += std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), opt.fontMetrics.height());
    r.setTop(r.top() + top);

    QPainter p(this);
    if (r.width() >= 6 && r.height() >= 6) {
        const QColor ground = under->palette().color(under->backgroundRole());
        const QRect line = r.adjusted(1, 1, 0, 0);
        const QColor lineColour = Over(ground, kLineGrey, kLineAlpha);
        p.fillRect(line.left() + 1, line.top(), line.width() - 2, 1, lineColour);
        p.fillRect(line.left() + 1, line.bottom(), line.width() - 2, 1, lineColour);
        p.fillRect(line.left(), line.top() + 1, 1, line.height() - 2, lineColour);
        p.fillRect(line.right(), line.top() + 1, 1, line.height() - 2, lineColour);
        const QRect shade = line.adjusted(1, 1, -1, -1);
        const QColor shadeColour = Over(ground, 0, kShadeAlpha);
        p.fillRect(shade.left(), shade.top(), shade.width(), 1, shadeColour);
        p.fillRect(shade.left(), shade.bottom(), shade.width(), 1, shadeColour);
        p.fillRect(shade.left(), shade.top() + 1, 1, shade.height() - 2, shadeColour);
        p.fillRect(shade.right(), shade.top() + 1, 1, shade.height() - 2, shadeColour);
        p.fillRect(shade.adjusted(1, 1, -1, -1), Over(ground, 0, kInsideAlpha));
    }
    // The title and the check box as the style draws them.
    opt.subControls &= ~QStyle::SC_GroupBoxFrame;
    style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
}
