#pragma once
// Helpers for driving the edit controls offscreen.

#include "support/KsmPrintTo.h"
#include "controls/KsmCustomEdit.h"
#include "support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

// A test of a control drawn as the style the program uses draws it.
class FusionStyleTest : public KsmTestBase {
protected:
    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("fusion"))};
};

// Sets the default locale for one test and puts the old one back.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Counts the beeps of the edit controls while it lives.
class BeepCounter {
public:
    BeepCounter() { m_old = TKsmCustomEdit::setBeepHook([this] { ++count; }); }
    ~BeepCounter() { TKsmCustomEdit::setBeepHook(m_old); }
    int count = 0;

private:
    std::function<void()> m_old;
};

// Shows a top-level widget and waits until it is the active window.
inline bool ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Replaces the text of a line edit and puts the caret at `caret`.
inline void SetTextAt(QLineEdit& e, const QString& text, int caret) {
    e.setText(text);
    e.setCursorPosition(caret);
}

// Pixels of two pictures of one size apart by more than `levels` in any channel.
inline int PixelsApart(const QImage& a, const QImage& b, int levels) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels ||
                std::abs(qBlue(p) - qBlue(q)) > levels)
                ++apart;
        }
    return apart;
}

// A window drawn by `style`, its ground of colour `ground` when that is valid.
inline void SetStyleAndGround(QWidget& window, QStyle* style, const QColor& ground) {
    window.setStyle(style);
    if (!ground.isValid()) return;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, ground);
    window.setPalette(pal);
}

// How two pictures of one size differ: the pixels that differ and the
// largest difference of a channel among them.
struct PictureDifference {
    int pixels = 0;
    int most = 0;
};

inline PictureDifference ComparePictures(const QImage& a, const QImage& b) {
    PictureDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (most == 0) continue;
            ++d.pixels;
            d.most = std::max(d.most, most);
        }
    return d;
}
