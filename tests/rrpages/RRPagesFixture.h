#pragma once
// Round-robin groups for the page tests, the recording test printer and a
// preview store, and the body texts of a page (the furniture left out).

#include "reports/KsmRecordingDevice.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "support/TestEnv.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class RRPagesTest : public KsmTestBase {
protected:
    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};
    KsmPreviewPages pages;

    void SetUp() override {
        KsmTestBase::SetUp();
        pages.setMarginsMm(6, 6, 6, 6);
    }

    // A group table with `players` slots, `count` of them filled (names "Player n").
    std::unique_ptr<TRoundRobinRules> group(int players, int count) {
        auto rr = std::make_unique<TRoundRobinRules>();
        rr->SetPlayers(players);
        rr->ShowMessages = false;
        for (int i = 1; i <= count; ++i) rr->AddPlayer(QStringLiteral("Player %1").arg(i), 100 + i, i);
        return rr;
    }

    // A standings grid with its order of play.
    struct Schedule {
        TRoundRobinMultiRules standings;
        TRoundRobinOOPRules oop;
    };
    std::unique_ptr<Schedule> schedule(const QString& title, int players, const QString& prefix = "P") {
        auto s = std::make_unique<Schedule>();
        LinkRoundRobin(s->standings, s->oop);
        s->standings.SetTitle(title);
        for (int i = 1; i <= players; ++i) s->standings.AddPlayer(prefix + QString::number(i), i, true);
        s->oop.FillOrderOfPlay();
        return s;
    }

    // The texts between the header and the footer of a page, in drawing order.
    static QStringList body(const KsmRecordedPages& rec, int page, int top, int bottom) {
        QStringList out;
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
            if (op->rect.Top >= top && op->rect.Bottom <= bottom) out << op->text;
        return out;
    }
    // Where on its row a recorded text is printed: [left, right] by its alignment.
    static std::pair<int, int> extent(const KsmDrawOp& op) {
        const int w = KsmTextOpWidth(op);
        if (op.align == kAlignRight) return {op.rect.Right - w, op.rect.Right};
        if (op.align == kAlignCenter)
            return {op.rect.Left + (op.rect.Width() - w) / 2, op.rect.Left + (op.rect.Width() + w) / 2};
        return {op.rect.Left, op.rect.Left + w};
    }
    // Every text of the row at `top` stays inside its cell and clear of its
    // neighbours by at least `gap`.
    static void expectRowApart(const KsmRecordedPages& rec, int page, int top, int gap) {
        QList<std::pair<int, int>> spans;
        QStringList texts;
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text)) {
            if (op->rect.Top != top) continue;
            texts << op->text;
            EXPECT_LE(KsmTextOpWidth(*op), op->rect.Width()) << op->text.toStdString();
            spans << extent(*op);
        }
        ASSERT_GE(spans.size(), 2) << texts.join("|").toStdString();
        std::sort(spans.begin(), spans.end());
        for (int i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i].first - spans[i - 1].second, gap) << i;
    }
    // Every silver fill of a page.
    static QList<const KsmDrawOp*> silver(const KsmRecordedPages& rec, int page) {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Fill))
            if (op->fill == QColor(192, 192, 192)) out << op;
        return out;
    }
};
