// The main window's painted background: logo, bands, lines, title and the
// four links over the window colour, placed from the bottom of the window.

#include "app/drtMdiMain.h"
#include "platform/KsmFontFamilies.h"

#include "data/objects/drtObjects_Services.h"

#include <QMdiArea>
#include <QPainter>
#include <QStatusBar>

namespace {

QFont TextFont(int points, bool bold) {
    QFont f(ArialFamily());
    f.setPointSize(points);
    f.setBold(bold);
    // Outline fonts only: the text keeps its shape at any size.
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

} // namespace

void TfrmMDImain::LoadLogoAndStatus() {
    TKsmJPEGBitmap::LoadBitmap(QStringLiteral("KSMLOGOJPG"), imgLogo);
    ShowCurrentDatabase();
}

QSize TfrmMDImain::BackgroundClientSize() const {
    // The window's client below the menu: the client area and the status bar.
    const int sh = statusBar() && statusBar()->isVisible() ? statusBar()->height() : 0;
    return {m_mdi->width(), m_mdi->height() + sh};
}

void TfrmMDImain::PaintBackground(QPainter& p) {
    const QSize client = BackgroundClientSize();
    const int cw = client.width();
    const int ch = client.height();
    const int sh = statusBar() && statusBar()->isVisible() ? statusBar()->height() : 0;
    const int lw = imgLogo.width();
    const int lh = imgLogo.height();
    const int bandRight = cw - lw - 8;

    if (!imgLogo.isNull()) p.drawImage(bandRight, ch - lh - sh - 15, imgLogo);
    p.fillRect(QRect(0, ch - 50, bandRight, 5), QColor(232, 127, 8));
    p.fillRect(QRect(0, ch - 40, bandRight, 5), QColor(251, 252, 4));
    const struct {
        int y;
        QColor colour;
    } lines[] = {{ch - 43, QColor(64, 64, 64)},
                 {ch - 35, QColor(232, 127, 8)},
                 {ch - 40, QColor(232, 127, 8)},
                 {ch - 45, QColor(251, 252, 4)},
                 {ch - 50, QColor(251, 252, 4)}};
    for (const auto& l : lines) p.fillRect(QRect(0, l.y, bandRight, 1), l.colour);

    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(TextFont(11, true));
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(QPoint(3, ch - 67), QPoint(cw - 1, ch - 21)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               TitleText);

    static const char* const kLinks[] = {"-Add player(s)", "-New match", "-Downloads", "-Match log"};
    p.setFont(TextFont(10, false));
    p.setPen(QColor(160, 160, 164));
    for (int i = 0; i < 4; ++i)
        p.drawText(QRect(10, 10 + 16 * i, 90, 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromLatin1(kLinks[i]));
}
