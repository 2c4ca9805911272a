#include "reports/ui/KsmOutputWait.h"

#include <QApplication>
#include <QProgressDialog>

KsmOutputWait::KsmOutputWait(const QString& target) : m_target(target) { m_waiting.start(); }

KsmOutputWait::~KsmOutputWait() = default;

ksm::OutputStep KsmOutputWait::step() {
    return [this](qint64 written, qint64 total) { return onStep(written, total); };
}

bool KsmOutputWait::onStep(qint64 written, qint64 total) {
    constexpr int kScale = 1000;
    if (!m_box && m_waiting.elapsed() >= kShowAfterMs) {
        m_box = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        m_box->setWindowTitle(QStringLiteral("Printing"));
        m_box->setWindowModality(Qt::ApplicationModal);
        m_box->setCancelButtonText(QStringLiteral("Cancel"));
        m_box->setRange(0, kScale);
        // The box stays until the write ends, whatever its bar shows.
        m_box->setAutoClose(false);
        m_box->setAutoReset(false);
        m_box->setMinimumDuration(0);
        QObject::connect(m_box.get(), &QProgressDialog::canceled, [this] { m_cancelled = true; });
        m_box->show();
    }
    if (m_box) {
        m_box->setLabelText(QStringLiteral("Printing to %1\n%2 of %3 KB taken")
                                .arg(m_target)
                                .arg(written / 1024)
                                .arg((total + 1023) / 1024));
        m_box->setValue(total > 0 ? int(written * kScale / total) : 0);
    }
    // Before the box shows nothing but the paints and the program's own
    // events have their turn; then the box's Cancel too.
    QCoreApplication::processEvents(m_box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_cancelled;
}
