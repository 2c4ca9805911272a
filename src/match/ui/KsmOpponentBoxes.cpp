/*
 * Creates and removes the small windows shown over a scoring window while a computer opponent
 * throws. Both kinds are built through NewBox and taken down through Close, and the guarded
 * pointers m_throwing and m_darts record which is open. Dart texts can be set only between opening
 * and closing the dart window.
 */
#include "match/ui/KsmOpponentBoxes.h"
#include "platform/KsmFontFamilies.h"

#include <QLabel>
#include <QWidget>

QWidget* KsmOpponentBoxes::NewBox(const char* name, QSize size, const QColor& colour) {
    auto* box = new QWidget(m_window, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    box->setObjectName(QString::fromLatin1(name));
    // Without this, showing the box would activate it and take the keyboard away from the entry
    // box.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setFixedSize(size);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::white);
    box->setPalette(pal);
    const QPoint centre = m_window->mapToGlobal(m_window->rect().center());
    // Half the size is taken off the centre, so a box of 205 by 40 starts 102 pixels left of it
    // and 20 above.
    box->move(centre - QPoint(size.width() / 2, size.height() / 2));
    return box;
}

void KsmOpponentBoxes::Close(QPointer<QWidget>& box) {
    if (!box) return;
    box->hide();
    box->deleteLater();
    // deleteLater destroys the box only once control is back in the event loop. Clearing the
    // pointer now makes the box count as closed at once, so a new one can be opened straight away.
    box.clear();
    m_window->update();
}

bool KsmOpponentBoxes::ShowThrowing(bool on) {
    if (!on) {
        Close(m_throwing);
        return false;
    }
    if (m_throwing) return false;
    QWidget* box = NewBox("frmThrowing", {205, 40}, QColor(0, 0, 255));
    auto* panel = new QWidget(box);
    // One pixel smaller on each side than the box, so the box's blue shows as a thin frame around
    // the black panel.
    panel->setGeometry(1, 1, 203, 38);
    panel->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);
    auto* label = new QLabel(QStringLiteral("Throwing..."), panel);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont f(ArialFamily());
    f.setBold(true);
    f.setPixelSize(16);
    label->setFont(f);
    label->setPalette(pal);
    label->setGeometry(2, (panel->height() - 26) / 2, 201, 26);
    m_throwing = box;
    box->show();
    return true;
}

void KsmOpponentBoxes::ShowDarts(bool on) {
    if (!on) {
        // The labels are children of the box and are destroyed with it, so their pointers are
        // dropped first.
        if (m_darts) m_labels.fill(nullptr);
        Close(m_darts);
        return;
    }
    if (m_darts) return;
    QWidget* box = NewBox("frmDarts", {275, 80}, Qt::black);
    QFont f(ArialFamily());
    f.setBold(true);
    f.setPointSize(14);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(box);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(f);
        label->setPalette(box->palette());
        // The three rows start at 3, 29 and 55 pixels from the top.
        label->setGeometry(2, 3 + 26 * i, 271, 26);
        m_labels[static_cast<size_t>(i)] = label;
    }
    m_darts = box;
    box->show();
}

void KsmOpponentBoxes::SetDartText(int index, const QString& text) {
    if (m_darts && index >= 0 && index < 3) m_labels[static_cast<size_t>(index)]->setText(text);
}

QString KsmOpponentBoxes::DartText(int index) const {
    return m_darts && index >= 0 && index < 3 ? m_labels[static_cast<size_t>(index)]->text() : QString();
}
