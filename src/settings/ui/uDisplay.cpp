/*
 * Builds a small fixed-size progress window and ties its time on screen to a scoped object. The
 * WorkingPopup constructor starts the ring, shows the window without blocking and paints it; the
 * destructor closes it, so an early return or an exception in the work still takes it down.
 */
#include "settings/ui/uDisplay.h"

#include "controls/KsmCircularProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TfrmDisp::TfrmDisp(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmDisp"));
    setWindowTitle(QStringLiteral("Working....."));
    setFixedSize(295, 66);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(206, 210, 210));
    setPalette(pal);

    aProg = new KsmCircularProgress(this);
    aProg->setGeometry(0, 0, 66, 66);

    labTxt = new QLabel(QStringLiteral("-"), this);
    labTxt->setGeometry(70, 23, 222, 18);
    labTxt->setAlignment(Qt::AlignCenter);
    labTxt->setStyleSheet(QStringLiteral(
        "QLabel { color: black; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgb(251, 252, 4), stop:1 rgb(232, 127, 8)); }"));

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

WorkingPopup::WorkingPopup(QWidget* owner, const QString& text) : m_disp(std::make_unique<TfrmDisp>(owner)) {
    m_disp->aProg->setRunning(true);
    m_disp->labTxt->setText(text);
    m_disp->show();
    // Let it paint before the work takes the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WorkingPopup::~WorkingPopup() {
    m_disp->close();
}
