// A whole draw sheet of 2048 places (every first-round side filled, results
// in the first two rounds): painted in 1920 x 1080 tiles through the
// viewport's paint routine onto one reused image, and printed page by page
// (64 groups, 67 landscape pages) to a PDF file. Each has a reference: the
// same boxes painted as plain rectangles on the same tiles (the boxes each
// tile meets), and on as many PDF pages the same boxes with the texts each
// prints, drawn plainly. Each target is a ratio to its reference, the two run
// interleaved (scripts/bench): the sheet also draws each box's names, legs,
// board and time (measured at about 2.2 times on a busy machine), the report
// its headers, lines and boxes laid out (about 1.4 times). A PDF reference of
// bare rectangles measured the machine's text engine instead: the same
// program went from 5.9 to 9 times its rectangles on another machine.
#include "BenchTargets.h"
#include "reports/KsmPaintedDevice.h"
#include "reports/reports.h"
#include "tournament/knockout/ui/DrawSheet.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void FillSheet(TDrawSheetModel& sheet) {
    sheet.Bracket().SetDrawType(dr2048);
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
    DeclareTargets(state, {RatioTarget("BM_PaintWholeSheet_Reference", 3)});
}
BENCHMARK(BM_PaintWholeSheet)->Unit(benchmark::kMillisecond);

void BM_PaintWholeSheet_Reference(benchmark::State& state) {
    TDrawSheet sheet;
    FillSheet(sheet);
    QImage tile(1920, 1080, QImage::Format_RGB32);
    int boxes = 0;
    for (auto _ : state) {
        boxes = 0;
        for (int y = 0; y < sheet.Height(); y += tile.height())
            for (int x = 0; x < sheet.Width(); x += tile.width()) {
                const QRect area(x, y, tile.width(), tile.height());
                QPainter p(&tile);
                p.translate(-x, -y);
                p.fillRect(area, Qt::white);
                p.setPen(Qt::black);
                for (int i = 0; i <= sheet.GetHighMatch(); ++i) {
                    const QRect r = sheet.GetMatchLabel(i).Rect();
                    if (!r.intersects(area)) continue;
                    p.fillRect(r, QColor(255, 255, 225));
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                    ++boxes;
                }
            }
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_PaintWholeSheet_Reference)->Unit(benchmark::kMillisecond);

void BM_PrintDrawSheet2048Pdf(benchmark::State& state) {
    TDrawSheetModel sheet;
    FillSheet(sheet);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("draw.pdf"));
    for (auto _ : state) {
        KsmPdfDevice pdf(file);
        TDartsReport report(&pdf);
        report.FTitle = QStringLiteral("Open 2048 - Men");
        report.FFooter = QStringLiteral("Kestrum");
        report.PrintDrawSheet(sheet, 64, false, 0, 0);
        benchmark::DoNotOptimize(report.FPageNo);
    }
    state.counters["pages"] = 67;
    DeclareTargets(state, {RatioTarget("BM_PrintDrawSheet2048Pdf_Reference", 3)});
}
BENCHMARK(BM_PrintDrawSheet2048Pdf)->Unit(benchmark::kMillisecond);

// The 2047 boxes on 67 landscape A4 pages of a 600 dpi PDF, each page taking
// its share in sheet order, placed as on the sheet: a rectangle with the
// names, legs, board and time of the box drawn in one font.
void BM_PrintDrawSheet2048Pdf_Reference(benchmark::State& state) {
    TDrawSheetModel sheet;
    FillSheet(sheet);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("boxes.pdf"));
    constexpr int kPages = 67;
    const int boxes = sheet.BoxCount();
    const int perPage = (boxes + kPages - 1) / kPages;
    for (auto _ : state) {
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter p(&pdf);
        const double scale = pdf.width() / 2000.0;
        p.setPen(QPen(Qt::black, 2));
        p.setFont(QFont(QStringLiteral("Arial"), 8));
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) pdf.newPage();
            const int first = page * perPage;
            const int top = first < boxes ? sheet.GetMatchLabel(first).Top : 0;
            for (int i = first; i < std::min(boxes, first + perPage); ++i) {
                const TDrawLabel& box = sheet.GetMatchLabel(i);
                const QRectF r((box.Left % 2000) * scale, (box.Top - top) % 1400 * scale, box.Width * scale,
                               box.Height * scale);
                p.drawRect(r);
                // The texts a box prints: both names with their legs, and
                // the board and time of a match that has them.
                const double half = r.height() / 2;
                const QRectF upper(r.left(), r.top(), r.width(), half);
                const QRectF lower(r.left(), r.top() + half, r.width(), half);
                p.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, box.Player1());
                p.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter, box.Player2());
                if (box.Player1().isEmpty()) continue;
                p.drawText(upper, Qt::AlignRight | Qt::AlignVCenter, QString::number(box.Legs1()));
                p.drawText(lower, Qt::AlignRight | Qt::AlignVCenter, QString::number(box.Legs2()));
                if (!box.Board().isEmpty())
                    p.drawText(QRectF(r.left(), r.top() - half, r.width(), half), Qt::AlignLeft | Qt::AlignBottom,
                               box.Board() + QLatin1Char(' ') + box.Time());
            }
        }
        p.end();
    }
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_PrintDrawSheet2048Pdf_Reference)->Unit(benchmark::kMillisecond);

} // namespace
