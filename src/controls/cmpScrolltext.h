#pragma once
// A marquee that scrolls one line of text across a strip whose ends fade into
// the background, and the timer that drives it.
//
// Both timer types tick on the UI thread: every tick of a marquee paints, so
// it must run there anyway. `ttThread` asks for a precise timer, `ttSystem`
// for an ordinary one; `Priority` and `SyncEvent` are kept for callers that
// set them and change nothing.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

enum TKsmTimerType { ttThread, ttSystem };

class TKsmTimer : public QObject {
    Q_OBJECT
public:
    explicit TKsmTimer(QObject* parent = nullptr);
    ~TKsmTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // Milliseconds between ticks; 0 stops the ticks.
    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned ms);
    TKsmTimerType TimerType() const { return m_type; }
    void SetTimerType(TKsmTimerType t);
    bool SyncEvent() const { return m_syncEvent; }
    void SetSyncEvent(bool on) { m_syncEvent = on; }
    QThread::Priority Priority() const { return m_priority; }
    void SetPriority(QThread::Priority p) { m_priority = p; }

    // Whether ticks are being made (enabled, an interval, a receiver).
    bool Ticking() const { return m_timer.isActive(); }

signals:
    void OnTimer();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void UpdateTimer();
    void DoTimer();
    bool HasReceiver() const;

    QTimer m_timer;
    bool m_enabled = true;
    unsigned m_interval = 1000;
    TKsmTimerType m_type = ttThread;
    bool m_syncEvent = true;
    QThread::Priority m_priority = QThread::NormalPriority;
};

enum TEdgeStyle { esLeft, esRight, esBoth };
enum TScrollDirection { sdLeftToRight, sdRightToLeft };

class TKsmScrolltext : public QWidget {
    Q_OBJECT
public:
    explicit TKsmScrolltext(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c);

    bool Threaded() const { return m_timer->TimerType() == ttThread; }
    void SetThreaded(bool on) { m_timer->SetTimerType(on ? ttThread : ttSystem); }
    int Interval() const { return static_cast<int>(m_timer->Interval()); }
    // A negative interval counts as 0: no ticks.
    void SetInterval(int ms) { m_timer->SetInterval(static_cast<unsigned>(std::max(0, ms))); }
    int EdgeWidth() const { return m_edgeWidth; }
    void SetEdgeWidth(int w);
    TEdgeStyle EdgeStyle() const { return m_edgeStyle; }
    void SetEdgeStyle(TEdgeStyle s);
    TScrollDirection ScrollDirection() const { return m_direction; }
    void SetScrollDirection(TScrollDirection d);
    int PixelStep() const { return m_pixelStep; }
    void SetPixelStep(int step) { m_pixelStep = step; }
    bool Active() const { return m_active; }
    void SetActive(bool on);

    TKsmTimer* Timer() const { return m_timer; }
    // Where the text picture is drawn.
    int TextX() const { return m_x; }
    // The caption between two widths of background; its letters are holes
    // through which the edge picture shows.
    const QImage& TextPicture() const { return m_text; }
    // The font colour, with the ends fading into the background colour.
    const QImage& EdgePicture() const { return m_edge; }
    // One step of the scrolling, as a tick makes it (only while enabled).
    void Tick();

    // The colour of line i of an edge `edgeWidth` wide, from the background to
    // the font colour (line 0 is pure background).
    static QColor EdgeColour(const QColor& background, const QColor& font, int i, int edgeWidth);

signals:
    void OnClick();
    void OnMouseDown(QMouseEvent* e);
    void OnMouseUp(QMouseEvent* e);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void BuildPictures();
    void RestartText();

    TKsmTimer* m_timer;
    QString m_caption;
    QColor m_color = QColor(0, 0, 0);
    QColor m_fontColor = QColor(255, 255, 255);
    int m_edgeWidth = 15;
    TEdgeStyle m_edgeStyle = esBoth;
    TScrollDirection m_direction = sdLeftToRight;
    int m_pixelStep = 1;
    bool m_active = false;
    int m_x = 0;
    QImage m_text;
    QImage m_edge;
};
