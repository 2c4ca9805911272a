#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtUtils.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// True when the file opens as a database (the connection restores a masked header).
bool opensAsDatabase(const QString& path) {
    KsmConnection c(QStringLiteral("probe"));
    return c.open(path);
}

QString remembered() {
    QString v;
    ReadRegString(QStringLiteral("Database"), QStringLiteral("Filename"), v);
    return v;
}
} // namespace

class DbFilesTest : public KsmTestBase {
protected:
    QString defaultFile() { return DatabaseFolder() + QStringLiteral("/kestrum.ksm"); }
};

TEST_F(DbFilesTest, EnsureCreatesTheDefaultInAnEmptyFolder) {
    // Only a database that was remembered can be missed; a first start
    // makes the default file without a word.
    for (const bool rememberedBefore : {true, false}) {
        SCOPED_TRACE(rememberedBefore);
        const QString def = defaultFile();
        QFile::remove(def);
        prompts().clear();
        EXPECT_TRUE(EnsureDatabaseFile(rememberedBefore));
        EXPECT_TRUE(opensAsDatabase(def));
        EXPECT_EQ(remembered(), def);
        if (rememberedBefore)
            EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("The last used database was not found.\n"
                                                                    "A new copy of the default database was created (") +
                                                     def + ")"});
        else
            EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
        // Now it exists: nothing more is said.
        prompts().clear();
        EXPECT_TRUE(EnsureDatabaseFile(true));
        EXPECT_TRUE(prompts().records().isEmpty());
    }
}

TEST_F(DbFilesTest, EnsureFallsBackToAnExistingDefault) {
    const QString def = defaultFile();
    ASSERT_TRUE(CreateEmptySqliteFile(def));
    const QByteArray before = ReadFileBytes(def);
    SetCurrentDatabase(tempPath(QStringLiteral("gone.ksm")));
    EXPECT_TRUE(EnsureDatabaseFile(true));
    EXPECT_EQ(remembered(), def);
    EXPECT_EQ(ReadFileBytes(def), before);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The last used database was not found.\nThe active database is now set to ") + def);
}

TEST_F(DbFilesTest, RememberedNameMustNameADatabaseFile) {
    const QString def = defaultFile();
    // The default takes the place of a name that is no database once it is
    // there (a default not made yet is never remembered).
    SetCurrentDatabase(QString());
    EXPECT_EQ(CurrentDatabaseFile(), def);
    EXPECT_EQ(remembered(), QString());
    ASSERT_TRUE(CreateEmptyDatabaseFile(def));
    struct Case {
        const char* stored;
        bool kept;
    } cases[] = {
        {"/data/club.ksm", true}, {"/data/old.mdb", true}, {"/data/notes.txt", false},
        {"/data/OLD.MDB", false}, {"/data/x.KSM", false},  {"", false},
    };
    for (const auto& c : cases) {
        SetCurrentDatabase(QString::fromLatin1(c.stored));
        const QString want = c.kept ? QString::fromLatin1(c.stored) : def;
        EXPECT_EQ(CurrentDatabaseFile(), want) << c.stored;
        EXPECT_EQ(remembered(), want) << c.stored;
    }
}

TEST_F(DbFilesTest, RenameMdbTakesTheNewNameOnlyWhenRenamed) {
    const QString upper = tempPath(QStringLiteral("X.MDB"));
    ASSERT_TRUE(CreateEmptySqliteFile(upper));
    QString path = upper;
    EXPECT_TRUE(RenameMdbDatabase(path));
    EXPECT_EQ(path, tempPath(QStringLiteral("X.ksm")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(upper));

    // An existing .ksm of that name is never overwritten.
    const QString clash = tempPath(QStringLiteral("y.mdb"));
    WriteFileBytes(clash, "mdb");
    WriteFileBytes(tempPath(QStringLiteral("y.ksm")), "ksm");
    path = clash;
    EXPECT_FALSE(RenameMdbDatabase(path));
    EXPECT_EQ(path, clash);
    EXPECT_EQ(ReadFileBytes(tempPath(QStringLiteral("y.ksm"))), QByteArray("ksm"));

    // A file in use stays where it is.
    const QString busy = tempPath(QStringLiteral("busy.mdb"));
    ASSERT_TRUE(CreateEmptySqliteFile(busy));
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(busy));
    path = busy;
    EXPECT_FALSE(RenameMdbDatabase(path));
    EXPECT_EQ(path, busy);

    path = tempPath(QStringLiteral("z.ksm"));
    EXPECT_FALSE(RenameMdbDatabase(path));
}

TEST_F(DbFilesTest, OnlySmallFilesAreRebuilt) {
    int builds = 0;
    auto build = [&](const QSqlDatabase& db) {
        ++builds;
        ExecSql(db, QStringLiteral("CREATE TABLE Teams (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)"));
        ExecSql(db, QStringLiteral("INSERT INTO Teams (Name) VALUES ('No team')"));
    };
    // A small file is taken for a broken database only when it is empty or
    // starts like one (plain or masked); any other small file is left alone.
    struct Case {
        const char* name;
        const char* head;
        int size;
        bool rebuilt;
    } cases[] = {{"zero.ksm", "", 0, true},
                 {"half.ksm", "SQLite format 3", 700, true},
                 {"masked.ksm", "Kestrum DB file", 700, true},
                 {"notes.ksm", "", 500, false},
                 {"edge.ksm", "SQLite format 3", 1024, false},
                 {"big.ksm", "", 2000, false}};
    for (const auto& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.name));
        QByteArray bytes(c.size, 'a');
        if (c.size > 0 && *c.head) bytes.replace(0, 16, QByteArray(c.head, 16));
        WriteFileBytes(path, bytes);
        builds = 0;
        EXPECT_EQ(RebuildEmptyDatabase(path, build), c.rebuilt) << c.name;
        EXPECT_EQ(builds, c.rebuilt ? 1 : 0) << c.name;
        if (c.rebuilt) {
            EXPECT_TRUE(IsMaskedDatabase(path)) << c.name;
            KsmConnection conn(QStringLiteral("check"));
            ASSERT_TRUE(conn.open(path)) << c.name;
            EXPECT_EQ(ScalarSql(conn.database(), QStringLiteral("SELECT Name FROM Teams")).toString(),
                      QStringLiteral("No team"));
        } else {
            EXPECT_EQ(ReadFileBytes(path), bytes) << c.name;
        }
    }
    EXPECT_FALSE(RebuildEmptyDatabase(tempPath(QStringLiteral("missing.ksm")), build));
}

TEST_F(DbFilesTest, FailedRebuildLeavesTheFileAsItWas) {
    const QString path = tempPath(QStringLiteral("broken.ksm"));
    WriteFileBytes(path, QByteArray(300, 'b'));
    auto failing = [](const QSqlDatabase& db) {
        ExecSql(db, QStringLiteral("CREATE TABLE Teams (ID INTEGER)"));
        throw DbError(QStringLiteral("disk full"));
    };
    EXPECT_FALSE(RebuildEmptyDatabase(path, failing));
    EXPECT_EQ(ReadFileBytes(path), QByteArray(300, 'b'));
    // nothing half-made is left beside it
    EXPECT_EQ(QDir(tempPath()).entryList(QStringList{QStringLiteral("broken.ksm*")}, QDir::Files),
              QStringList{QStringLiteral("broken.ksm")});

    // A file in use is left to its owner.
    const QString busy = tempPath(QStringLiteral("busy.ksm"));
    ASSERT_TRUE(CreateEmptySqliteFile(busy));
    const QByteArray before = ReadFileBytes(busy);
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(busy));
    EXPECT_TRUE(RebuildEmptyDatabase(busy, failing));
    EXPECT_EQ(ReadFileBytes(busy), before);
}

TEST_F(DbFilesTest, EmptyTemplateReplacesOnlyWhatItMayReplace) {
    enum Kind { Missing, ZeroBytes, OwnEmpty, PlainEmpty, Foreign, Large };
    struct Case {
        const char* name;
        Kind kind;
        bool result;
        bool made;     // an empty masked database is there afterwards
        bool refused;  // an error text comes back
    } cases[] = {
        {"missing.ksm", Missing, true, true, false},   {"zero.ksm", ZeroBytes, true, true, false},
        {"own.ksm", OwnEmpty, true, true, false},      {"plain.ksm", PlainEmpty, true, true, false},
        {"foreign.ksm", Foreign, false, false, true},  {"large.ksm", Large, false, false, false},
    };
    for (const auto& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.name));
        switch (c.kind) {
        case Missing: break;
        case ZeroBytes: WriteFileBytes(path, {}); break;
        case OwnEmpty: ASSERT_TRUE(MakeEmptyTemplateDatabase(path)); break;
        case PlainEmpty: ASSERT_TRUE(CreateEmptySqliteFile(path)); break;
        case Foreign: WriteFileBytes(path, "a few notes, not a database"); break;
        case Large: WriteFileBytes(path, QByteArray(2000, 'x')); break;
        }
        const QByteArray before = ReadFileBytes(path);
        QString error;
        EXPECT_EQ(MakeEmptyTemplateDatabase(path, &error), c.result) << c.name;
        EXPECT_EQ(!error.isEmpty(), c.refused) << c.name;
        if (c.made) {
            EXPECT_TRUE(IsMaskedDatabase(path)) << c.name;
            EXPECT_TRUE(IsEmptyDatabaseFile(path)) << c.name;
            EXPECT_TRUE(opensAsDatabase(path)) << c.name;
        } else {
            EXPECT_EQ(ReadFileBytes(path), before) << c.name;
        }
    }

    // Our own empty database is already the template: it is not made again
    // (a start that changes nothing writes nothing).
    const QString own = tempPath(QStringLiteral("own.ksm"));
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(MakeEmptyTemplateDatabase(own));
    EXPECT_EQ(QFileInfo(own).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // A file in use is left alone.
    const QString busy = tempPath(QStringLiteral("busy.ksm"));
    WriteFileBytes(busy, {});
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(busy));
    EXPECT_TRUE(MakeEmptyTemplateDatabase(busy));
    EXPECT_EQ(QFileInfo(busy).size(), 0);
}

TEST_F(DbFilesTest, CreateDialogNamesAndMakesTheFile) {
    WriteFileBytes(tempPath(QStringLiteral("have.ksm")), "existing");
    ASSERT_TRUE(CreateEmptySqliteFile(tempPath(QStringLiteral("old.mdb"))));
    struct Case {
        const char* chosen;  // relative to the temp folder; empty = cancelled
        bool result;
        const char* path;
        bool created;
    } cases[] = {
        {"name", true, "name.ksm", true},       {"n.KSM", true, "n.KSM", true},
        {"a.txt", true, "a.txt.ksm", true},     {"new.mdb", true, "new.ksm", true},
        {"have.ksm", true, "have.ksm", false},  {"old.mdb", true, "old.ksm", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        prompts().clear();
        if (*c.chosen) prompts().answerFile(tempPath(QString::fromLatin1(c.chosen)));
        QString path = QStringLiteral("stale");
        EXPECT_EQ(CreateDatabaseDialog(path), c.result) << c.chosen;
        EXPECT_EQ(path, *c.path ? tempPath(QString::fromLatin1(c.path)) : QString()) << c.chosen;
        const auto& req = prompts().records().first().file;
        EXPECT_EQ(req.caption, ProgramTitle + QStringLiteral(" -  Create database"));
        EXPECT_EQ(req.directory, DatabaseFolder());
        if (c.created) {
            EXPECT_TRUE(opensAsDatabase(path)) << c.chosen;
        }
        if (c.result && !c.created) {
            EXPECT_EQ(prompts().lastText(), QStringLiteral("No database created. Using existing database ") + path);
        }
    }
    EXPECT_EQ(ReadFileBytes(tempPath(QStringLiteral("have.ksm"))), QByteArray("existing"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("old.mdb"))));
}

TEST_F(DbFilesTest, ExportAndTemplateFiles) {
    QString folder;
    EXPECT_TRUE(ExportFolder(folder));
    EXPECT_EQ(folder, ProgramDir() + QStringLiteral("export"));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    EXPECT_EQ(CreateAutoplayDatabase(), 1);
    const QString autoplay = ProgramDir() + QStringLiteral("autoplay/autoplay.mdb");
    EXPECT_TRUE(opensAsDatabase(autoplay));
    EXPECT_EQ(CreateAutoplayDatabase(), 0);
    QString stored;
    ReadRegString(QStringLiteral("Database"), QStringLiteral("Autoplay"), stored);
    EXPECT_EQ(stored, autoplay);
}

TEST_F(DbFilesTest, TableProbeNeverWritesTheFile) {
    // A plain database of another program and a masked one of ours: the
    // probe answers for both and leaves every byte and no lock behind.
    const QString plain = tempPath(QStringLiteral("other.ksm"));
    const QString masked = tempPath(QStringLiteral("ours.ksm"));
    for (const QString& path : {plain, masked}) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // A picture before the tables and a schema of many pages after it: the
        // masked file is read through a copy that must be whole, not its first part.
        ExecSql(db, QStringLiteral("CREATE TABLE Pics (ID INTEGER PRIMARY KEY, Pic BLOB)"));
        ExecSql(db, QStringLiteral("INSERT INTO Pics (Pic) VALUES (zeroblob(300000))"));
        const QString filler = QString(900, QLatin1Char('x'));
        for (int i = 0; i < 100; ++i)
            ExecSql(db, QStringLiteral("CREATE TABLE Filler%1 (Note TEXT DEFAULT '%2')").arg(i).arg(filler));
        ExecSql(db, QStringLiteral("CREATE TABLE Players (ID INTEGER PRIMARY KEY)"));
        ExecSql(db, QStringLiteral("CREATE TABLE Pairs (ID INTEGER PRIMARY KEY)"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    }
    MaskDatabaseHeader(masked, false);
    ASSERT_TRUE(IsMaskedDatabase(masked));
    for (const QString& path : {plain, masked}) {
        const QByteArray before = ReadFileBytes(path);
        const QString text = QStringLiteral("Data Source=%1;").arg(path);
        EXPECT_TRUE(TableExistsInFile(text, QStringLiteral("players"))) << path.toStdString();
        EXPECT_FALSE(TableExistsInFile(text, QStringLiteral("Teams"))) << path.toStdString();
        // Several tables in one reading: every one of them must be there.
        EXPECT_TRUE(TablesExistInFile(text, {QStringLiteral("PAIRS"), QStringLiteral("players")})) << path.toStdString();
        EXPECT_FALSE(TablesExistInFile(text, {QStringLiteral("Pairs"), QStringLiteral("Teams")})) << path.toStdString();
        EXPECT_EQ(ReadFileBytes(path), before) << path.toStdString();
        EXPECT_FALSE(QFile::exists(DatabaseLockPath(path)));
    }
    EXPECT_THROW(TableExistsInFile(QStringLiteral("Data Source=%1;").arg(tempPath(QStringLiteral("none.ksm"))),
                                   QStringLiteral("Players")),
                 DbError);
}

// A closed (masked) file is looked into where it stands: no working folder
// is needed beside the database, so the look answers also where none can be
// made, and a file that is no database is told as such.
TEST_F(DbFilesTest, TableProbeOfAClosedFileNeedsNoWorkingFolder) {
    const QString masked = tempPath(QStringLiteral("closed.ksm"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(masked);
        ASSERT_TRUE(db.open());
        ExecSql(db, QStringLiteral("CREATE TABLE Players (ID INTEGER PRIMARY KEY)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    MaskDatabaseHeader(masked, false);
    ASSERT_TRUE(IsMaskedDatabase(masked));
    const QString text = QStringLiteral("Data Source=%1;").arg(masked);
    // No database folder can be made: a file stands in its place.
    const QString folder = DatabaseFolder();
    QDir(folder).removeRecursively();
    WriteFileBytes(folder, "not a folder");
    const QByteArray before = ReadFileBytes(masked);
    EXPECT_TRUE(TableExistsInFile(text, QStringLiteral("Players")));
    EXPECT_FALSE(TableExistsInFile(text, QStringLiteral("Teams")));
    EXPECT_EQ(ReadFileBytes(masked), before);
    EXPECT_TRUE(IsMaskedDatabase(masked));
    EXPECT_EQ(ReadFileBytes(folder), QByteArray("not a folder"));
    // A masked signature before what is no database.
    const QString junk = tempPath(QStringLiteral("junk.ksm"));
    WriteFileBytes(junk, QByteArray(kMaskedSignature, 16) + QByteArray(4096, 'z'));
    try {
        TableExistsInFile(QStringLiteral("Data Source=%1;").arg(junk), QStringLiteral("Players"));
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The file %1 is not a database.").arg(junk));
    }
}
