#pragma once
// The program's style: the platform's own, except that the arrows of a menu
// bar or tool bar too narrow for its entries are read from their picture
// files when first drawn, not when the bar is made. Every menu bar asks for
// its arrow as it is made and shows it only when the window is too narrow
// for the menus; reading it woke every image plugin the system has, which
// made a start load three libraries for a picture it never shows. The
// frame around a tab widget's pages is painted as the platform's style
// paints it, band by band of a few rows, so that its paint stays on the
// program's own thread.

#include <QProxyStyle>

class KsmLateIconStyle : public QProxyStyle {
public:
    // Over `base` (owned); none: the platform's default style, or the one
    // the user chose with -style.
    explicit KsmLateIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // The frame of a tab widget's pages band by band (see the source).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
