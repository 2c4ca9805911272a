// Painting a whole draw sheet of 2048 places: every first-round side filled,
// results in the first two rounds, the extent painted in 1920 x 1080 tiles
// through the viewport's paint routine onto one reused image.
#include "tournament/ui/DrawSheet.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void FillSheet(TDrawSheet& sheet) {
    sheet.SetDrawType(dr2048);
    for (int i = 0; i < 1024; ++i) {
        TDrawLabel& box = sheet.GetMatchLabel(i);
        box.SetPlayer1(QStringLiteral("Firstname%1 Lastname - ABC").arg(2 * i + 1));
        box.PlayerId1 = 2 * i + 1;
        box.SetPlayer2(QStringLiteral("Firstname%1 Lastname - XYZ").arg(2 * i + 2));
        box.PlayerId2 = 2 * i + 2;
        box.SetLegs1(3);
        box.SetLegs2(i % 3);
        box.MatchId = i + 1;
        box.SetBoard(QString::number(i % 40 + 1));
        box.SetTime(QStringLiteral("10:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    for (int i = 1024; i < 1536; ++i) {
        TDrawLabel& box = sheet.GetMatchLabel(i);
        const int a = i - 1024;
        box.SetPlayer1(QStringLiteral("Firstname%1 Lastname - ABC").arg(4 * a + 1));
        box.PlayerId1 = 4 * a + 1;
        box.SetPlayer2(QStringLiteral("Firstname%1 Lastname - XYZ").arg(4 * a + 3));
        box.PlayerId2 = 4 * a + 3;
        box.SetLegs1(a % 4);
        box.SetLegs2(4);
        box.MatchId = i + 1;
    }
}

void BM_PaintWholeSheet(benchmark::State& state) {
    TDrawSheet sheet;
    FillSheet(sheet);
    QImage tile(1920, 1080, QImage::Format_RGB32);
    int boxes = 0;
    for (auto _ : state) {
        boxes = 0;
        for (int y = 0; y < sheet.Height(); y += tile.height())
            for (int x = 0; x < sheet.Width(); x += tile.width()) {
                QPainter p(&tile);
                p.translate(-x, -y);
                sheet.PaintSheet(p, QRect(x, y, tile.width(), tile.height()));
                boxes += sheet.LastPaintedBoxes();
            }
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_PaintWholeSheet)->Unit(benchmark::kMillisecond);

} // namespace
