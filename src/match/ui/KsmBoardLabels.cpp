#include "match/ui/KsmBoardLabels.h"
#include "platform/KsmFontFamilies.h"

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/objects/drtObjects_Services.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

THLabel* NewBoardLabel(QWidget* parent, const QString& name, const QString& header, const QString& caption,
                       const QColor& fontColour) {
    auto* l = new THLabel(parent);
    l->setObjectName(name);
    l->SetColor(Qt::black);
    l->SetFontColor(fontColour);
    l->SetHeader(header);
    l->SetHeaderColor(QColor(0xF1, 0xEF, 0xED));
    l->SetHeaderFontColor(Qt::black);
    QFont hf(ArialFamily());
    hf.setBold(true);
    hf.setPixelSize(12);
    l->SetHeaderFont(hf);
    QFont f(ArialFamily());
    f.setBold(true);
    f.setPixelSize(24);
    l->setFont(f);
    // The board's own fitting is six small steps; a longer name (two clubs
    // of a team match) is drawn smaller still, never cut at both ends.
    l->SetCaptionFits(true);
    l->SetCaption(caption);
    return l;
}

TKsmScrolltext* NewBoardScroll(QWidget* parent, int pixelStep) {
    auto* s = new TKsmScrolltext(parent);
    s->setObjectName(QStringLiteral("vrScroll"));
    QFont f(ArialFamily());
    f.setPixelSize(32);
    s->setFont(f);
    s->SetColor(Qt::black);
    s->SetFontColor(QColor(255, 255, 0));
    s->SetScrollDirection(sdRightToLeft);
    s->SetPixelStep(pixelStep);
    s->SetInterval(20);
    s->SetCaption(QStringLiteral("Test"));
    s->SetActive(true);
    return s;
}

void LoadBoardLogo(QLabel& label) {
    const QImage logo = TKsmJPEGBitmap::LoadJpeg(QStringLiteral("ksmlogojpg"));
    label.setPixmap(QPixmap::fromImage(logo));
    label.resize(logo.size());
}

QRect BoardScreenGeometry(const QWidget& board) {
    const QScreen* scr = board.screen() ? board.screen() : QGuiApplication::primaryScreen();
    return scr ? scr->geometry() : QRect(0, 0, 1024, 768);
}

int BoardFontSize(int bodyHeight) { return std::max(1, bodyHeight * 7 / 10); }

void SetBoardFontSize(THLabel& label, int pixels) {
    QFont f = label.font();
    f.setPixelSize(std::max(1, pixels));
    label.setFont(f);
}

int BoardFontSizeOf(const THLabel& label) { return label.font().pixelSize(); }

void FitBoardName(THLabel& label, THLabel* partner) {
    const QString upper = label.Caption().toUpper();
    if (upper != label.Caption()) {
        label.SetCaption(upper);  // its change comes back here
        return;
    }
    if (upper == QLatin1String("PLAYER")) return;
    QFont f = label.font();
    const auto textWidth = [&] { return QFontMetrics(f).horizontalAdvance(upper); };
    for (int step = 0; step < 6; ++step) {
        if (label.width() >= textWidth() + 10) break;
        f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * 0.95)));
        if (textWidth() + 5 < label.width()) break;
    }
    label.setFont(f);
    if (!partner) return;
    // A name still too wide after the six steps is drawn smaller yet (the
    // label's own fitting). The pair shows in one size: the smaller of the
    // sizes the two are drawn at, whichever of them was fitted last.
    const int size = std::min(label.CaptionPaintFont().pixelSize(), partner->CaptionPaintFont().pixelSize());
    if (size < f.pixelSize()) SetBoardFontSize(label, size);
    if (size < BoardFontSizeOf(*partner)) SetBoardFontSize(*partner, size);
}
