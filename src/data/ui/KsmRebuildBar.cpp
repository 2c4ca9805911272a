#include "data/ui/KsmRebuildBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <algorithm>

QList<TRebuildFailure> RebuildAllStatsOnBar(QProgressBar* bar) {
    // The bar is painted before the run starts, then moved and the window
    // repainted every tenth of a second: events handled after each of a
    // hundred thousand matches took longer than the matches.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QElapsedTimer sincePaint;
    sincePaint.start();
    return RebuildAllStats(
        [&](int position, int count) {
            if (position != 0 && position != count && sincePaint.elapsed() < 100) return;
            sincePaint.restart();
            bar->setMaximum(std::max(count, 1));
            bar->setValue(position);
            // Painted at each call: the bar repaints itself only for a move
            // of several pixels, more than half a second of a national
            // register's matches.
            bar->update();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        // Inside one long statement, or while the run is stored on a thread
        // of its own: the bar alone is painted, as nothing else may read
        // the database meanwhile.
        [bar] { bar->repaint(); });
}
