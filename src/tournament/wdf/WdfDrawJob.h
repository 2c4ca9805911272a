#pragma once
// A WDF cup draw run off the UI thread: the attempts run on a copy of the
// settings and country names, and the result comes back on the thread that
// started the job. Stop() asks the run to end between attempts and waits
// for it; the job's destruction does the same.

#include "tournament/wdf/WdfDraw.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <memory>

class TWdfDrawJob : public QObject {
    Q_OBJECT
public:
    explicit TWdfDrawJob(QObject* parent = nullptr);
    ~TWdfDrawJob() override;

    // Starts a run from `seed`; false while one is running.
    bool Start(const TWdfSettings& settings, const QStringList& names, std::uint32_t seed);
    bool Running() const { return m_watcher.isRunning(); }
    // Ends a running draw between two attempts and waits for it; no Finished follows.
    void Stop();

signals:
    void Finished(const TWdfDrawResult& result);

private:
    QFutureWatcher<TWdfDrawResult> m_watcher;
    std::shared_ptr<std::atomic_bool> m_stop;
};
