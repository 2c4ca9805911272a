/*
 * Supplies a repeating timer that runs only while it has something to do, and a marquee driven by
 * it. The marquee keeps two ready-made pictures: a still one holding the letter colours, and a
 * moving one in the background colour with the letters cut out as holes. Changes of text, colour,
 * edge, font or size rebuild both through BuildPictures, while a tick only shifts m_x and asks for
 * a repaint. paintEvent then lays the moving picture over the still one.
 */
#include "controls/cmpScrolltext.h"

#include "platform/KsmPrompter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

// ---- timer ----------------------------------------------------------------------------

TKsmTimer::TKsmTimer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TKsmTimer::DoTimer);
}

TKsmTimer::~TKsmTimer() {
    // No tick may reach a receiver that is being torn down.
    m_enabled = false;
    m_timer.stop();
    // Disconnecting can run UpdateTimer through disconnectNotify; with m_enabled already false it
    // can only stop the timer, not start it again.
    disconnect(this, &TKsmTimer::OnTimer, nullptr, nullptr);
}

bool TKsmTimer::HasReceiver() const { return isSignalConnected(QMetaMethod::fromSignal(&TKsmTimer::OnTimer)); }

// Connecting the first receiver is what starts an enabled timer. A further connection passes
// through here as well and starts the running interval afresh.
void TKsmTimer::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&TKsmTimer::OnTimer)) UpdateTimer();
}

void TKsmTimer::disconnectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&TKsmTimer::OnTimer)) UpdateTimer();
}

void TKsmTimer::UpdateTimer() {
    // An interval of 0 means no ticks (a QTimer of 0 would fire at every pass
    // of the event loop).
    if (m_interval == 0 || !m_enabled || !HasReceiver()) {
        m_timer.stop();
        return;
    }
    m_timer.setTimerType(m_type == ttThread ? Qt::PreciseTimer : Qt::CoarseTimer);
    // QTimer takes a signed int, so an interval such as 3000000000 is held at INT_MAX instead of
    // turning negative.
    m_timer.start(static_cast<int>(std::min<unsigned>(m_interval, INT_MAX)));
}

void TKsmTimer::SetEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    UpdateTimer();
}

void TKsmTimer::SetInterval(unsigned ms) {
    if (ms == m_interval) return;
    m_interval = ms;
    UpdateTimer();
}

void TKsmTimer::SetTimerType(TKsmTimerType t) {
    if (t == m_type) return;
    m_type = t;
    m_timer.stop();
    UpdateTimer();
}

void TKsmTimer::DoTimer() {
    if (!m_enabled) return;
    // Qt does not support exceptions thrown through its event loop, so a std::exception from a
    // receiver ends here as a message. The timer stays enabled afterwards.
    try {
        emit OnTimer();
    } catch (const std::exception& e) {
        ksm::prompter().message(ksm::BoxIcon::Error, QString(), QString::fromLocal8Bit(e.what()),
                                {QStringLiteral("OK")}, 0, 0);
    }
}

// ---- marquee --------------------------------------------------------------------------

TKsmScrolltext::TKsmScrolltext(QWidget* parent) : QWidget(parent), m_timer(new TKsmTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->SetInterval(50);
    // Switched off before the connection below, because connecting a receiver would start an
    // enabled timer. Ticks begin once SetActive enables it.
    m_timer->SetEnabled(false);
    connect(m_timer, &TKsmTimer::OnTimer, this, &TKsmScrolltext::Tick);
    resize(70, 18);
    // The letters begin one widget width into the text picture, so this offset puts the start of
    // the caption at the left edge.
    m_x = -width();
    // Qt holds back the resize event of a hidden widget, so the pictures are built here and not
    // left to resizeEvent.
    BuildPictures();
}

void TKsmScrolltext::SetCaption(const QString& text) {
    if (text == m_caption) return;
    m_caption = text;
    // The scroll position is kept, so a new text goes on from where the old one stood; RestartText
    // brings it in from the edge.
    BuildPictures();
}

void TKsmScrolltext::SetColor(const QColor& c) {
    m_color = c;
    BuildPictures();
}

void TKsmScrolltext::SetFontColor(const QColor& c) {
    m_fontColor = c;
    BuildPictures();
}

void TKsmScrolltext::SetEdgeWidth(int w) {
    if (w == m_edgeWidth) return;
    m_edgeWidth = w;
    BuildPictures();
}

void TKsmScrolltext::SetEdgeStyle(TEdgeStyle s) {
    if (s == m_edgeStyle) return;
    m_edgeStyle = s;
    BuildPictures();
}

void TKsmScrolltext::SetScrollDirection(TScrollDirection d) {
    if (d == m_direction) return;
    m_direction = d;
    BuildPictures();
    RestartText();
}

// Stopping leaves m_x alone, and scrolling resumes from the same place.
void TKsmScrolltext::SetActive(bool on) {
    if (on == m_active) return;
    m_active = on;
    m_timer->SetEnabled(on);
}

void TKsmScrolltext::RestartText() {
    // Either start shows a blank end of the picture, so the text enters from outside. With a
    // widget of 70 and a caption of 100 the picture is 240 wide: offset 0 shows columns 0 to 69,
    // offset -170 shows 170 to 239, and the letters lie between.
    m_x = m_direction == sdRightToLeft ? 0 : width() - m_text.width();
    update();
}

void TKsmScrolltext::Tick() {
    // A disabled marquee stands still although its timer goes on ticking.
    if (!isEnabled()) return;
    const int end = width() - m_text.width();
    if (m_direction == sdRightToLeft) {
        m_x -= m_pixelStep;
        // The jump back is not seen, because both ends show only background. Testing with <= also
        // brings the text back when a shorter caption has left m_x beyond the end.
        if (m_x <= end) m_x = 0;
    } else {
        m_x += m_pixelStep;
        if (m_x >= 0) m_x = end;
    }
    update();
}

QColor TKsmScrolltext::EdgeColour(const QColor& background, const QColor& font, int i, int edgeWidth) {
    // Also guards the division by edgeWidth - 1 below.
    if (edgeWidth <= 1) return background;
    // Column 0 is pure background and column edgeWidth - 1 pure font colour. With width 5,
    // background 0 and font 255, column 2 gives 2 x 255 / 4 = 127.5, rounded to 128.
    const int steps = std::min(i + 1, edgeWidth) - 1;
    // A multiply-then-divide that rounds to the nearest, halves away from zero.
    const auto blend = [&](int from, int to) {
        return from + static_cast<int>(std::lround(static_cast<double>(steps) * (to - from) / (edgeWidth - 1)));
    };
    return {blend(background.red(), font.red()), blend(background.green(), font.green()),
            blend(background.blue(), font.blue())};
}

void TKsmScrolltext::BuildPictures() {
    // A picture with no width or height would be null and could not be painted on, hence at least
    // 1 pixel each way.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    const QFontMetrics fm(font());

    // The text picture: background with the letters cut out of it.
    m_text = QImage(fm.horizontalAdvance(m_caption) + 2 * w, h, QImage::Format_ARGB32_Premultiplied);
    m_text.fill(m_color);
    if (!m_caption.isEmpty()) {
        QPainter p(&m_text);
        p.setFont(font());
        // DestinationOut removes the background wherever a letter is drawn. Only the pen's opacity
        // counts, not its black, and the picture needs its alpha channel to hold the holes.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.setPen(Qt::black);
        p.drawText(m_text.rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }

    // The edge picture: the font colour, fading to the background at the ends.
    m_edge = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    m_edge.fill(m_fontColor);
    {
        QPainter p(&m_edge);
        for (int i = 0; i < m_edgeWidth; ++i) {
            p.setPen(EdgeColour(m_color, m_fontColor, i, m_edgeWidth));
            // i counts inwards from the edge, so the background colour is outermost. Any style
            // other than esLeft and esRight gets both sides.
            if (m_edgeStyle != esRight) p.drawLine(i, 0, i, h - 1);
            if (m_edgeStyle != esLeft) p.drawLine(w - 1 - i, 0, w - 1 - i, h - 1);
        }
    }
    update();
}

void TKsmScrolltext::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // The fade stays fixed to the widget while the holes move across it, so letters dissolve as
    // they near a faded edge.
    p.drawImage(0, 0, m_edge);
    p.drawImage(m_x, 0, m_text);
}

void TKsmScrolltext::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    BuildPictures();
}

void TKsmScrolltext::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) BuildPictures();
}

void TKsmScrolltext::mousePressEvent(QMouseEvent* e) {
    // Receivers get Qt's own event object, which is valid only during the call, so a queued
    // connection must not use it.
    emit OnMouseDown(e);
    QWidget::mousePressEvent(e);
}

void TKsmScrolltext::mouseReleaseEvent(QMouseEvent* e) {
    emit OnMouseUp(e);
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // letting go outside cancels the click. OnMouseUp is emitted either way, and first.
    if (rect().contains(e->position().toPoint())) emit OnClick();
    QWidget::mouseReleaseEvent(e);
}
