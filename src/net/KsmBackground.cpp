/*
 * Hands the work to Qt's thread pool and lets a watcher owned by the context report its end,
 * connected before the future is set.
 */
#include "net/KsmBackground.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace ksm {

void RunInBackground(QObject* context, std::function<void()> work, std::function<void()> done) {
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        if (done) done();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace ksm
