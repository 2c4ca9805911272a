// The tournament window's publish menu: the draw on screen saved as a web
// page and uploaded to an FTP server the test runs on 127.0.0.1, any file
// uploaded to that server, and the checks before anything is sent.
#include "net/LocalServers.h"
#include "support/KsmDrive.h"
#include "tournamentwindow/DrawPlayFixture.h"

#include "net/drtObjects_FTP.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"
#include "tournament/publish/ui/DrawFtpSettingsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kUser = QStringLiteral("ann");
// An unusual value, so that searching the settings file for it cannot match by chance.
const QString kPassword = QStringLiteral("pw-publish-41");

// Runs a tournament window against an FTP server that lives in the test itself. The usual order in
// a test is to type the FTP fields, queue the answers for the dialogs, trigger a menu item and
// wait for the upload. Then the recorded prompts, the served folder and the server's command list
// are compared.
class DrawPublishTest : public DrawPlayTest {
protected:
    void SetUp() override {
        DrawPlayTest::SetUp();
        // A run of its own: no keyring keeps a password, none was asked yet.
        oldStore = ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());
        // The answer to the password question is kept for the whole process. Without this reset, a
        // test could log in with a password given in an earlier one.
        TKsmFTP::ResetAskedForTests();
        served = tempPath(QStringLiteral("served"));
        // Creates the served folder and, inside it, the www folder that most uploads change into.
        QDir().mkpath(served + QStringLiteral("/www"));
        server = std::make_unique<TestFtpServer>(served, kUser, kPassword);
        // The port is known only once the server exists, so the host text is built after it.
        host = QStringLiteral("127.0.0.1:%1").arg(server->port());
    }
    void TearDown() override {
        // The server goes first, then the previous password store returns, and the base class
        // cleans up last, in reverse order of SetUp.
        server.reset();
        ksm::setSecretStore(std::move(oldStore));
        DrawPlayTest::TearDown();
    }
    // A window on the Draw page of an 8-draw titled `title`, one match filled.
    TfrmDraw* drawWindow(const QString& title = QStringLiteral("Open & Cup 2009/10")) {
        const int tid = storeTournament(title, dr8);
        const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
        // Both rows belong to box 0, and the flag tells its two players apart.
        addDrawRow(tid, 0, true, a, QStringLiteral("0"), 0, 3);
        addDrawRow(tid, 0, false, b, QStringLiteral("0"), 0, 1);
        // The window is made after the tournament is stored, so its list already holds the title.
        // A window made earlier has to call FillTournamentList first, as the menu test does.
        TfrmDraw* w = newWindow();
        open(*w, title);
        // The draw's menu items do nothing on another page, so the Draw page must be in front
        // before they are triggered.
        w->pg1->setCurrentWidget(w->tbDraw);
        return w;
    }
    // The four FTP edits as typed (not saved). The test's server offers no
    // TLS: "Allow unencrypted FTP" is ticked unless `allowPlain` is false.
    void typeFtp(TfrmDraw& w, const QString& h, const QString& user, const QString& password,
                 const QString& path, bool allowPlain = true) {
        w.ftpPage->edtHost->setText(h);
        w.ftpPage->edtUser->setText(user);
        w.ftpPage->edtPwd->setText(password);
        w.ftpPage->edtPath->setText(path);
        // The box is clicked only when it differs from what is wanted, so the helper can be called
        // again on the same window without undoing an earlier tick.
        if (w.ftpPage->chkPlainFtp->isChecked() != allowPlain) {
            // Ticked on its page, as a person does, then back to where the window was.
            QWidget* page = w.pg1->currentWidget();
            // The click is sent to the widget itself, so the tab holding the FTP page has to be in
            // front first.
            w.pg1->setCurrentWidget(w.tbTour);
            w.pgS->setCurrentWidget(w.tbFtp);
            QCheckBox* chk = w.ftpPage->chkPlainFtp;
            QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
            // A failed ASSERT returns from this helper only. The calling test goes on, with the
            // window still on the FTP page.
            ASSERT_EQ(chk->isChecked(), allowPlain);
            // The page that was open comes back, because publishing the draw depends on it.
            w.pg1->setCurrentWidget(page);
        }
    }
    static QString plainUploaded(const QString& h) {
        return QStringLiteral("File uploaded to %1 (unencrypted FTP: the password went readable)").arg(h);
    }
    // Lets the test's server serve until the window's upload has ended.
    static void waitForUpload(TfrmDraw& w) {
        // Waiting this way keeps the event loop turning, which the server needs to answer. A
        // blocking wait would stop both ends. After 60 seconds the test fails instead of hanging.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.UploadRunning(); }, 60000));
        // One more round lets events queued at the end of the upload arrive before the test looks
        // at the prompts.
        QCoreApplication::processEvents();
    }
    // Picks the file dialogs out of everything recorded, so that messages in between do not shift
    // the indices.
    QList<ksm::PromptRecord> files() const {
        QList<ksm::PromptRecord> out;
        // The cast is needed because prompts() is not const; the records are only read.
        for (const auto& r : const_cast<DrawPublishTest*>(this)->prompts().records())
            if (r.kind == ksm::PromptRecord::File) out << r;
        return out;
    }
    QString served, host;
    std::unique_ptr<TestFtpServer> server;
    // Holds the store that SetUp replaced until TearDown puts it back.
    std::unique_ptr<ksm::SecretStore> oldStore;
};

TEST_F(DrawPublishTest, TheMenuHangsOnThePublishButtonAndItsDrawItemsWaitForATournament) {
    TfrmDraw* w = newWindow();
    EXPECT_TRUE(w->cmdPub->isEnabled());
    EXPECT_EQ(w->cmdPub->menu(), w->mnuHtmlUp);
    QStringList captions;
    // Separators are listed as a dash, so the comparison also fixes where they stand.
    for (QAction* a : w->mnuHtmlUp->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Save draw to html file"), QStringLiteral("-"),
                                     QStringLiteral("FTP - Save and upload draw in html format"),
                                     QStringLiteral("Upload any file to FTP server")}));
    EXPECT_FALSE(w->mnuSaveHtml->isEnabled());
    EXPECT_FALSE(w->mnuUp->isEnabled());
    // Uploading any file needs no tournament, so this item is enabled from the start.
    EXPECT_TRUE(w->mnuUpAny->isEnabled());
    storeTournament(QStringLiteral("Open"), dr8);
    // The window was there before the tournament was stored, so its list must be filled again
    // before the title can be opened.
    w->FillTournamentList();
    open(*w, QStringLiteral("Open"));
    EXPECT_TRUE(w->mnuSaveHtml->isEnabled());
    EXPECT_TRUE(w->mnuUp->isEnabled());
}

TEST_F(DrawPublishTest, TheSavedPageArrivesInThePathUnderItsOwnName) {
    TfrmDraw* w = drawWindow();
    typeFtp(*w, host, kUser, kPassword, QStringLiteral("www"));
    const QString local = tempPath(QStringLiteral("Open_Cup2009-10.html"));
    // The answer is queued beforehand, because the dialog opens and closes while Trigger is
    // running.
    prompts().answerFile(local);
    drive::Trigger(w->mnuUp);
    // Trigger returns while the upload is still under way, so nothing about the server or the last
    // message may be checked before this.
    waitForUpload(*w);

    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(files()[0].file.caption, QStringLiteral("Export draw to HTML"));
    // This is the name proposed for the title "Open & Cup 2009/10", not the name that was
    // answered.
    EXPECT_EQ(files()[0].file.fileName, QStringLiteral("Open_Cup2009-10.html"));
    EXPECT_EQ(prompts().lastText(), plainUploaded(host));
    const QByteArray page = ReadFileBytes(local);
    EXPECT_TRUE(page.contains("Open &amp; Cup 2009/10"));
    EXPECT_TRUE(page.contains("Lee"));
    EXPECT_TRUE(page.contains("Kay"));
    // The uploaded copy must match the saved file byte for byte.
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/www/Open_Cup2009-10.html")), page);
    // The file is stored under its bare name, without the folder in front.
    EXPECT_TRUE(server->commands.contains(QStringLiteral("STOR Open_Cup2009-10.html")));
    // The typed password went to the server only: nothing was stored.
    TKsmFTP stored;
    stored.Load();
    // Load alone is not enough for this check, since the password is fetched by a call of its own.
    stored.LoadPassword();
    EXPECT_NE(stored.FPassword, kPassword);
    EXPECT_FALSE(ReadFileBytes(ksm::SettingsFile().fileName()).contains(kPassword.toUtf8()));

    // The dialog keeps the last file for the next page.
    prompts().clear();
    // No answer is queued this time, so the dialog counts as cancelled. Its record still shows the
    // name and the folder it proposed.
    drive::Trigger(w->mnuSaveHtml);
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(files()[0].file.fileName, QStringLiteral("Open_Cup2009-10.html"));
    // Comparing as QDir ignores differences in spelling, such as a slash at the end.
    EXPECT_EQ(QDir(files()[0].file.directory), QDir(tempPath()));
}

TEST_F(DrawPublishTest, SaveOnlyOrACancelledDialogSendsNothing) {
    TfrmDraw* w = drawWindow(QStringLiteral(".*Cup?"));
    typeFtp(*w, host, kUser, kPassword, QString());
    // No answer was queued, and the dialog takes that as Cancel.
    drive::Trigger(w->mnuUp);  // the dialog cancelled
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(files()[0].file.fileName, QStringLiteral("Cup.html"));
    // The dialog is the only record, so cancelling brings up no message either.
    EXPECT_EQ(prompts().records().size(), 1);

    const QString local = tempPath(QStringLiteral("Cup.html"));
    prompts().answerFile(local);
    drive::Trigger(w->mnuSaveHtml);
    EXPECT_FALSE(w->UploadRunning());
    EXPECT_TRUE(ReadFileBytes(local).contains("Lee"));
    // Just the second dialog has been added: a save that succeeds shows no message.
    EXPECT_EQ(prompts().records().size(), 2);

    // A page that cannot be written is told and never sent.
    prompts().answerFile(tempPath(QStringLiteral("missing/Cup.html")));
    // The folder "missing" was never made, so writing fails and the upload must not start.
    drive::Trigger(w->mnuUp);
    EXPECT_FALSE(w->UploadRunning());
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().startsWith(QLatin1String("The draw could not be saved to ")));
    // The list covers the whole test, so none of the three attempts got as far as a login.
    EXPECT_TRUE(server->commands.isEmpty());
}

TEST_F(DrawPublishTest, AnEmptyPasswordSavesThePageThenRefusesTheUpload) {
    TfrmDraw* w = drawWindow();
    // With everything else filled in, the password alone stops the upload.
    typeFtp(*w, host, kUser, QString(), QStringLiteral("www"));
    const QString local = tempPath(QStringLiteral("draw.html"));
    prompts().answerFile(local);
    drive::Trigger(w->mnuUp);
    EXPECT_FALSE(w->UploadRunning());
    // The page is written before the FTP fields are checked, so the local file remains although
    // the upload is refused.
    EXPECT_TRUE(ReadFileBytes(local).contains("Lee"));
    // Only the last message is compared, so a question asked before it would not fail this test.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Upload aborted. FTP settings not configured properly !"));
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(server->commands.isEmpty());
}

TEST_F(DrawPublishTest, AWrongPasswordGivesAnErrorBoxAndNoConfirmation) {
    TfrmDraw* w = drawWindow();
    typeFtp(*w, host, kUser, QStringLiteral("wrong"), QStringLiteral("www"));
    prompts().answerFile(tempPath(QStringLiteral("draw.html")));
    drive::Trigger(w->mnuUp);
    // This has to be read before the wait, while the upload is still running.
    EXPECT_FALSE(w->cmdPub->isEnabled());  // one upload at a time
    waitForUpload(*w);
    EXPECT_TRUE(w->cmdPub->isEnabled());
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(host));
    // All messages are searched and not just the last, since a confirmation might have come before
    // the error.
    for (const QString& t : prompts().texts()) EXPECT_FALSE(t.startsWith(QLatin1String("File uploaded")));
    // The www folder exists, so a missing file here means that the transfer did not happen, not
    // that it had no place to go.
    EXPECT_FALSE(QFile::exists(served + QStringLiteral("/www/draw.html")));
}

TEST_F(DrawPublishTest, AServerWithoutTlsIsRefusedUntilUnencryptedFtpIsAllowed) {
    TfrmDraw* w = drawWindow();
    // The box stays unticked, and the server offers no TLS, so the client has no permitted way to
    // log in.
    typeFtp(*w, host, kUser, kPassword, QStringLiteral("www"), false);
    const QString local = tempPath(QStringLiteral("draw.html"));
    prompts().answerFile(local);
    drive::Trigger(w->mnuUp);
    waitForUpload(*w);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("ERROR: The file could not be uploaded to %1 ! The server offers no encryption; \"Allow "
                             "unencrypted FTP\" in the FTP settings sends the password readable.")
                  .arg(host));
    EXPECT_FALSE(QFile::exists(served + QStringLiteral("/www/draw.html")));
    // Commands that look for encryption may appear here. What must not is the user name or the
    // password, so the refusal has to come before the login.
    for (const QString& c : server->commands) {
        EXPECT_FALSE(c.startsWith(QLatin1String("USER"))) << c.toStdString();
        EXPECT_FALSE(c.startsWith(QLatin1String("PASS"))) << c.toStdString();
    }

    // Ticked, the same page goes, and the message says it went unencrypted.
    typeFtp(*w, host, kUser, kPassword, QStringLiteral("www"), true);
    // An answer serves one dialog, so the second save needs its own.
    prompts().answerFile(local);
    drive::Trigger(w->mnuUp);
    waitForUpload(*w);
    EXPECT_EQ(prompts().lastText(), plainUploaded(host));
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/www/draw.html")), ReadFileBytes(local));
}

TEST_F(DrawPublishTest, UploadAnyFileChecksTheFieldsBeforeTheOpenDialog) {
    struct Case {
        const char* host;
        const char* user;
        const char* password;
        bool asked;  // a missing password is asked for (and here not given)
    };
    // Each case leaves out exactly one of host, user and password. The path is empty in all of
    // them and is not what is missing, because an empty path is allowed.
    const Case cases[] = {{"", "ann", "pw", false}, {"127.0.0.1", "", "pw", false}, {"127.0.0.1", "ann", "", true}};
    TfrmDraw* w = newWindow();
    for (const Case& c : cases) {
        // The records of the previous case are dropped, so the counts below start from zero.
        prompts().clear();
        typeFtp(*w, QString::fromLatin1(c.host), QString::fromLatin1(c.user), QString::fromLatin1(c.password),
                QString());
        drive::Trigger(w->mnuUpAny);
        // A missing password gives a question and then the error, two records. A missing host or
        // user gives the error alone. Neither count leaves room for a file dialog.
        ASSERT_EQ(prompts().records().size(), c.asked ? 2 : 1);
        EXPECT_EQ(prompts().records()[0].kind, c.asked ? ksm::PromptRecord::Input : ksm::PromptRecord::Message);
        EXPECT_EQ(prompts().records().last().kind, ksm::PromptRecord::Message);
        EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: One or more FTP fields missing !"));
    }
    EXPECT_TRUE(server->commands.isEmpty());
}

// Where no keyring keeps the password from one run to the next, the first
// upload of a run asks for it (hidden), and every later upload of the run,
// from this window or another, logs in with the answer; it never reaches
// the settings file. A question left unanswered sends nothing.
TEST_F(DrawPublishTest, APasswordNoKeyringKeptIsAskedOncePerRun) {
    // The settings of an earlier run: host, user and path, no password.
    TKsmFTP saved;
    // Loading first keeps the other stored values as they are when Save writes the object back.
    saved.Load();
    saved.SetHost(host);
    saved.SetUser(kUser);
    saved.SetPath(QStringLiteral("www"));
    // The server offers no TLS, so without this the uploads below would be refused after the
    // password was given.
    saved.SetAllowPlain(true);
    saved.Save();
    // The window is made after Save, so its FTP page starts with the stored host, user and path.
    TfrmDraw* w = drawWindow();
    ASSERT_TRUE(w->ftpPage->edtPwd->text().isEmpty());

    const QString any = tempPath(QStringLiteral("any.html"));
    WriteFileBytes(any, "<p>any</p>");
    // The two answers are used in this order: the password question comes first, then the file
    // dialog. The true stands for OK.
    prompts().answerInput(true, kPassword);
    prompts().answerFile(any);
    drive::Trigger(w->mnuUpAny);
    waitForUpload(*w);
    // An ASSERT, because the next lines read record 0 and must not run on an empty list.
    ASSERT_GE(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].kind, ksm::PromptRecord::Input);
    EXPECT_EQ(prompts().records()[0].text, QStringLiteral("FTP password for %1 on %2:").arg(kUser, host));
    EXPECT_EQ(prompts().lastText(), plainUploaded(host));
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/www/any.html")), QByteArray("<p>any</p>"));

    // The draw's page goes too, without a second question.
    prompts().clear();
    const QString page = tempPath(QStringLiteral("draw.html"));
    prompts().answerFile(page);
    drive::Trigger(w->mnuUp);
    waitForUpload(*w);
    // The dialog and the confirmation are expected here; a password question is the only kind
    // ruled out.
    for (const auto& r : prompts().records()) EXPECT_NE(r.kind, ksm::PromptRecord::Input);
    EXPECT_EQ(prompts().lastText(), plainUploaded(host));
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/www/draw.html")), ReadFileBytes(page));
    // Nothing was typed into the page: closing it asks nothing.
    EXPECT_FALSE(w->ftpPage->Modified());

    // Another tournament window of the same run logs in with it as well.
    prompts().clear();
    TfrmDraw* other = newWindow();
    // The content differs from the first upload, because the name is the same and the old copy
    // would otherwise pass for the new one.
    WriteFileBytes(any, "<p>again</p>");
    prompts().answerFile(any);
    // Nothing is typed into this window: host, user and path come from the settings, and the
    // password from the answer given earlier in the run.
    drive::Trigger(other->mnuUpAny);
    waitForUpload(*other);
    for (const auto& r : prompts().records()) EXPECT_NE(r.kind, ksm::PromptRecord::Input);
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/www/any.html")), QByteArray("<p>again</p>"));
    EXPECT_FALSE(ReadFileBytes(ksm::SettingsFile().fileName()).contains(kPassword.toUtf8()));

    // The next run: the question cancelled, nothing is sent.
    ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());
    // A new run is imitated by an empty store together with a forgotten answer. Both are needed,
    // as either one could still supply the password.
    TKsmFTP::ResetAskedForTests();
    // The server's list keeps growing through the test, so the check at the end compares against
    // its length at this point.
    const qsizetype sent = server->commands.size();
    prompts().clear();
    TfrmDraw* later = newWindow();
    // No answer is queued, so the password question counts as cancelled.
    drive::Trigger(later->mnuUpAny);
    ASSERT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(prompts().records()[0].kind, ksm::PromptRecord::Input);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: One or more FTP fields missing !"));
    EXPECT_EQ(server->commands.size(), sent);
}

TEST_F(DrawPublishTest, AnyFileKeepsItsNameAndAnEmptyPathIsTheLoginFolder) {
    TfrmDraw* w = newWindow();
    typeFtp(*w, host, kUser, kPassword, QString());
    QDir().mkpath(tempPath(QStringLiteral("out")));
    // The space and the # would be altered if the name were handled as part of a URL, and the
    // folder "out" must not travel along with it.
    const QString local = tempPath(QStringLiteral("out/a b#1.html"));
    WriteFileBytes(local, "<p>any</p>");
    prompts().answerFile(local);
    drive::Trigger(w->mnuUpAny);
    waitForUpload(*w);
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(files()[0].file.caption, QStringLiteral("Upload file to FTP server"));
    EXPECT_EQ(files()[0].file.kind, ksm::FileDialogKind::Open);
    EXPECT_EQ(ReadFileBytes(served + QStringLiteral("/a b#1.html")), QByteArray("<p>any</p>"));
    EXPECT_EQ(prompts().lastText(), plainUploaded(host));
    // With an empty path no change of folder is sent, so the file ends up where the login starts.
    for (const QString& c : server->commands) EXPECT_FALSE(c.startsWith(QLatin1String("CWD"))) << c.toStdString();
}

TEST_F(DrawPublishTest, ANameWithAControlCharacterIsRefusedBeforeAnythingIsSent) {
    TfrmDraw* w = newWindow();
    typeFtp(*w, host, kUser, kPassword, QString());
    // FTP commands end at CR LF, so this name sent as it stands would be read as a second command,
    // "DELE b.html". Making such a file takes a file system that permits control characters in
    // names.
    const QString local = tempPath(QStringLiteral("a\r\nDELE b.html"));
    WriteFileBytes(local, "x");
    prompts().answerFile(local);
    drive::Trigger(w->mnuUpAny);
    EXPECT_FALSE(w->UploadRunning());
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(server->commands.isEmpty());
    // The transfer itself refuses such a name as well.
    const QString h = host;
    // Calls the transfer directly, past the check in the window. It runs on another thread so that
    // this one stays free for the server. The host is copied to a local first, so the lambda
    // captures a value and not the fixture.
    EXPECT_FALSE(RunOffThread([=] { return UploadFile(kUser, kPassword, h, local, QString(), true); }));
    EXPECT_TRUE(server->commands.isEmpty());

    // Spaces, #, % and letters outside ASCII are allowed and taken literally. Refused are an empty
    // name, control characters including 0x7F, and both kinds of slash, since the name must not
    // reach into a folder.
    const std::pair<const char*, bool> names[] = {{"a b#1%20.html", true}, {"M\xc3\xbcller.html", true},
                                                  {"", false},           {"a\tb", false},
                                                  {"a\x7f", false},     {"www/a.html", false},
                                                  {"www\\a.html", false}};
    for (const auto& [name, ok] : names) EXPECT_EQ(ksm::IsFtpFileName(QString::fromUtf8(name)), ok) << name;
}

TEST_F(DrawPublishTest, PublishingWorksOnTheDrawPageOnlyAndTakesTheSheetShown) {
    const int tid = storeTournament(QStringLiteral("Big"), dr64);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Finalist"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    // The finals sheet names its entries from their register rows with their team.
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = (SELECT MIN(ID) FROM Teams)"));
    // A 64-draw has 32 matches in its first round, indices 0 to 31. Index 32 is therefore the
    // first match of the round of 32, where the finals sheet begins.
    addDrawRow(tid, 32, true, a);  // the finals sheet's first box
    addDrawRow(tid, 32, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Big"));

    w->pg1->setCurrentWidget(w->tbTour);
    // With another page in front, both items must return without even opening a dialog.
    drive::Trigger(w->mnuSaveHtml);
    drive::Trigger(w->mnuUp);
    EXPECT_TRUE(prompts().records().isEmpty());

    // 64 rows of the main draw, 32 of the finals sheet (its last five rounds).
    auto rowsOf = [](const QByteArray& page) { return page.count("<tr"); };
    w->pg1->setCurrentWidget(w->tbDraw);
    w->drawPage->pgDraw->setCurrentWidget(w->drawPage->tbDrawM);
    const QString main = tempPath(QStringLiteral("main.html"));
    prompts().answerFile(main);
    drive::Trigger(w->mnuSaveHtml);
    // The page has one table row for each place in the draw.
    EXPECT_EQ(rowsOf(ReadFileBytes(main)), 64);

    w->drawPage->pgDraw->setCurrentWidget(w->drawPage->tbFinals);
    // Makes sure that the switch took effect, because otherwise the main draw would be exported a
    // second time.
    ASSERT_EQ(w->drawPage->pgDraw->currentWidget(), w->drawPage->tbFinals);
    const QString finals = tempPath(QStringLiteral("finals.html"));
    prompts().answerFile(finals);
    drive::Trigger(w->mnuSaveHtml);
    const QByteArray page = ReadFileBytes(finals);
    // The last five rounds start with 32 players, hence 32 rows.
    EXPECT_EQ(rowsOf(page), 32);
    EXPECT_TRUE(page.contains("Finalist"));
    // The finals sheet puts its own words before the tournament's name in the title.
    EXPECT_TRUE(page.contains("The Finals - Big"));
}

// FTP settings typed and not saved are asked about when the window closes:
// Yes keeps them, No drops them, Cancel keeps the window open with them.
// Ticking "Allow unencrypted FTP" shows its warning without moving Save.
TEST_F(DrawPublishTest, UnsavedFtpSettingsAreAskedAboutWhenTheWindowCloses) {
    const QString question = QStringLiteral("The FTP settings have been changed. Save the changes ?");
    // Types like a person, with mouse and keys, so that the edit sees real user input. Ctrl+A
    // selects the old text and the new host replaces it.
    const auto typeHost = [](TfrmDraw& w, const QString& text) {
        drive::ClickTab(w.pg1, w.tbTour);
        drive::ClickTab(w.pgS, w.tbFtp);
        QTest::mouseClick(w.ftpPage->edtHost, Qt::LeftButton);
        QTest::keyClick(w.ftpPage->edtHost, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.ftpPage->edtHost, text);
    };
    // Reads the host through a fresh object, so that it shows what is stored and not what a window
    // holds.
    const auto storedHost = [] {
        TKsmFTP ftp;
        ftp.Load();
        return ftp.FHost;
    };
    {
        // Nothing changed: no question.
        QPointer<TfrmDraw> w = newWindow();
        prompts().clear();
        w->close();
        EXPECT_TRUE(prompts().records().isEmpty());
        // A closed window may be hidden or already deleted. The QPointer turns null in the second
        // case, so it is tested before use, and both count as closed.
        EXPECT_FALSE(w && w->isVisible());
    }
    struct Case {
        const char* answer;
        int button;
        bool closes;
        const char* stored;
    };
    // The number is the button's place in the order Yes, No, Cancel. The cases share one set of
    // stored settings, so the order matters: Yes comes last because it leaves the host stored, and
    // the others expect it empty.
    for (const Case c : {Case{"Cancel", 2, false, ""}, Case{"No", 1, true, ""}, Case{"Yes", 0, true, "ftp.dog-duck.test"}}) {
        SCOPED_TRACE(c.answer);
        QPointer<TfrmDraw> w = newWindow();
        typeHost(*w, QStringLiteral("ftp.dog-duck.test"));
        // Cleared after the typing, so that only the question asked on closing is counted.
        prompts().clear();
        prompts().answerButton(c.button);
        w->close();
        QApplication::processEvents();
        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().lastText(), question);
        EXPECT_EQ(prompts().records().last().buttons, (QStringList{"Yes", "No", "Cancel"}));
        // Cancel and No must leave the stored host empty. Only Yes writes it.
        EXPECT_EQ(storedHost(), QString::fromLatin1(c.stored));
        EXPECT_EQ(bool(w) && w->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(w->ftpPage->edtHost->text(), QStringLiteral("ftp.dog-duck.test"));
            // Saved by its button, it is no longer asked about.
            drive::Click(w->ftpPage->cmdSaveFtp);
            // Once the button has saved it, the text in the edit matches the settings, so the next
            // close has nothing left to ask about.
            EXPECT_EQ(storedHost(), QStringLiteral("ftp.dog-duck.test"));
            prompts().clear();
            w->close();
            EXPECT_TRUE(prompts().records().isEmpty());
            EXPECT_FALSE(w && w->isVisible());
            TKsmFTP reset;
            reset.Load();
            // Puts the stored host back to empty, which the No case relies on.
            reset.SetHost(QString());
            reset.Save();
        }
    }

    TfrmDraw* w = newWindow();
    drive::ClickTab(w->pg1, w->tbTour);
    drive::ClickTab(w->pgS, w->tbFtp);
    QCheckBox* chk = w->ftpPage->chkPlainFtp;
    // The layout has to settle before the button's position is taken.
    QApplication::processEvents();
    // The position is measured in the window's coordinates, so a shift in any layout around the
    // button would show.
    const QPoint saveAt = w->ftpPage->cmdSaveFtp->mapTo(w, QPoint(0, 0));
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    // Showing the warning may only queue a new layout, so it has to run before the second
    // measurement. Otherwise the button would seem to stay even if it were about to move.
    QApplication::processEvents();
    ASSERT_TRUE(chk->isChecked());
    EXPECT_TRUE(w->ftpPage->labPlainWarning->isVisible());
    EXPECT_EQ(w->ftpPage->cmdSaveFtp->mapTo(w, QPoint(0, 0)), saveAt);
}

} // namespace
