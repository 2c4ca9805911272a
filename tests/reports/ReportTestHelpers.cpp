/*
 * Paints the picture, saves it as a PNG in the folder and stores it from that path. A failed
 * assertion leaves this helper only, so the calling test runs on.
 */
#include "ReportTestHelpers.h"

#include "data/objects/drtObjects_Util.h"

#include <QImage>
#include <QPainter>

void StoreBackgroundPicture(const QSqlDatabase& db, const QString& folder, int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(QRect(2, 2, w - 4, h - 4), Qt::red);
    p.end();
    const QString file = folder + QStringLiteral("/background.png");
    ASSERT_TRUE(picture.save(file, "PNG"));
    ASSERT_TRUE(TKsmUtil::CreateGfxTable(db));
    ASSERT_GT(TKsmUtil::StorePicture(file, TKsmUtil::kBackgroundPicture, db), 0);
}
