// The tournament window's draw exchange commands driven through its tool bar
// and list menu: the file dialogs, the messages, the refilled list.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/ui/drtDraw.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>

namespace {

// Drives the export and import commands of a real draw window against a test database, with file
// dialogs and messages answered and recorded by the prompts object. A test seeds its draws first,
// then opens the window, queues a file answer and triggers the command. It then checks the
// recorded prompts, the file on disk, the Tournament table and the list. The draws must exist
// before the window fills its list, and the file answer must be queued before the command asks for
// it.
class DrawExchangeWindowTest : public KsmCompetitionDbTest {
protected:
    // Becomes null by itself when the window is destroyed, so the delete in TearDown does nothing
    // if no window was opened or it is already gone.
    QPointer<TfrmDraw> w;

    void TearDown() override {
        // The window goes first, while everything the base class set up for it is still there.
        delete w.data();
        KsmCompetitionDbTest::TearDown();
    }
    // Stores a draw of 8 whose only filled match is number 0, Ann against the bye. The match type
    // alone decides whether the export will accept it.
    int addDraw(int matchType, const QString& name) {
        const int ann = SeedPlayer(db, "Ann", "Able", {.Team = 1, .PlayerType = 0, .Entry = 1});
        TKsmTournaments t(db);
        t.FName = name;
        t.FMatchType = matchType;
        t.FDrawType = dr8;
        t.FGroups = 1;
        t.FSessions = 1;
        return TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, dr8, 501, {}), TRankingPoints{},
                                                       {{0, true, ann}, {0, false, kByeId}});
    }
    TfrmDraw& window() {
        w = new TfrmDraw;
        w->show();
        w->FillTournamentList();
        return *w;
    }
    // Compares only the start of the row text, so the row may show more than the name. Without a
    // match the current row stays as it was; with several, the last one wins.
    void select(const QString& name) {
        for (int i = 0; i < w->lstTournaments->count(); ++i)
            if (w->lstTournaments->item(i)->text().startsWith(name)) w->lstTournaments->setCurrentRow(i);
    }
    // Counts in the database, not in the list, so a test can tell a stored draw from a merely
    // displayed one.
    int tournaments() { return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament")).toInt(); }
};

TEST_F(DrawExchangeWindowTest, ListMenuExportAsksForAFileAndSaysDone) {
    addDraw(0, QStringLiteral("Spring Open"));
    TfrmDraw& f = window();
    select(QStringLiteral("Spring Open"));
    ASSERT_TRUE(f.mnuEport->isEnabled());
    const QString path = tempPath(QStringLiteral("spring.dre"));
    prompts().answerFile(path);
    drive::Trigger(f.mnuEport);
    // The file dialog comes first and the closing message last, so fewer than two records would
    // make the checks below meaningless.
    ASSERT_GE(prompts().records().size(), 2);
    const ksm::PromptRecord& dialog = prompts().records()[0];
    EXPECT_EQ(dialog.kind, ksm::PromptRecord::File);
    EXPECT_EQ(dialog.file.kind, ksm::FileDialogKind::Save);
    EXPECT_EQ(dialog.file.caption, QStringLiteral("Export draw in Ksm import file format"));
    EXPECT_EQ(dialog.file.filter, QStringLiteral("Ksm draw export file (*.dre)"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Export done !"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(DrawExchangeWindowTest, TeamDrawsAndMissingTournamentsAreToldAndWriteNothing) {
    addDraw(4, QStringLiteral("Team Cup"));
    TfrmDraw& f = window();
    select(QStringLiteral("Team Cup"));
    const QString path = tempPath(QStringLiteral("team.dre"));
    // A path is on offer even though the export must be refused, so the missing file below shows
    // that the refusal held and not that a name was lacking.
    prompts().answerFile(path);
    drive::Trigger(f.mnuEport);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Information);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Export of team draws are not supportet at the moment !"));
    EXPECT_FALSE(QFile::exists(path));

    ExecSql(db, QStringLiteral("DELETE FROM Tournament"));
    f.FillTournamentList();  // "<no tournament in database>"
    // Drops the records of the team draw's refusal, so the count below covers the second command
    // alone.
    prompts().clear();
    drive::Trigger(f.mnuEport);
    ASSERT_EQ(prompts().records().size(), 1);  // no file dialog
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Tournament not found !"));
}

TEST_F(DrawExchangeWindowTest, ToolBarExportOfTheOpenDrawAndImportIntoTheList) {
    addDraw(0, QStringLiteral("Spring Open"));
    TfrmDraw& f = window();
    EXPECT_FALSE(f.cmdExportDraw->isEnabled());  // no tournament open
    EXPECT_TRUE(f.cmdImport->isEnabled());
    // Selecting a row is not enough for the tool bar export; the double click opens the draw,
    // which enables the button.
    drive::DoubleClickItem(f.lstTournaments, f.lstTournaments->findItems(QStringLiteral("Spring Open"), Qt::MatchStartsWith).value(0));
    ASSERT_TRUE(f.cmdExportDraw->isEnabled());
    const QString path = tempPath(QStringLiteral("open.dre"));
    prompts().answerFile(path);
    f.cmdExportDraw->click();
    ASSERT_EQ(prompts().lastText(), QStringLiteral("Export done !"));

    prompts().clear();
    prompts().answerFile(path);
    f.cmdImport->click();
    ASSERT_EQ(prompts().records().size(), 1);  // the open dialog, no closing message
    EXPECT_EQ(prompts().records()[0].file.caption, QStringLiteral("Import draw from Ksm draw export file"));
    EXPECT_EQ(prompts().records()[0].file.kind, ksm::FileDialogKind::Open);
    // The import adds a second tournament beside the exported one and does not overwrite it, even
    // though both come from the same draw.
    EXPECT_EQ(tournaments(), 2);
    // The highest id is taken as the imported draw, which the window must have selected without
    // the test refilling the list.
    const int newId = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Tournament")).toInt();
    ASSERT_NE(f.SelectedTournament(), nullptr);
    EXPECT_EQ(f.SelectedTournament()->FId, newId);
    EXPECT_EQ(f.lstTournaments->count(), 2);
}

TEST_F(DrawExchangeWindowTest, ABadFileIsAnErrorAndTheListStays) {
    addDraw(0, QStringLiteral("Spring Open"));
    TfrmDraw& f = window();
    const QString path = tempPath(QStringLiteral("notes.dre"));
    // The extension is right and only the content is wrong, so the refusal must come from reading
    // the file.
    WriteFileBytes(path, QByteArray("not a draw"));
    prompts().answerFile(path);
    f.cmdImport->click();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("is not a draw export file")));
    EXPECT_EQ(tournaments(), 1);
    EXPECT_EQ(f.lstTournaments->count(), 1);
    EXPECT_TRUE(f.isEnabled());
}

} // namespace
