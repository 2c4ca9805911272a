#include "X01LegEndFixture.h"

#include <QAbstractItemModel>

// A visit's storage: the statistics it credits and the crash-recovery row
// written after it are one change, stored whole or not at all; so are a
// correction's two credits and its row. A credit whose change was rolled
// back is never taken back by a later undo.

TEST_F(X01LegEndTest, AVisitOrACorrectionIsStoredWithItsRestorePointOrNotAtAll) {
    struct Case {
        const char* what;
        bool correction;
        int player;              // whose statistics the failed change would have moved
        const char* afterUndo;   // that player's row once the right side's visit is undone
    };
    const Case cases[] = {
        // The failed visit is the left side's; the undo takes it back (nothing stored).
        {"a visit", false, 1, "points 20 darts 3 played 0 won 0 tons 0/0/0 best 0"},
        // The right side's 45 corrected to 60; the undo takes the 45 back, the
        // correction never counted.
        {"a correction", true, 2, "points 0 darts 0 played 0 won 0 tons 0/0/0 best 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExecSql(db, QStringLiteral("DELETE FROM SingleStats"));
        ExecSql(db, QStringLiteral("DELETE FROM Restore"));
        TfrmMain* w = openMatch(gtLegMatch, 3, 0);
        visit(w, QStringLiteral("20"));
        visit(w, QStringLiteral("45"));
        const QString before = statsRow(c.player);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Restore WHERE MatchId=7")), 1);
        failOn("UPDATE", "Restore");
        prompts().clear();

        if (c.correction) {
            prompts().answerInput(true, QStringLiteral("60"));
            TScoreGrid* g = w->strScore2;
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
            ASSERT_EQ(g->Cells(0, 0), QStringLiteral("60"));
        } else {
            visit(w, QStringLiteral("30"));
            ASSERT_EQ(w->strScore1->Cells(0, 1), QStringLiteral("30"));
        }

        EXPECT_EQ(statsRow(c.player), before) << "the credit went with the restore point that failed";
        EXPECT_EQ(prompts().texts().filter(QStringLiteral("refused by test")).size(), 1)
            << prompts().texts().join(QLatin1Char('|')).toStdString();

        stopFailing("UPDATE", "Restore");
        undoKey(w);
        EXPECT_EQ(statsRow(c.player), QString::fromLatin1(c.afterUndo));
    }
}
