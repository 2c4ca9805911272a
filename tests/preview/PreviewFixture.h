/*
 * Gives every preview test its own form plus the data to show in it. SetUp creates the form after
 * the base fixture has run, and TearDown deletes it before the base fixture cleans up. The helpers
 * supply round-robin groups and draw rows that tests pass to the form's preview methods.
 */
#pragma once
// The preview window on a fresh competition database, with round-robin
// groups and a played knock-out draw to preview.

#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"
#include "reports/ui/drtPreview.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <memory>
#include <vector>

class PreviewTest : public KsmCompetitionDbTest {
protected:
    // Turns null when the form is deleted elsewhere, as after its close button; the delete in
    // TearDown then does nothing.
    QPointer<TfrmPreview> form;
    std::vector<std::unique_ptr<TRoundRobinRules>> groups;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        form = new TfrmPreview;
    }
    void TearDown() override {
        delete form.data();
        KsmCompetitionDbTest::TearDown();
    }

    // The fixture owns the groups, so the returned plain pointers stay valid to the end of the
    // test.
    QList<const TRoundRobinRules*> makeGroups(int count, int players) {
        QList<const TRoundRobinRules*> out;
        for (int g = 0; g < count; ++g) {
            auto rr = std::make_unique<TRoundRobinRules>();
            rr->SetPlayers(players);
            rr->ShowMessages = false;
            // Group 2's player 3 becomes "G2 Player 3" with number 2003.
            for (int i = 1; i <= players; ++i)
                rr->AddPlayer(QStringLiteral("G%1 Player %2").arg(g + 1).arg(i), 1000 * (g + 1) + i, i);
            out << rr.get();
            groups.push_back(std::move(rr));
        }
        return out;
    }

    void click(QToolButton* b) { b->click(); }
    QString label() const { return form->txtPages->text(); }

    // A 8-place singles draw whose final A Winner beat B Runner.
    int playedFinal() {
        const int t = insert("INSERT INTO Tournament (Name, MatchType, DrawType) VALUES ('Open', 0, 0)");
        const int a = SeedPlayer(db, "Anna", "Winner");
        const int b = SeedPlayer(db, "Bert", "Runner");
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon) VALUES (?, 6, 1, ?, 3)", {t, a});
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon) VALUES (?, 6, 0, ?, 1)", {t, b});
        return t;
    }
};
