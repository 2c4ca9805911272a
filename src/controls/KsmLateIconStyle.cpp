#include "controls/KsmLateIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <algorithm>

namespace {

// An icon whose pictures the style gives on the first question about it;
// every question after that goes to that icon.
class LateIconEngine : public QIconEngine {
public:
    // The arrow of a bar of right-to-left text points the other way: the
    // direction is what the question said, or the program's.
    LateIconEngine(const QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // As an engine's own: at the size asked, whatever the screen's scale.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, qreal(1), mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("KsmLateIcon"); }
    QIconEngine* clone() const override {
        auto* copy = new LateIconEngine(m_style, m_which, m_direction);
        copy->m_icon = m_icon;
        copy->m_read = m_read;
        return copy;
    }

private:
    QIcon& icon() {
        if (!m_read) {
            m_read = true;
            // The style may be gone (a style replaced while the program
            // runs): the icon is then empty, as a style without it gives.
            QStyleOption option;
            option.direction = m_direction;
            if (m_style) m_icon = m_style->standardIcon(m_which, &option);
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    QIcon m_icon;
    bool m_read = false;
};

} // namespace

KsmLateIconStyle::KsmLateIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon KsmLateIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new LateIconEngine(baseStyle(), standardIcon,
                                        option ? option->direction : QGuiApplication::layoutDirection()));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void KsmLateIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    // Qt's raster engine hands a line of about 96 pixels or more to its
    // thread pool in pieces and waits until every piece is drawn. The frame
    // around a tab widget's pages is as tall as the window: its edges went
    // out in dozens of pieces at a window's first paint (the player
    // register's first opening waited on other threads three times as often
    // as a bare list does), each a wait for a processor on a busy machine.
    // Clipped to bands of fewer rows, the same pixels are drawn on this
    // thread alone. Only a style known to keep the painter's clip (as the
    // platform's usual style does) is asked band by band: one that set its
    // own would draw its shaded lines once a band, one over the other.
    constexpr int kBandRows = 32;
    const bool keepsClip = baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    if (element != PE_FrameTabWidget || !keepsClip || !option || !painter || option->rect.height() <= kBandRows) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect area = option->rect;
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        painter->save();
        painter->setClipRect(QRect(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top)),
                             Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
}
