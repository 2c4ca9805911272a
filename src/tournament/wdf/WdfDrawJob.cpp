/*
 * Runs the draw on a thread-pool thread and passes its result on through a future watcher, with a
 * shared flag to end it early.
 */
#include "tournament/wdf/WdfDrawJob.h"

#include <QtConcurrent/QtConcurrentRun>

TWdfDrawJob::TWdfDrawJob(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<TWdfDrawResult>::finished, this, [this] {
        // The watcher's signal can still arrive after Stop() has returned; the flag is set by
        // then, and the result is dropped.
        if (m_stop && m_stop->load()) return;
        emit Finished(m_watcher.result());
    });
}

TWdfDrawJob::~TWdfDrawJob() { Stop(); }

bool TWdfDrawJob::Start(const TWdfSettings& settings, const QStringList& names, std::uint32_t seed) {
    if (Running()) return false;
    // A flag of this run alone: a stopped run never reports into a later one.
    m_stop = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    m_watcher.setFuture(QtConcurrent::run([settings, names, seed, stop] {
        return RunWdfDraw(settings, names, seed, stop.get());
    }));
    return true;
}

void TWdfDrawJob::Stop() {
    if (!m_stop) return;
    m_stop->store(true);
    m_watcher.waitForFinished();
}
