/*
 * Fills a report engine's background picture and its position from the user's settings, and finds
 * the database that picture is read from.
 */
#include "reports/KsmReportPicture.h"

#include "data/db/KsmConnection.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Util.h"
#include "reports/KsmReportEngine.h"
#include "settings/keys/TournamentSettings.h"

void LoadBackgroundPicture(KsmReportEngine& engine, bool ReadPosition, const QSqlDatabase& db) {
    if (ReadPosition) {
        engine.SetPictureX(ksm::setting::DrawPictureLeft.read());
        engine.SetPictureY(ksm::setting::DrawPictureTop.read());
    }
    // When this test fails the engine keeps the picture it had, so CreatePreviewCanvas clears it
    // first.
    if (ksm::setting::DrawPrintPicture.read() && db.isValid() && db.isOpen())
        engine.SetPicture(TKsmUtil::LoadPictureBitmap(TKsmUtil::kBackgroundPicture, db));
}

QSqlDatabase ReportDatabase() {
    KsmConnection* c = SharedConnection();
    return c && c->isOpen() ? c->database() : QSqlDatabase();
}
