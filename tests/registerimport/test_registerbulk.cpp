// The register's options menu commands on many players at once, driven
// offscreen: blind pairs and triples, the workbook, renumbering and the
// CSV export's proposed name.

#include "../excelexport/XlsxReadBack.h"
#include "support/KsmDrive.h"
#include "support/KsmPdfTools.h"
#include "records/drtRegKinds.h"
#include "register/RegisterWindowFixture.h"

#include "data/base/KsmGrid.h"
#include "data/base/randomgen.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"

#include <QDesktopServices>
#include <QTabBar>
#include <QToolButton>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Counts the events of one type a widget receives while it lives.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* widget, QEvent::Type type, int& count) : m_type(type), m_count(count) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == m_type) ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

class RegisterBulkTest : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        ksm::setRandomSeed(7);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        RegisterTest::TearDown();
    }
    // Pairs up to id 10 of another player type.
    void storeOldPairs() {
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, DisplayName, TeamID, Paid, "
                                   "Entry) VALUES (10, ?, ?, 4, 'Old', ?, 1, 1)"),
                {smith, kelly, england});
    }
    QStringList infoTexts() const {
        QStringList r;
        for (const ksm::PromptRecord& p : const_cast<RegisterBulkTest*>(this)->prompts().records())
            if (p.kind == ksm::PromptRecord::Message && p.icon != ksm::BoxIcon::Error) r << p.text;
        return r;
    }
    OpenedFiles opened;
};

TEST_F(RegisterBulkTest, BlindPairsFromSevenListedPlayers) {
    storeOldPairs();
    addPlayer("Kim", "Ash", 1, wales);
    addPlayer("Zoe", "Birch", 1, wales);
    auto& r = open(rkPairs, 1);
    ASSERT_EQ(r.lstPlayers->count(), 7);
    drive::Trigger(r.mnuBlindPairs);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(DisplayName, ',') FROM (SELECT DisplayName FROM Pairs "
                                    "WHERE PlayerType = 1 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("BlindPair 1,BlindPair 12,BlindPair 13"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE PlayerType = 1 AND Paid = 1 AND TeamID = ?"),
                     {noTeam})
                  .toInt(),
              3);
    // Six different players in the pairs; the seventh waits in slot 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT p) FROM (SELECT Player1 AS p FROM Pairs WHERE PlayerType = 1 "
                                    "UNION ALL SELECT Player2 FROM Pairs WHERE PlayerType = 1)"))
                  .toInt(),
              6);
    EXPECT_GT(slotTag(1), 0);
    EXPECT_EQ(slotTag(2), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE Player1 = ? OR Player2 = ?"),
                     {slotTag(1), slotTag(1)})
                  .toInt(),
              0);
    EXPECT_EQ(infoTexts().mid(1), (QStringList{"1 player left over :)", "Created 3 blind pairs"}));
    EXPECT_EQ(r.lstSavedTeams->count(), 3);
    EXPECT_TRUE(r.pgMain->tabBar()->isEnabled());
    EXPECT_TRUE(r.cmdOptions->isEnabled());
    EXPECT_EQ(r.lstPlayers->property("Tag").toInt(), 0);
}

TEST_F(RegisterBulkTest, FailedPairIsNotCounted) {
    addPlayer("Kim", "Ash", 1, wales);
    addPlayer("Zoe", "Birch", 1, wales);
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Pairs WHEN NEW.DisplayName = 'BlindPair 2' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    open(rkPairs, 1);
    drive::Trigger(w->mnuBlindPairs);
    const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE PlayerType = 1")).toInt();
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(infoTexts().contains(QStringLiteral("Created %1 blind pairs").arg(stored)));
}

TEST_F(RegisterBulkTest, CancelledOrEmptyBlindRunsDoNothing) {
    open(rkPairs, 1);
    prompts().answerButton(1);  // Cancel
    drive::Trigger(w->mnuBlindPairs);
    EXPECT_EQ(count(QStringLiteral("Pairs")), 0);
    filter(QStringLiteral("Nobody"));
    ASSERT_EQ(w->lstPlayers->count(), 0);
    prompts().clear();
    drive::Trigger(w->mnuBlindPairs);
    EXPECT_EQ(count(QStringLiteral("Pairs")), 0);
    EXPECT_EQ(prompts().records().size(), 1);  // the question alone
}

TEST_F(RegisterBulkTest, BlindTriplesInTheMixedTriplesItem) {
    // Mixed triples list the men and the women; the entries get player type 2.
    for (const char* last : {"Ash", "Birch", "Cedar", "Dale", "Elm"}) addPlayer("Pat", last, 1, wales);
    auto& r = open(rkTriples, 2);
    EXPECT_EQ(r.cmbPlayerType->currentText(), QStringLiteral("Mixed triples"));
    filter(QStringLiteral("Wales"));
    ASSERT_EQ(r.lstPlayers->count(), 7);
    drive::Trigger(r.mnuBlindTrip);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Triples WHERE PlayerType = 2 AND Paid = 0")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(DisplayName, ',') FROM Triples")).toString(),
              QStringLiteral("BlindTriples 1,BlindTriples 2"));
    const QStringList infos = infoTexts();
    EXPECT_TRUE(infos.contains(QStringLiteral("1 player left over :)")));
    EXPECT_TRUE(infos.contains(QStringLiteral("Created 2 blind triples")));
    EXPECT_GT(slotTag(1), 0);
    EXPECT_EQ(slotTag(2), 0);
}

TEST_F(RegisterBulkTest, OpenPlayersInExcelNeedsTwoPlayers) {
    const QString folder = QDir(qEnvironmentVariable("KSM_HOME")).filePath(QStringLiteral("export"));
    auto& r = open(rkSingles, 2);  // one player of type 2: Young
    drive::Trigger(r.mnuExcel);
    EXPECT_TRUE(opened.files.isEmpty());
    EXPECT_EQ(r.strExcel->RowCount(), 1);
    ExecSql(db, QStringLiteral("UPDATE Players SET Paid = 1 WHERE ID = ?"), {young});
    const int abbot = addPlayer("Amy", "Abbot", 2, wales);
    ExecSql(db, QStringLiteral("UPDATE Players SET Paid = 0 WHERE ID = ?"), {abbot});
    drive::Trigger(r.mnuExcel);
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files[0], tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string(QStringLiteral("B1")), QStringLiteral("Firstname"));
    // By last name: Abbot (unpaid), then Young (paid).
    EXPECT_EQ(sheet.string(QStringLiteral("C2")), QStringLiteral("Abbot"));
    EXPECT_EQ(sheet.string(QStringLiteral("D2")), QStringLiteral("Wales"));
    EXPECT_EQ(sheet.string(QStringLiteral("E2")), QStringLiteral("WAL"));
    EXPECT_TRUE(sheet.string(QStringLiteral("F2")).isEmpty());
    EXPECT_EQ(sheet.string(QStringLiteral("C3")), QStringLiteral("Young"));
    EXPECT_EQ(sheet.string(QStringLiteral("F3")), QStringLiteral("X"));
    EXPECT_EQ(sheet.number(QStringLiteral("A3")), 2);
    Q_UNUSED(folder);
}

// A spreadsheet library of its own (openpyxl) reads the players' workbook
// as the list holds them: the player type a number, and every name, team
// and short name its text, those made of digits too.
TEST_F(RegisterBulkTest, ThePlayersWorkbookReadsAsTheListHoldsIt) {
    const int club = addTeam(QStringLiteral("1880"), QStringLiteral("180"), 0, 0);
    addPlayer("Amy", "Abbot", 2, club);
    addPlayer("007", "1,5", 2, wales);
    auto& r = open(rkSingles, 2);
    drive::Trigger(r.mnuExcel);
    ASSERT_EQ(opened.files.size(), 1);
    ASSERT_EQ(r.strExcel->RowCount(), 3);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files[0]);
    ExpectSheetShowsGrid(x, *r.strExcel, 0, QStringLiteral("nsssss"));
}

TEST_F(RegisterBulkTest, RenumberingInPairsRenumbersTheSinglePlayers) {
    ExecSql(db, QStringLiteral("UPDATE Players SET Entry = 50 - ID WHERE PlayerType = 1"));
    open(rkPairs, 1);
    drive::Trigger(w->mnuRenEnt);
    EXPECT_EQ(prompts().records().first().text, QStringLiteral("Renumber entries for the selected playertype ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Entry, ',') FROM (SELECT Entry FROM Players "
                                    "WHERE PlayerType = 1 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("1,2,3,4,5"));
    // Other player types are left alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Players WHERE ID = ?"), {smith}).toInt(), 1);
}

TEST_F(RegisterBulkTest, PlayerExportProposesTypeAndTime) {
    open(rkSingles, 0);
    drive::Trigger(w->mnuExpCsv);  // cancelled: nothing written, nothing said
    ASSERT_EQ(prompts().records().size(), 1);
    const ksm::PromptRecord& dialog = prompts().records().first();
    EXPECT_EQ(dialog.kind, ksm::PromptRecord::File);
    EXPECT_EQ(dialog.file.caption, QStringLiteral("Export players to CSV file..."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ExpMens\\d{11}\\.csv$")).match(dialog.file.fileName).hasMatch())
        << dialog.file.fileName.toStdString();
    // Chosen: the players of the type are written and counted.
    prompts().clear();
    const QString file = tempPath(QStringLiteral("men.csv"));
    prompts().answerFile(file);
    drive::Trigger(w->mnuExpCsv);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("14 players exported !"));
    EXPECT_TRUE(QFile::exists(file));
    prompts().clear();
    prompts().answerFile(file);
    drive::Trigger(w->mnuImpCsv);
    // The file holds the register's players as they stand: nothing to keep,
    // and the words say so, naming the first lines.
    const QString said = prompts().lastText();
    EXPECT_TRUE(said.startsWith(QStringLiteral("0 players imported (0 added, 0 updated), 14 skipped as already there, "
                                               "0 failed\r\nLine 1: Tom Black, already there.\r\n")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("\r\n... and 4 more"))) << said.toStdString();
    EXPECT_TRUE(w->pgMain->tabBar()->isEnabled());
}

// A damaged player file: the summary names the failed line and asks
// whether to keep the rest; Cancel leaves every row of the register as it
// was, OK keeps the good lines.
TEST_F(RegisterBulkTest, ADamagedPlayerFileIsKeptOnlyWhenTheUserSaysSo) {
    auto& r = open(rkSingles, 0);
    const QString file = tempPath(QStringLiteral("damaged.csv"));
    WriteFileBytes(file, "0;Nina;Nash;wales;WLS\r\n"
                         "\xd7\x1f\x93;\x04\xbe\xc8\xff;\x88\x15\x0e\xa9;\xf3\x91\x7f\x1c\xb0\r\n"
                         "0;Otto;Oak;New Club\r\n");
    const auto state = [this] {
        QStringList rows;
        for (const char* table : {"Players", "Teams", "sqlite_sequence"}) {
            KsmQuery q(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.raw().record().count(); ++c) cells << q.value(c).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    const QStringList before = state();
    const int listed = r.lstPlayers->count();
    const int players = scalar(QStringLiteral("SELECT COUNT(*) FROM Players")).toInt();
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "OK" : "Cancel");
        prompts().clear();
        prompts().answerFile(file);
        prompts().answerButton(keep ? 0 : 1);
        drive::Trigger(r.mnuImpCsv);
        ASSERT_EQ(prompts().records().size(), 2);  // the file, the question: nothing more
        const ksm::PromptRecord& question = prompts().records()[1];
        EXPECT_EQ(question.caption, QStringLiteral("Kestrum"));
        EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(question.text, QStringLiteral("2 players imported (2 added, 0 updated), 0 skipped as already there, 1 failed\r\n"
                                                "Line 2: text that cannot be read.\r\n\r\n"
                                                "Keep the players imported? Cancel takes the whole import back."));
        EXPECT_TRUE(r.pgMain->tabBar()->isEnabled());
        if (!keep) {
            EXPECT_EQ(state(), before);
            EXPECT_EQ(r.lstPlayers->count(), listed);
            continue;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players")).toInt(), players + 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT T.Name || '/' || T.ShortName FROM Players P JOIN Teams T "
                                        "ON T.ID = P.Team WHERE P.Name = 'Nina Nash'"))
                      .toString(),
                  QStringLiteral("wales/WLS"));
        EXPECT_EQ(r.lstPlayers->count(), listed + 2);
    }
}

// An import without a failed line asks too, as the user may have chosen
// the wrong file: Cancel takes every row back, OK keeps them and nothing
// more is shown. While it runs the bar is shown and painted, and it stands
// full when the question comes.
TEST_F(RegisterBulkTest, EveryImportAsksToKeepItsRowsAndItsBarEndsFull) {
    const struct {
        const char* name;
        int kind;
        QAction* TfrmRegPl::*command;
        QByteArray file;
        const char* question;
        const char* table;
        int rows;  // the rows of `table` it adds
    } cases[] = {
        {"players", rkSingles, &TfrmRegPl::mnuImpCsv,
         "0;Nina;Nash;Wales;WLS\r\n1;Olga;Oak;New Club\r\n0;Paul;Kelly;England;ENG\r\n",
         "2 players imported (2 added, 0 updated), 1 skipped as already there, 0 failed\r\n"
         "Line 3: Paul Kelly, already there.",
         "Players", 2},
        {"pairs", rkPairs, &TfrmRegPl::mnuImpPairs,
         "0;1;Wales;;WLS;\r\n1;1;Nina;Nash;Wales;WLS;\r\n2;1;Olga;Oak;Wales;WLS;\r\n",
         "1 pair imported, 0 skipped as already there, 0 failed", "Pairs", 1},
    };
    for (const auto& c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", OK" : ", Cancel"));
            auto& r = open(c.kind, 0);
            const QString file = tempPath(QStringLiteral("clean.csv"));
            WriteFileBytes(file, c.file);
            const int before = count(QLatin1String(c.table));
            // What the window shows when the question comes, and how often
            // the bar was painted before.
            struct {
                bool shown = false;
                int value = -1, maximum = 0, paints = 0;
            } atQuestion;
            int paints = 0;
            EventCounter painted(r.prgStatus, QEvent::Paint, paints);
            prompts().clear();
            prompts().answerFile(file);
            prompts().answerButton(keep ? 0 : 1);
            prompts().onMessage = [&](const ksm::PromptRecord&) {
                atQuestion = {r.prgStatus->isVisible(), r.prgStatus->value(), r.prgStatus->maximum(), paints};
                return -2;
            };
            drive::Trigger(r.*c.command);
            prompts().onMessage = nullptr;
            ASSERT_EQ(prompts().records().size(), 2);  // the file, the question: nothing more
            const ksm::PromptRecord& question = prompts().records()[1];
            EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
            EXPECT_EQ(question.text, QStringLiteral("%1\r\n\r\nKeep the %2 imported? Cancel takes the whole import back.")
                                         .arg(QLatin1String(c.question), QLatin1String(c.name)));
            EXPECT_TRUE(atQuestion.shown);
            EXPECT_EQ(atQuestion.value, atQuestion.maximum);
            EXPECT_GT(atQuestion.paints, 0);
            EXPECT_FALSE(r.prgStatus->isVisible());
            EXPECT_TRUE(r.pgMain->tabBar()->isEnabled());
            EXPECT_EQ(count(QLatin1String(c.table)), before + (keep ? c.rows : 0));
            delete w.data();
            ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
            ExecSql(db, QStringLiteral("DELETE FROM Players WHERE LastName IN ('Nash', 'Oak')"));
        }
    }
}

// What another window does on a timer while a file import runs or asks
// whether to keep its rows (a scoring window's computer opponent storing a
// visit) waits until the import's unit is over: taken back with a refused
// import, it would be lost.
TEST_F(RegisterBulkTest, AnotherWindowsTimerWaitsUntilTheImportIsOver) {
    const struct {
        const char* name;
        int kind;
        QAction* TfrmRegPl::*command;
        QByteArray file;
    } cases[] = {
        {"players", rkSingles, &TfrmRegPl::mnuImpCsv, "0;Nina;Nash;Wales;WLS\r\n1;Olga;Oak;New Club\r\n"},
        {"pairs", rkPairs, &TfrmRegPl::mnuImpPairs,
         "0;1;Wales;;WLS;\r\n1;1;Nina;Nash;Wales;WLS;\r\n2;1;Olga;Oak;Wales;WLS;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = open(c.kind, 0);
        const QString file = tempPath(QStringLiteral("held.csv"));
        WriteFileBytes(file, c.file);
        // At the bar's first paint inside the import's unit, another
        // window's timer is started; it stores a row when it fires.
        bool started = false, firedInUnit = false;
        QTimer other;
        other.setSingleShot(true);
        QObject::connect(&other, &QTimer::timeout, [&] {
            firedInUnit = KsmTransaction::inTransaction(db);
            ExecSql(db, QStringLiteral("INSERT INTO Teams (Name, Shortname) VALUES ('Held Club', 'HLD')"));
        });
        struct StartAtPaint : QObject {
            std::function<void()> onPaint;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) onPaint();
                return false;
            }
        } filter;
        filter.onPaint = [&] {
            if (!started && KsmTransaction::inTransaction(db)) {
                started = true;
                other.start(0);
            }
        };
        r.prgStatus->installEventFilter(&filter);
        prompts().clear();
        prompts().answerFile(file);
        prompts().answerButton(1);  // Cancel: the import is taken back
        // The question runs the event loop while it stands, as a box on
        // the screen does.
        prompts().onMessage = [](const ksm::PromptRecord&) {
            QTest::qWait(30);
            return -2;
        };
        drive::Trigger(r.*c.command);
        prompts().onMessage = nullptr;
        r.prgStatus->removeEventFilter(&filter);
        QCoreApplication::processEvents();
        EXPECT_TRUE(started);
        EXPECT_FALSE(other.isActive());
        EXPECT_FALSE(firedInUnit);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'Held Club'")).toInt(), 1);
        delete w.data();
        ExecSql(db, QStringLiteral("DELETE FROM Teams WHERE Name = 'Held Club'"));
    }
}

TEST_F(RegisterBulkTest, PairsGoOutToAFileAndComeBack) {
    auto& r = open(rkPairs, 1);
    drive::Trigger(r.mnuBlindPairs);  // two pairs of the five women
    ASSERT_EQ(r.lstSavedTeams->count(), 2);
    prompts().clear();
    const QString file = tempPath(QStringLiteral("pairs.csv"));
    prompts().answerFile(file);
    drive::Trigger(r.mnuExpPairs);
    ASSERT_FALSE(prompts().records().isEmpty());
    const ksm::PromptRecord& dialog = prompts().records().first();
    QString type = r.cmbPlayerType->currentText();
    type.remove(QLatin1Char(' '));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ExpPairs%1\\d{8}\\.csv$").arg(QRegularExpression::escape(type)))
                    .match(dialog.file.fileName)
                    .hasMatch())
        << dialog.file.fileName.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(r.pgMain->tabBar()->isEnabled());

    ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
    prompts().clear();
    prompts().answerFile(file);
    drive::Trigger(r.mnuImpPairs);
    EXPECT_EQ(prompts().records().first().file.caption, QStringLiteral("Import pairs from CSV file..."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE PlayerType = 1")).toInt(), 2);
    // The kind is shown again from player type 0.
    EXPECT_EQ(r.PlayerType(), 0);
    EXPECT_EQ(r.txtFilter->text(), QStringLiteral("*"));
}

TEST_F(RegisterBulkTest, PrintedListsGoToThePrinterAfterTheDialog) {
    auto services = std::make_unique<ksm::ScriptedPrintServices>();
    ksm::ScriptedPrintServices* print = services.get();
    auto previous = ksm::setPrintServices(std::move(services));
    const QString pdf = tempPath(QStringLiteral("list.pdf"));
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);

    auto& r = open(rkPairs, 1);
    // No pairs saved: the pair lists do nothing.
    drive::Trigger(r.mnuPP1);
    EXPECT_TRUE(print->requests().isEmpty());
    // Cancelled: nothing printed.
    print->answerDialog(false);
    drive::Trigger(r.mnuPAlpha);
    EXPECT_EQ(print->requests().size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    // Confirmed: the list is printed and the printer's orientation given back.
    drive::Trigger(r.mnuPP);
    EXPECT_EQ(print->requests().size(), 2);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // No printer: not even the dialog.
    print->setPrinterInstalled(false);
    drive::Trigger(r.mnuPrintAlpha);
    EXPECT_EQ(print->requests().size(), 2);

    printer.setOutputFileName(QString());
    printer.setPageOrientation(QPageLayout::Portrait);
    ksm::setPrintServices(std::move(previous));
}

TEST_F(RegisterBulkTest, EveryPlayerListPrintIsOffered) {
    auto services = std::make_unique<ksm::ScriptedPrintServices>();
    ksm::ScriptedPrintServices* print = services.get();
    auto previous = ksm::setPrintServices(std::move(services));
    auto& r = open(rkSingles, 1);
    ASSERT_GT(r.lstPlayers->count(), 1);
    int dialogs = 0;
    for (QAction* a : {r.mnuPAlpha, r.mnuPrintAlpha, r.mnuPentry, r.mnuPP}) {
        SCOPED_TRACE(a->text().toStdString());
        ASSERT_TRUE(a->isEnabled());
        print->answerDialog(false);  // each reaches its print dialog
        drive::Trigger(a);
        EXPECT_EQ(print->requests().size(), ++dialogs);
    }
    ksm::setPrintServices(std::move(previous));
}

// "Print listed players ..." prints the players the list shows after its
// filter, not every player of the type; so do the pair lists.
TEST_F(RegisterBulkTest, PrintedListsHoldTheListedPlayersOnly) {
    auto services = std::make_unique<ksm::ScriptedPrintServices>();
    auto previous = ksm::setPrintServices(std::move(services));
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int lamb = addPlayer("Lia", "Lamb", 1, england);
    auto& r = open(rkSingles, 1);
    drive::Trigger(r.cmdFilter->menu()->actions().at(1));  // by last name
    filter(QStringLiteral("La"));
    QList<int> listed = ids(r.lstPlayers);
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed, (QList<int>{lane, lamb}));
    int n = 0;
    for (QAction* a : {r.mnuPAlpha, r.mnuPrintAlpha, r.mnuPentry, r.mnuPP}) {
        SCOPED_TRACE(a->text().toStdString());
        const QString pdf = tempPath(QStringLiteral("listed%1.pdf").arg(++n));
        printer.setOutputFileName(pdf);
        drive::Trigger(a);
        const QString text = RunPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_TRUE(text.contains(QStringLiteral("Lamb, Lia"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Lane, Meg")));
        for (const char* other : {"Jones", "Hill", "Ford", "Evans"})
            EXPECT_FALSE(text.contains(QLatin1String(other))) << other;
    }
    printer.setOutputFileName(QString());
    ksm::setPrintServices(std::move(previous));
}

} // namespace
