#pragma once
// A tournament window in a main window's area on a fresh competition
// database, with helpers that store tournaments, players and draw rows,
// answer the box menu and the result dialog, find the scoring windows the
// draw opens and end their legs through the leg-end writer.

#include "support/KsmCompetitionDbTest.h"
#include "TournamentRows.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/stats/drtLegEnd.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/ui/drtDraw.h"

#include "controls/NumEdit.h"
#include "controls/THLabel.h"
#include "support/KsmDialogScript.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSqlRecord>

#include <memory>

// Drags `data` onto one side of box `index` and drops it there, as a person
// does; true when the sheet took the drop.
inline bool DropOnSide(TDrawSheet& sheet, int index, QMimeData& data, bool upper) {
    const TDrawLabel& b = sheet.GetMatchLabel(index);
    sheet.ScrollToSheetPoint(QPoint(std::max(0, b.Left - 10), std::max(0, b.Top - 10)));
    const QPoint at = QPoint(b.Left + 60, upper ? b.Top + 3 : b.Top + b.Height - 3) - sheet.ScrollOffset();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.viewport(), &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.viewport(), &drop);
    return drop.isAccepted();
}
inline bool DropOnLowerSide(TDrawSheet& sheet, int index, QMimeData& data) {
    return DropOnSide(sheet, index, data, false);
}

class DrawPlayTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<QMdiArea> area;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
    }
    void TearDown() override {
        area.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TfrmDraw* newWindow() {
        auto* w = new TfrmDraw(area.get());
        w->show();
        return w;
    }
    // A stored tournament with `legs`-leg rounds (`sets` sets in every round when given).
    int storeTournament(const QString& name, int drawType, int matchType = 0, int legs = 5, int sets = 0,
                        int groups = 0) {
        TKsmTournaments t(db);
        t.FName = name;
        t.FDescription = QStringLiteral("Stored");
        t.FDrawType = drawType;
        t.FMatchType = matchType;
        t.FGroups = groups > 0 ? groups : std::max(1, DrawSize(drawType) / 32);
        t.FSessions = 1;
        TRoundBestOf b;
        b.Legs.fill(legs);
        b.Sets.fill(sets);
        TTournamentDbStore store(db);
        return store.CreateTournament(t, BuildRoundFormats(0, drawType, 501, b), {}, {});
    }
    int addPlayer(const QString& first, const QString& last) { return AddTestPlayer(db, first, last); }
    void addDrawRow(int tid, int matchNum, bool upper, int playerId, const QString& board = QStringLiteral("0"),
                    int matchId = 0, int legs = 0) {
        AddTestDrawRow(db, tid, matchNum, upper, playerId, board, matchId, legs);
    }
    void open(TfrmDraw& w, const QString& name) { OpenListedTournament(w, name); }
    // The box menu answers item `item` (0 .. 5) with OK; the result dialog
    // answers `legs1` and `legs2`.
    void answerMenu(int item, int legs1 = 0, int legs2 = 0) {
        AnswerEveryDialog<QDialog>(prompts(), [=](QDialog& d) {
            if (auto* m = dynamic_cast<TfrmMatchMenu*>(&d)) {
                m->rbItems[static_cast<size_t>(item)]->setChecked(true);
                return int(QDialog::Accepted);
            }
            if (auto* r = dynamic_cast<TfrmEditResult*>(&d)) {
                r->numLegs1->setIValue(legs1);
                r->numLegs2->setIValue(legs2);
                return int(QDialog::Accepted);
            }
            return ksm::ScriptedPrompter::FallThrough;  // another dialog: the other answers
        });
    }
    // Clicks the name of `playerId` in box `index` of a sheet.
    static void clickPlayer(TDrawSheet& sheet, int index, int playerId) { ClickDrawBox(sheet, index, playerId, false); }
    static void clickResult(TDrawSheet& sheet, int index, int playerId) { ClickDrawBox(sheet, index, playerId, true); }
    // "Start the match" on box `index`, the left side starting.
    void startFromBox(TfrmDraw& w, int index) {
        answerMenu(2);
        prompts().answerButton(0);  // "Left side"
        clickPlayer(*w.drawPage->drSheet, index, w.drawPage->drSheet->GetMatchLabel(index).PlayerId1);
    }
    // The scoring windows open now, the newest last.
    static QList<TfrmMain*> scorers() {
        QList<TfrmMain*> out;
        for (const ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain")))
            if (auto* m = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h))) out << m;
        return out;
    }
    // A leg end of the window's match with these legs won on the grids.
    static void endLeg(TfrmMain& m, int left, int right) {
        m.strScore1->LegsWon = left;
        m.strScore2->LegsWon = right;
        RecordLegScore(*m.strScore1, *m.strScore2);
    }
};
