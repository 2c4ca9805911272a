#include "reports/KsmReportPicture.h"

#include "data/db/KsmConnection.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Util.h"
#include "reports/KsmReportEngine.h"

void LoadBackgroundPicture(KsmReportEngine& engine, bool ReadPosition, const QSqlDatabase& db) {
    const auto settings = OpenSettingsStore(QStringLiteral("Settings"));
    if (ReadPosition) {
        engine.SetPictureX(settings->ReadInteger(QStringLiteral("Bgpicposition"), 145));
        engine.SetPictureY(settings->ReadInteger(QStringLiteral("Bgpicpositionh"), 105));
    }
    if (settings->ReadBool(QStringLiteral("Bgpicdrawsheet"), true) && db.isValid() && db.isOpen())
        engine.SetPicture(TKsmUtil::LoadPictureBitmap(TKsmUtil::kBackgroundPicture, db));
}

QSqlDatabase ReportDatabase() {
    KsmConnection* c = SharedConnection();
    return c && c->isOpen() ? c->database() : QSqlDatabase();
}
