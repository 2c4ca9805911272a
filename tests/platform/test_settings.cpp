#include "data/db/drtUtils.h"
#include "platform/KsmSettings.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

class SettingsTest : public KsmTestBase {};

TEST_F(SettingsTest, BooleansAndIntegersReadAsTheStoredTextSays) {
    ksm::SettingsFile s;
    struct Case {
        const char* stored;
        int defInt;
        int wantInt;
        bool defBool;
        bool wantBool;
    } cases[] = {
        {"7", 5, 7, false, true},    {"abc", 5, 5, false, false}, {"abc", 5, 5, true, true},
        {"", 5, 5, true, true},      {"-12", 0, -12, false, true}, {"0", 3, 0, true, false},
        {"$FF", 0, 255, false, true}, {"12a", 4, 4, false, false},
    };
    for (const auto& c : cases) {
        s.writeString(QStringLiteral("Settings"), QStringLiteral("Value"), QString::fromLatin1(c.stored));
        EXPECT_EQ(s.readInteger(QStringLiteral("Settings"), QStringLiteral("Value"), c.defInt), c.wantInt) << c.stored;
        EXPECT_EQ(s.readBool(QStringLiteral("Settings"), QStringLiteral("Value"), c.defBool), c.wantBool) << c.stored;
    }
}

TEST_F(SettingsTest, NamesAreComparedWithoutCase) {
    ksm::SettingsFile s;
    s.writeString(QStringLiteral("Settings"), QStringLiteral("FTPhost"), QStringLiteral("a"));
    EXPECT_EQ(s.readString(QStringLiteral("SETTINGS"), QStringLiteral("ftphost")), QStringLiteral("a"));
    s.writeString(QStringLiteral("settings"), QStringLiteral("FTPHOST"), QStringLiteral("b"));
    EXPECT_EQ(s.idents(QStringLiteral("Settings")), QStringList{QStringLiteral("FTPhost")});
    EXPECT_EQ(s.readString(QStringLiteral("Settings"), QStringLiteral("FTPhost")), QStringLiteral("b"));
}

TEST_F(SettingsTest, BooleansAreStoredAsOneAndZero) {
    WriteRegBool(QStringLiteral("Recover"), QStringLiteral("Recovery"), true);
    ksm::SettingsFile s;
    EXPECT_EQ(s.readString(QStringLiteral("Recover"), QStringLiteral("Recovery")), QStringLiteral("1"));
    EXPECT_TRUE(GetRecoveryFlag());
    SetRecoveryFlag(false);
    EXPECT_FALSE(GetRecoveryFlag());
    EXPECT_EQ(ReadRegInt(QStringLiteral("Nothing"), QStringLiteral("Here")), -1);
}

// A value stored again unchanged leaves the file alone (a start that
// changes nothing writes nothing); another value, or another case of the
// name's value, is written.
TEST_F(SettingsTest, StoringTheSameValueAgainWritesNothing) {
    QString file;
    {
        ksm::SettingsFile s;
        s.writeString(QStringLiteral("Database"), QStringLiteral("Filename"), QStringLiteral("/x/a.ksm"));
        s.writeInteger(QStringLiteral("Settings"), QStringLiteral("Count"), 3);
        file = s.fileName();
    }
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    auto age = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    age();
    {
        ksm::SettingsFile s;
        s.writeString(QStringLiteral("DATABASE"), QStringLiteral("filename"), QStringLiteral("/x/a.ksm"));
        s.writeInteger(QStringLiteral("Settings"), QStringLiteral("Count"), 3);
    }
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    {
        ksm::SettingsFile s;
        s.writeString(QStringLiteral("Database"), QStringLiteral("Filename"), QStringLiteral("/x/A.ksm"));
    }
    EXPECT_NE(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_EQ(ksm::SettingsFile().readString(QStringLiteral("Database"), QStringLiteral("Filename")),
              QStringLiteral("/x/A.ksm"));
}

// A change the disk cannot take whole keeps the settings file as it was: Qt's
// own write replaced a file of 16 values by an empty one when the disk
// refused its last block, and every setting was lost at the next start. The
// user is told why once, until a change is stored again.
TEST_F(SettingsTest, AChangeTheDiskCannotTakeKeepsTheWholeFileAndSaysWhyOnce) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    ksmtest::SmallDisk disk(folder, 64);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    {
        ksm::SettingsFile s;
        for (int i = 1; i <= 16; ++i)
            s.writeString(QStringLiteral("Settings"), QStringLiteral("Value%1").arg(i), QStringLiteral("text %1").arg(i));
    }
    struct Case {
        const char* what;
        qint64 freeBytes;  // -1: the disk has room, files may not grow
        rlim_t growth;
        QString why;
    };
    const Case cases[] = {
        {"4 KB left on the disk", 4096, 0, QStringLiteral("the disk is full")},
        {"the disk full to the last byte", 0, 0, QStringLiteral("the disk is full")},
        {"no file may grow past 64 bytes", -1, 64, QString::fromLocal8Bit(std::strerror(EFBIG))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = ReadFileBytes(file);
        ASSERT_TRUE(before.contains("Value16"));
        prompts().clear();
        if (c.freeBytes >= 0) disk.fillLeaving(c.freeBytes);
        {
            std::optional<ksmtest::FileGrowthLimit> limit;
            if (c.growth) limit.emplace(c.growth);
            ksm::SettingsFile().writeBool(QStringLiteral("Average"), QStringLiteral("Average3"), true);
            ksm::SettingsFile().writeInteger(QStringLiteral("Average"), QStringLiteral("Decimals"), 3);
        }
        QFile::remove(folder + QStringLiteral("/filler"));
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("Ksm.ini")})
            << "nothing of the refused writes is left";
        ASSERT_EQ(prompts().records().size(), 1) << "one box for both changes";
        EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
        EXPECT_EQ(prompts().records()[0].text,
                  QStringLiteral("The settings could not be saved in \"%1\": %2. The change was not kept.").arg(file, c.why));
        const ksm::SettingsFile fresh;
        EXPECT_FALSE(fresh.contains(QStringLiteral("Average"), QStringLiteral("Average3")));
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(fresh.readString(QStringLiteral("Settings"), QStringLiteral("Value%1").arg(i)),
                      QStringLiteral("text %1").arg(i));
        // With room again a change is stored, and a later refusal is told again.
        ksm::SettingsFile().writeString(QStringLiteral("Settings"), QStringLiteral("Stored"), QLatin1String(c.what));
        EXPECT_EQ(ksm::SettingsFile().readString(QStringLiteral("Settings"), QStringLiteral("Stored")),
                  QLatin1String(c.what));
    }
}

// The first start's settings on a disk with a page or less left: the box
// said "it could not be written whole" (the file it asked was gone), while
// the database's box beside it said the disk is full. The disk is named.
TEST_F(SettingsTest, AFirstStartsSettingsOnAFullDiskSayTheDiskIsFull) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    const QString config = QFileInfo(folder).absolutePath();
    ksmtest::SmallDisk disk(config, 64);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    for (const qint64 left : {qint64(0), qint64(2048), qint64(4096)}) {
        SCOPED_TRACE(left);
        QDir(folder).removeRecursively();
        disk.fillLeaving(left);
        prompts().clear();
        ksm::SettingsFile::beginChange();
        EXPECT_FALSE(ksm::SettingsFile().writeString(QStringLiteral("Database"), QStringLiteral("Filename"),
                                                     QStringLiteral("/x/club.ksm")));
        EXPECT_EQ(prompts().texts(),
                  QStringList{QStringLiteral("The settings could not be saved in \"%1\": the disk is full. The change "
                                             "was not kept.")
                                  .arg(file)});
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
        QFile::remove(config + QStringLiteral("/filler"));
    }
}

// A store kept open (the tournament window's, the registry's) reads every
// change another one stored, however quickly they follow each other.
TEST_F(SettingsTest, AStoreKeptOpenReadsEveryChangeOfAnother) {
    const ksm::SettingsFile kept;
    for (int i = 0; i < 40; ++i) {
        const QString value = QString::number(i % 2);
        ksm::SettingsFile().writeString(QStringLiteral("Average"), QStringLiteral("Average3"), value);
        ASSERT_EQ(kept.readString(QStringLiteral("Average"), QStringLiteral("Average3")), value) << i;
    }
}

// A settings file holding a value Qt does not write back as it reads it
// ("a=<NUL>," reads as a list of two texts and is written back otherwise):
// the whole-file check never found it again, and every change was refused
// for good on a disk with room. The file is repaired at the next change:
// what Qt keeps stays, the rest is dropped and named once, and changes are
// stored again. The check of the disk asks only for the room the file needs:
// it asked for a megabyte and called a disk with 16 KB left full.
TEST_F(SettingsTest, AValueQtCannotWriteBackIsDroppedAndChangesAreStoredAgain) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    ksmtest::SmallDisk disk(folder, 128);
    QDir().mkpath(QFileInfo(file).absolutePath());
    struct Case {
        const char* what;
        QByteArray planted;
        QString dropped;
    };
    const Case cases[] = {
        {"a list with a NUL", QByteArray("a=~,"), QStringLiteral("a")},
        {"a list with a NUL among kept values",
         QByteArray("[Settings]\nFTPhost=ftp.example.org\nodd=x~,y\n[Average]\nDecimals=3\n"),
         QStringLiteral("Settings/odd")},
    };
    for (const qint64 freeBytes : {qint64(-1), qint64(16 * 1024)})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (freeBytes < 0 ? "" : ", 16 KB left on the disk"));
        WriteFileBytes(file, QByteArray(c.planted).replace('~', '\0'));  // ~ stands for a NUL
        if (freeBytes >= 0) {
            if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
            disk.fillLeaving(freeBytes);
        }
        prompts().clear();
        EXPECT_TRUE(ksm::SettingsFile().writeString(QStringLiteral("Database"), QStringLiteral("Filename"),
                                                    QStringLiteral("/x/club.ksm")));
        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Warning);
        EXPECT_EQ(prompts().records()[0].text,
                  QStringLiteral("The settings file \"%1\" held values that cannot be read back as they stand; they "
                                 "were dropped: %2.")
                      .arg(file, c.dropped));
        const ksm::SettingsFile fresh;
        EXPECT_EQ(fresh.readString(QStringLiteral("Database"), QStringLiteral("Filename")), QStringLiteral("/x/club.ksm"));
        EXPECT_FALSE(ReadFileBytes(file).contains('\0'));
        if (QByteArray(c.planted).contains("FTPhost")) {
            EXPECT_EQ(fresh.readString(QStringLiteral("Settings"), QStringLiteral("FTPhost")),
                      QStringLiteral("ftp.example.org"));
            EXPECT_EQ(fresh.readInteger(QStringLiteral("Average"), QStringLiteral("Decimals"), 0), 3);
            EXPECT_FALSE(fresh.contains(QStringLiteral("Settings"), QStringLiteral("odd")));
        }
        // Repaired: the next change is stored without a word.
        prompts().clear();
        EXPECT_TRUE(ksm::SettingsFile().writeInteger(QStringLiteral("Average"), QStringLiteral("Decimals"), 2));
        EXPECT_EQ(ksm::SettingsFile().readInteger(QStringLiteral("Average"), QStringLiteral("Decimals"), 0), 2);
        EXPECT_TRUE(prompts().records().isEmpty());
        QFile::remove(folder + QStringLiteral("/filler"));
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("Ksm.ini")});
    }
}

// A line Qt reads on into the next (a quote left open, a backslash at its
// end: a file damaged by hand or by another program) swallowed every line
// after it into its one value: the start opened a new default database
// instead of the remembered one, and the next change stored the fold for
// good, without a word. Such a line is dropped where it lies, also on a
// disk with no room left, every other key and the remembered database stay,
// and one line of warning names what was dropped.
namespace {
// Settings files with lines Qt reads on into the next, and the lines named.
struct FoldedCase {
    const char* what;
    QByteArray planted;
    QString dropped;
};
std::vector<FoldedCase> FoldedCases() {
    const QByteArray database = "[Database]\nFilename=/x/club.ksm\n";
    // Hundreds of such lines: the box names a few and counts the rest (it
    // named all 400 and stood taller than the screen, its OK out of sight).
    QByteArray many = "[Settings]\n";
    for (int i = 1; i <= 400; ++i) many += "Bad" + QByteArray::number(i) + "=\"x\n";
    return {
        {"400 such lines", many + "Decimals=3\n" + database,
         QStringLiteral("line 2 (Bad1=\"x), line 3 (Bad2=\"x), line 4 (Bad3=\"x), line 5 (Bad4=\"x), "
                        "line 6 (Bad5=\"x) and 395 more lines")},
        {"a quote left open", "[Settings]\nFTPhost=\"ftp.example.org\nDecimals=3\n" + database,
         QStringLiteral("line 2 (FTPhost=\"ftp.example.org)")},
        {"a quote left open inside a value", "[Settings]\nFTPhost=ftp\"example.org\nDecimals=3\n" + database,
         QStringLiteral("line 2 (FTPhost=ftp\"example.org)")},
        {"a backslash at the end", "[Settings]\nFTPhost=ftp.example.org\\\nDecimals=3\n" + database,
         QStringLiteral("line 2 (FTPhost=ftp.example.org\\)")},
        {"Windows line ends", "[Settings]\r\nFTPhost=\"ftp.example.org\r\nDecimals=3\r\n[Database]\r\nFilename=/x/club.ksm\r\n",
         QStringLiteral("line 2 (FTPhost=\"ftp.example.org)")},
        {"a section's name with a quote, and its lines",
         "[Settings]\nDecimals=3\n[Live\"Score]\nFTPhost=ftp.example.org\n" + database,
         QStringLiteral("line 3 ([Live\"Score]), line 4 (FTPhost=ftp.example.org)")},
        {"two lines; a comment with a quote is no fault", "; kept \"as it is\n[Settings]\nFTPhost=\"a\nDecimals=3\nOdd=\"b\n" + database,
         QStringLiteral("line 3 (FTPhost=\"a), line 5 (Odd=\"b)")},
    };
}
} // namespace

TEST_F(SettingsTest, ALineQtReadsOnIntoTheNextIsDroppedAndNamedAndTheRestIsKept) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    ksmtest::SmallDisk disk(folder, 64);
    for (const bool room : {true, false}) {
        for (const FoldedCase& c : FoldedCases()) {
            SCOPED_TRACE(std::string(c.what) + (room ? ", with room" : ", the disk full"));
            QDir().mkpath(folder);
            WriteFileBytes(file, c.planted);
            if (!room) {
                if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
                disk.fill();
            }
            prompts().clear();
            {
                const ksm::SettingsFile s;
                EXPECT_EQ(s.readString(QStringLiteral("Database"), QStringLiteral("Filename")),
                          QStringLiteral("/x/club.ksm"));
                EXPECT_EQ(s.readInteger(QStringLiteral("Settings"), QStringLiteral("Decimals"), 0), 3);
                EXPECT_FALSE(s.contains(QStringLiteral("Settings"), QStringLiteral("FTPhost")));
            }
            ASSERT_EQ(prompts().records().size(), 1);
            EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Warning);
            EXPECT_EQ(prompts().records()[0].text,
                      QStringLiteral("The settings file \"%1\" held lines that cannot be read as they stand; they were "
                                     "dropped: %2.")
                          .arg(file, c.dropped));
            // Told once: a second read finds the file mended.
            EXPECT_EQ(ksm::SettingsFile().readString(QStringLiteral("Database"), QStringLiteral("Filename")),
                      QStringLiteral("/x/club.ksm"));
            EXPECT_EQ(prompts().records().size(), 1);
            QFile::remove(folder + QStringLiteral("/filler"));
            // The next change stores every key that was kept, none folded.
            EXPECT_TRUE(ksm::SettingsFile().writeString(QStringLiteral("Average"), QStringLiteral("Average3"),
                                                        QStringLiteral("1")));
            const ksm::SettingsFile after;
            EXPECT_EQ(after.readString(QStringLiteral("Database"), QStringLiteral("Filename")),
                      QStringLiteral("/x/club.ksm"));
            EXPECT_EQ(after.readInteger(QStringLiteral("Settings"), QStringLiteral("Decimals"), 0), 3);
            EXPECT_EQ(after.readString(QStringLiteral("Average"), QStringLiteral("Average3")), QStringLiteral("1"));
            EXPECT_FALSE(ReadFileBytes(file).contains("ftp.example.org"));
            EXPECT_EQ(prompts().records().size(), 1);
        }
    }
}

// A settings file the user made read-only (or another user's, which cannot
// be opened for writing) with such a line: the lines could not be dropped,
// the start opened a new default database instead of the remembered one,
// and the next change replaced the read-only file with the fold stored for
// good. The file is now read without the named lines and never rewritten;
// the warning says so, and a change is refused with the reason.
TEST_F(SettingsTest, AReadOnlyFileWithALineQtReadsOnIntoTheNextIsReadWithoutItAndLeftAsItIs) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    for (const FoldedCase& c : FoldedCases()) {
        SCOPED_TRACE(c.what);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        WriteFileBytes(file, c.planted);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ksm::SettingsFile::beginChange();
        prompts().clear();
        for (int read = 0; read < 2; ++read) {
            const ksm::SettingsFile s;
            EXPECT_EQ(s.readString(QStringLiteral("Database"), QStringLiteral("Filename")),
                      QStringLiteral("/x/club.ksm"));
            EXPECT_EQ(s.readInteger(QStringLiteral("Settings"), QStringLiteral("Decimals"), 0), 3);
            EXPECT_FALSE(s.contains(QStringLiteral("Settings"), QStringLiteral("FTPhost")));
        }
        ASSERT_EQ(prompts().records().size(), 1) << "told once";
        EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Warning);
        EXPECT_EQ(prompts().records()[0].text,
                  QStringLiteral("The settings file \"%1\" is read-only and holds lines that cannot be read as they "
                                 "stand: %2. They are left out and the rest of the file is read; the file is left as "
                                 "it is, so changes of settings will not be kept.")
                      .arg(file, c.dropped));
        // The program's own change is refused without a second box; a
        // person's change is told why.
        EXPECT_FALSE(ksm::SettingsFile().writeString(QStringLiteral("Database"), QStringLiteral("Filename"),
                                                     QStringLiteral("/x/other.ksm")));
        EXPECT_EQ(prompts().records().size(), 1);
        ksm::SettingsFile::beginChange();
        EXPECT_FALSE(ksm::SettingsFile().writeString(QStringLiteral("Database"), QStringLiteral("Filename"),
                                                     QStringLiteral("/x/other.ksm")));
        ASSERT_EQ(prompts().records().size(), 2);
        EXPECT_EQ(prompts().records()[1].text,
                  QStringLiteral("The settings could not be saved in \"%1\": the file is read-only. The change was "
                                 "not kept.")
                      .arg(file));
        EXPECT_EQ(ReadFileBytes(file), c.planted);
        EXPECT_FALSE(QFileInfo(file).permissions() & QFile::WriteOwner);
        EXPECT_EQ(ksm::SettingsFile().readString(QStringLiteral("Database"), QStringLiteral("Filename")),
                  QStringLiteral("/x/club.ksm"));
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}
