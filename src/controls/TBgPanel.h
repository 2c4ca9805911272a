#pragma once
// A panel with a background colour and an optional picture, tiled, centred or
// stretched over it. Several panels may share one picture.

#include <QColor>
#include <QPixmap>
#include <QWidget>

enum TBgPictureMode { pmTiled = 0, pmCentred = 1, pmStretched = 2 };

class TBgPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBgPanel(QWidget* parent = nullptr);

    QColor Color() const { return m_color; }
    // Repaints the panel where no child that fills its own background
    // covers it.
    void SetColor(const QColor& c);

    QPixmap Picture() const { return m_picture; }
    // A null pixmap removes the picture.
    void SetPicture(const QPixmap& pm);
    bool HasPicture() const { return !m_picture.isNull(); }

    TBgPictureMode PictureMode() const { return m_mode; }
    // Any other number than 1 or 2 counts as tiled.
    void SetPictureMode(int mode);

    // The Tag of the panel (free for its owner).
    int Tag() const { return m_tag; }
    void SetTag(int t) { m_tag = t; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_color = QColor(0x28, 0x28, 0x28);
    QPixmap m_picture;
    TBgPictureMode m_mode = pmTiled;
    int m_tag = 0;
};
