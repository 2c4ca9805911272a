/*
 * Draws the scroll bars of a scroll area in short pieces. A proxy style set on both bars catches
 * their painting and passes the base style's drawing, as a callable, to the band painter. That
 * calls it once per band on an off-screen picture and copies each picture to the real painter.
 * Nothing is kept between paints.
 */
#include "controls/KsmBandedScrollBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace ksm {

void PaintScrollBarInBands(const QStyleOptionComplex* option, QPainter* painter,
                           const std::function<void(QPainter*)>& draw) {
    // A band's picture holds no more rows than the band (a clip alone would
    // not do: a style may set its own).
    const QRect all = option->rect;
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool across = bar && bar->orientation == Qt::Horizontal;
    constexpr int kBand = 32;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const int length = across ? all.width() : all.height();
    // A length of 100 gives bands at 0, 32, 64 and 96, the last only 4 long.
    for (int at = 0; at < length; at += kBand) {
        const int size = qMin(kBand, length - at);
        const QRect part = across ? QRect(all.left() + at, all.top(), size, all.height())
                                  : QRect(all.left(), all.top() + at, all.width(), size);
        // Sized in device pixels: at a ratio of 1.5 a band of 32 takes 48.
        QImage band(part.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        band.fill(Qt::transparent);
        {
            QPainter p(&band);
            p.setRenderHints(painter->renderHints());
            // Shifts the bar so that this band's corner falls on the picture's origin.
            p.translate(-part.topLeft());
            draw(&p);
        }
        painter->drawImage(part.topLeft(), band);
    }
}

namespace {

class TBandedScrollBarStyle : public QProxyStyle {
public:
    // Built from the style's name, so the proxy owns a separate instance and not the application's
    // own.
    TBandedScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ScrollBar || option->rect.isEmpty()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        PaintScrollBarInBands(option, painter, [&](QPainter* p) {
            QProxyStyle::drawComplexControl(control, option, p, widget);
        });
    }
};

} // namespace

void DrawScrollBarsInBands(QAbstractScrollArea* area) {
    auto* style = new TBandedScrollBarStyle;
    // setStyle takes no ownership; the parent frees the style.
    style->setParent(area);
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}

} // namespace ksm
