#pragma once
// The full statistics rebuild shown on a window's progress bar: the bar
// moves along the run and the program is painted along it (the waiting
// events but the user's get their turn about every tenth of a second:
// between matches, between the ranges of the run's passes over whole
// tables and between the steps that store it at its end). Inside one long
// statement, or while the run's commit is on a thread of its own, the bar
// alone is repainted, as nothing else may use the database meanwhile. The
// caller keeps the user's input from the program for the run (its unit is
// open throughout) and shows the bar.

#include "data/stats/drtRebuildStats.h"

class QProgressBar;

QList<TRebuildFailure> RebuildAllStatsOnBar(QProgressBar* bar);
