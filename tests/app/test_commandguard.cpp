/*
 * Checks the two places where a thrown error becomes a message box: GuardCommand around a single
 * command, and the application object for what escapes an event handler. The prompts() object
 * records the boxes, and the tests compare its records with the text that was thrown. A guarded
 * command reports success by its return value, and its optional second function restores the
 * window before the error is shown. Further tests cover a transaction that fails inside a guarded
 * command and a workbook export whose outcome becomes boxes. A small window with a failing control
 * raises the escaping errors during real event delivery.
 */
#include "app/KsmApplication.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmWorkbook.h"
#include "data/ui/KsmCommandGuard.h"
#include "reports/KsmReportDevice.h"
#include "support/TestEnv.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

// Gives -1 when the query yields no row, so that this cannot pass for the 0 of an empty table.
int CountRows() {
    KsmQuery q(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Notes"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class CommandGuardTest : public KsmTestBase {};

TEST_F(CommandGuardTest, ShowsEveryErrorKindWithTheTextItsLayerWrote) {
    // The text has to arrive unchanged whatever the exception type; the letter Æ in the first case
    // would show a lossy conversion.
    struct Case {
        const char* kind;
        std::function<void()> command;
        QString text;
    } cases[] = {
        {"database", [] { throw DbError(QStringLiteral("Æbeltoft: database is locked")); },
         QStringLiteral("Æbeltoft: database is locked")},
        {"printer", [] { throw KsmPrintError(QStringLiteral("The printer cannot start the print job.")); },
         QStringLiteral("The printer cannot start the print job.")},
        {"any other", [] { throw std::out_of_range("row 7 is out of range"); }, QStringLiteral("row 7 is out of range")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        prompts().clear();
        EXPECT_FALSE(GuardCommand(c.command));
        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);
        EXPECT_EQ(prompts().records().first().text, c.text);
    }
}

TEST_F(CommandGuardTest, CommandThatRunsThroughShowsNothing) {
    bool ran = false, putBack = false;
    EXPECT_TRUE(GuardCommand([&] { ran = true; }, [&] { putBack = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(putBack);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(CommandGuardTest, WindowIsPutBackBeforeTheBoxShows) {
    // Starts at -1 to tell three outcomes apart: -1 if the put-back never ran, 0 if it ran before
    // the box, 1 if it ran after.
    qsizetype boxesWhenPutBack = -1;
    EXPECT_FALSE(GuardCommand([] { throw DbError(QStringLiteral("disk I/O error")); },
                              [&] { boxesWhenPutBack = prompts().records().size(); }));
    EXPECT_EQ(boxesWhenPutBack, 0);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("disk I/O error")});
}

TEST_F(CommandGuardTest, FailingPutBackIsShownAndTheFirstErrorStill) {
    EXPECT_FALSE(GuardCommand([] { throw DbError(QStringLiteral("disk I/O error")); },
                              [] { throw DbError(QStringLiteral("no such table: Draw")); }));
    // The put-back runs before the first error's box, so its own error is shown first, and it must
    // not swallow the original one.
    EXPECT_EQ(prompts().texts(),
              (QStringList{QStringLiteral("no such table: Draw"), QStringLiteral("disk I/O error")}));
}

TEST_F(CommandGuardTest, UnitOfWorkInsideRollsBackAndTheConnectionGoesOn) {
    openSharedDatabase();
    ExecSql(SharedDb(), QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)"));
    // The first insert succeeds and the second throws for the missing table, so commit() is never
    // reached; leaving the scope destroys tx, which undoes the first insert, and the count stays
    // 0.
    EXPECT_FALSE(GuardCommand([] {
        KsmTransaction tx(SharedDb());
        ExecSql(SharedDb(), QStringLiteral("INSERT INTO Notes (Text) VALUES (?)"), {QStringLiteral("half")});
        ExecSql(SharedDb(), QStringLiteral("INSERT INTO Nowhere (Text) VALUES (?)"), {QStringLiteral("fails")});
        tx.commit();
    }));
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(CountRows(), 0);
    EXPECT_FALSE(KsmTransaction::inTransaction(SharedDb()));
    // A transaction left open would get in the way of this one; its commit takes the count from 0
    // to 1.
    EXPECT_TRUE(GuardCommand([] {
        KsmTransaction tx(SharedDb());
        ExecSql(SharedDb(), QStringLiteral("INSERT INTO Notes (Text) VALUES (?)"), {QStringLiteral("whole")});
        tx.commit();
    }));
    EXPECT_EQ(CountRows(), 1);
}

// ---- the last-chance handler -------------------------------------------------------------------

namespace {

// A control whose click handler fails with what the test gives it.
class FailingControl : public QWidget {
public:
    std::function<void()> fail;
    int presses = 0;

protected:
    // Counts before it throws, so presses includes the ones that failed. With no function set, a
    // press is only counted.
    void mousePressEvent(QMouseEvent*) override {
        ++presses;
        if (fail) fail();
    }
};

} // namespace

class LastChanceTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        ASSERT_NE(qobject_cast<KsmApplication*>(QCoreApplication::instance()), nullptr);
        auto* row = new QHBoxLayout(&window);
        // The layout makes window the parent of both widgets, so they are deleted with it and need
        // no cleanup here.
        control = new FailingControl;
        control->setMinimumSize(80, 30);
        button = new QPushButton(QStringLiteral("Next"));
        row->addWidget(control);
        row->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    FailingControl* control = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(LastChanceTest, EscapedErrorIsShownWrittenToStandardErrorAndTheProgramGoesOn) {
    // The last case throws an int, which carries no message, so the fixed text from
    // UnknownEscapedErrorText() is expected.
    struct Case {
        const char* kind;
        std::function<void()> fail;
        QString text;
    } cases[] = {
        {"database", [] { throw DbError(QStringLiteral("database disk image is malformed")); },
         QStringLiteral("database disk image is malformed")},
        {"standard", [] { throw std::length_error("list too long"); }, QStringLiteral("list too long")},
        {"not standard", [] { throw 42; }, UnknownEscapedErrorText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        prompts().clear();
        control->fail = c.fail;
        // Capturing starts right before the click and ends at GetCapturedStderr(), so written
        // holds the output of this case only.
        testing::internal::CaptureStderr();
        QTest::mouseClick(control, Qt::LeftButton);
        const QString written = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);
        EXPECT_EQ(prompts().records().first().text, c.text);
        EXPECT_TRUE(written.contains(c.text)) << written.toStdString();
        // It names the receiver, for whoever reads the log.
        EXPECT_TRUE(written.contains(QString::fromLatin1(control->metaObject()->className()))) << written.toStdString();

        // The window still takes input.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1);
    }
}

TEST_F(LastChanceTest, ErrorAgainWhileTheBoxIsOpenGoesToStandardErrorOnly) {
    control->fail = [] { throw DbError(QStringLiteral("database is locked")); };
    // The box's own event loop delivers another click that fails the same way.
    prompts().onMessage = [this](const ksm::PromptRecord&) {
        // Only the first press leads to another click; without the check, a box opened for the
        // second error would click again without end. Press 1 fails and opens the box, press 2
        // fails inside it, which gives one box and the text twice on standard error.
        if (control->presses == 1) QTest::mouseClick(control, Qt::LeftButton);
        return -2;
    };
    testing::internal::CaptureStderr();
    QTest::mouseClick(control, Qt::LeftButton);
    const QString written = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    // The callback captures this test, so it is removed before the test object goes away.
    prompts().onMessage = nullptr;
    EXPECT_EQ(control->presses, 2);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("database is locked")});
    EXPECT_EQ(written.count(QStringLiteral("database is locked")), 2);
}

// A workbook export run as a command: each thing the user is to hear of it
// is said once, a file that cannot be written as the error its writer threw.
TEST_F(CommandGuardTest, AWorkbookExportSaysOnceWhatItsWriterHandsBack) {
    const QString file = QStringLiteral("/tmp/Averages 2024.xlsx");
    const auto outcome = [&](bool refused, bool notOpened) {
        TWorkbookOutcome o;
        o.FileName = file;
        o.CellsRefused = refused;
        o.NotOpened = notOpened;
        return o;
    };
    struct Case {
        const char* name;
        std::function<TWorkbookOutcome()> write;
        // A refused cell or a file that no program opened still counts as written. Only a default
        // outcome, which stands for nothing to send, and a thrown error give false.
        bool written;
        QStringList boxes;
    } cases[] = {
        {"written and opened", [&] { return outcome(false, false); }, true, {}},
        {"a cell refused", [&] { return outcome(true, false); }, true, {QStringLiteral("Error in grid data !")}},
        {"no program opened it", [&] { return outcome(false, true); }, true, {WorkbookNotOpenedText(file)}},
        {"both", [&] { return outcome(true, true); }, true,
         {QStringLiteral("Error in grid data !"), WorkbookNotOpenedText(file)}},
        {"nothing to send", [] { return TWorkbookOutcome(); }, false, {}},
        {"the file refused",
         []() -> TWorkbookOutcome { throw std::runtime_error("Cannot write file \"/full/a.xlsx\": disk full"); },
         false, {QStringLiteral("Cannot write file \"/full/a.xlsx\": disk full")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        EXPECT_EQ(GuardWorkbookExport(c.write), c.written);
        EXPECT_EQ(prompts().texts(), c.boxes);
    }
}
