#pragma once
// The user's background picture of printed and previewed pages, as both
// engine factories read it.

#include <QSqlDatabase>

class KsmReportEngine;

// Settings section "Settings": with ReadPosition, FPictureX and FPictureY
// from Bgpicposition and Bgpicpositionh (defaults 145 and 105; 0 centres);
// then, when Bgpicdrawsheet (default on) is set, FPicture from the stored
// picture of type 1 in `db` (none when there is none or db is not open).
void LoadBackgroundPicture(KsmReportEngine& engine, bool ReadPosition, const QSqlDatabase& db);
// The shared connection's database, or an invalid one when none is open.
QSqlDatabase ReportDatabase();
