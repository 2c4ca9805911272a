#pragma once
// Draw sheets of every size filled as a tournament fills them from its draw
// rows (names, legs, boards, times), and the recording printer of the report
// tests in landscape.

#include "support/TestEnv.h"

#include "reports/KsmRecordingDevice.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "tournament/knockout/DrawSheet_Model.h"

#include <QRegularExpression>
#include <memory>

class DrawSheetTest : public KsmTestBase {
protected:
    // A sheet of `type` with every first-round side named "Player <n>" and
    // nothing played: boards "0", times "00:00", legs 0.
    static std::unique_ptr<TDrawSheetModel> Sheet(TDrawType type, int groups = 0, int sessions = 1) {
        auto sheet = std::make_unique<TDrawSheetModel>();
        sheet->Bracket().SetDrawType(type);
        if (groups > 0) sheet->Bracket().SetGroups(groups);
        sheet->SetSessions(sessions);
        const int n = DrawPlaces(type);
        for (int i = 0; i < n / 2; ++i) {
            TDrawLabel& box = sheet->GetMatchLabel(i);
            box.SetPlayer1(QStringLiteral("Player %1").arg(2 * i + 1));
            box.SetPlayer2(QStringLiteral("Player %1").arg(2 * i + 2));
        }
        return sheet;
    }

    // The report on the recording printer, as the tournament window sets it up.
    static std::unique_ptr<TDartsReport> Report(KsmReportDevice& printer) {
        auto r = std::make_unique<TDartsReport>(&printer);
        r->FTitle = QStringLiteral("Open - Men");
        r->FFooter = QStringLiteral("Kestrum");
        return r;
    }

    // The match numbers printed in the left cells of a page, in drawing order.
    static QList<int> MatchNumbers(const KsmRecordedPages& rec, int page) {
        QList<int> out;
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        for (const QString& t : rec.texts(page))
            if (digits.match(t).hasMatch()) out << t.toInt();
        return out;
    }

    // The page title: the text starting "GROUP" or "FINALS" drawn right-aligned.
    static QString Title(const KsmRecordedPages& rec, int page) {
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
            if (op->align == kAlignRight && (op->text.startsWith(QLatin1String("GROUP")) ||
                                             op->text == QLatin1String("FINALS")))
                return op->text;
        return QString();
    }

    // The footer's page line ("Page 2 - ...") of a page.
    static QString PageLine(const KsmRecordedPages& rec, int page) {
        for (const QString& t : rec.texts(page))
            if (t.startsWith(QLatin1String("Page "))) return t.section(QLatin1Char(' '), 0, 1);
        return QString();
    }
};
