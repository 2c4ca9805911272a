#pragma once
// Network exchanges run off the window's thread so the windows keep
// painting; the window learns the outcome back on its own thread.

#include <QObject>
#include <functional>

namespace ksm {

// Runs `work` on a worker thread, then `done` on `context`'s thread. When
// `context` is gone by then, `done` is skipped; `work` must therefore own
// (capture by value) everything it touches.
void RunInBackground(QObject* context, std::function<void()> work, std::function<void()> done);

} // namespace ksm
