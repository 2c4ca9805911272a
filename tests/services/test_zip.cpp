/*
 * Checks adding files to zip archives and extracting them, using real archives in a temporary
 * folder. Some tests build their archive through TKsmZip, others directly with libzip, which
 * allows entry names, damage and packing ratios that adding a file would not give. Each test then
 * extracts by pattern and compares the result, the list of written paths, the error text and the
 * folder contents. The failure tests also check that files already present keep their bytes and
 * that no partly unpacked file stays behind.
 */
#include "data/objects/drtObjects_Services.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// One archive entry for makeArchive; a name ending in a slash stands for a folder, and its content
// is not stored.
struct Entry {
    QByteArray name;
    QByteArray content;
};

class ZipTest : public KsmTestBase {
  protected:
    // Takes a path relative to the temporary folder, makes the parent folders and replaces an
    // existing file of that name. The QFile closes on return, so the bytes are on file before the
    // caller uses the full path it gets back.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = tempPath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    static QByteArray readFile(const QString& path) {
        QFile f(path);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // An archive with exactly these entry names (stored, not compressed, so
    // a test can find an entry's bytes in the file).
    static void makeArchive(const QString& path, const QList<Entry>& entries) {
        // A failed ASSERT below leaves only this helper; the calling test goes on and fails at its
        // own checks.
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr);
        for (const Entry& e : entries) {
            // The 0 at the end of the call leaves the buffer with the caller. libzip reads it no
            // earlier than zip_close, so the entries must stay alive and unchanged until then.
            zip_source_t* src =
                zip_source_buffer(za, e.content.constData(), zip_uint64_t(e.content.size()), 0);
            ASSERT_NE(src, nullptr);
            const zip_int64_t index = e.name.endsWith('/') ? zip_dir_add(za, e.name.constData(), 0)
                                                           : zip_file_add(za, e.name.constData(), src, 0);
            // zip_file_add takes over the source when it succeeds, but zip_dir_add never receives
            // it, so for a folder it has to be freed here.
            if (e.name.endsWith('/')) zip_source_free(src);
            ASSERT_GE(index, 0) << e.name.constData();
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        // The archive is written at this point; before it the entries are only queued in memory.
        ASSERT_EQ(zip_close(za), 0);
    }

    static QStringList filesIn(const QString& folder) {
        // Folders, hidden files and system entries such as dangling links are listed too, so that
        // a forgotten temporary file shows up in the comparisons.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                      QDir::Name);
    }
};

} // namespace

TEST_F(ZipTest, TwoFilesRoundTrip) {
    QByteArray binary;
    // Stepping by 7 runs through all 256 byte values, zero included, and 70000 bytes go beyond a
    // 64 KB block.
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7 % 256));
    const QString a = writeFile(QStringLiteral("src/one/a.ksm"), binary);
    const QString b = writeFile(QStringLiteral("src/two/b.txt"), "hello\r\n");

    TKsmZip zip;
    zip.SetArchiveName(tempPath(QStringLiteral("backup.zip")));
    ASSERT_TRUE(zip.SetFileName(a)) << zip.ErrorText().toStdString();
    ASSERT_TRUE(zip.SetFileName(b)) << zip.ErrorText().toStdString();
    // A plain SetFileName adds the file and leaves the source in place.
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
    // Entries carry the bare file name without src/one or src/two, in the order in which they were
    // added.
    EXPECT_EQ(zip.EntryNames(), (QStringList{QStringLiteral("a.ksm"), QStringLiteral("b.txt")}));

    QStringList written;
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*"), tempPath(QStringLiteral("out")), &written))
        << zip.ErrorText().toStdString();
    // The list holds full target paths in archive order.
    EXPECT_EQ(written,
              (QStringList{tempPath(QStringLiteral("out/a.ksm")), tempPath(QStringLiteral("out/b.txt"))}));
    EXPECT_EQ(readFile(tempPath(QStringLiteral("out/a.ksm"))), binary);
    EXPECT_EQ(readFile(tempPath(QStringLiteral("out/b.txt"))), QByteArray("hello\r\n"));
}

TEST_F(ZipTest, AddingKeepsEntriesAndReplacesOneOfTheSameName) {
    const QString archive = tempPath(QStringLiteral("db.zip"));
    makeArchive(archive, {{"a.ksm", "old database"}});
    TKsmZip zip;
    zip.SetArchiveName(archive);
    ASSERT_TRUE(zip.SetFileName(writeFile(QStringLiteral("deep/folder/b.txt"), "user")));
    // The source lies in another folder, but its bare name equals the existing entry, so it
    // replaces that entry and the list still begins with a.ksm.
    ASSERT_TRUE(zip.SetFileName(writeFile(QStringLiteral("other/a.ksm"), "new database")));
    EXPECT_EQ(zip.EntryNames(), (QStringList{QStringLiteral("a.ksm"), QStringLiteral("b.txt")}));
    // A pattern without wildcards picks just that name, so b.txt must not turn up in the folder.
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("a.ksm"), tempPath(QStringLiteral("out"))));
    EXPECT_EQ(readFile(tempPath(QStringLiteral("out/a.ksm"))), QByteArray("new database"));
    EXPECT_EQ(filesIn(tempPath(QStringLiteral("out"))), QStringList{QStringLiteral("a.ksm")});
}

TEST_F(ZipTest, SourceIsDeletedOnlyWhenAskedAndStored) {
    const QString archive = tempPath(QStringLiteral("up.zip"));
    TKsmZip zip;
    zip.SetArchiveName(archive);

    // a missing source adds nothing and is no error
    const QString missing = tempPath(QStringLiteral("n.txt"));
    // SetFileName remembers the path even though there is nothing to add yet; the AddFile call
    // below depends on that.
    EXPECT_TRUE(zip.SetFileName(missing));
    EXPECT_FALSE(QFile::exists(archive));

    // This creates the very path set above, so AddFile finds it without another SetFileName.
    const QString source = writeFile(QStringLiteral("n.txt"), "someone");
    // Passing true deletes the source after it has been stored, which the next two checks confirm
    // together.
    EXPECT_TRUE(zip.AddFile(true));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(zip.EntryNames(), QStringList{QStringLiteral("n.txt")});

    // a broken archive is an error and the source stays
    const QString broken = writeFile(QStringLiteral("broken.zip"), QByteArray(300, 'x'));
    const QString kept = writeFile(QStringLiteral("keep.ksm"), "data");
    zip.SetArchiveName(broken);
    EXPECT_FALSE(zip.SetFileName(kept));
    // The name was remembered although SetFileName failed, so this tries again with deletion asked
    // for. The failed store must prevent the deletion.
    EXPECT_FALSE(zip.AddFile(true));
    EXPECT_FALSE(zip.ErrorText().isEmpty());
    EXPECT_EQ(readFile(kept), QByteArray("data"));
    // The unreadable archive must not be replaced by a new one either.
    EXPECT_EQ(readFile(broken), QByteArray(300, 'x'));
}

// Entry names from an archive never reach outside the target folder: each
// entry lands under its name alone.
TEST_F(ZipTest, EntriesLandByNameInsideTheFolder) {
    const QString archive = tempPath(QStringLiteral("in/download.zip"));
    QDir().mkpath(tempPath(QStringLiteral("in")));
    // Both slash and backslash part a name, so sub\..\..\win.ksm lands as win.ksm. The pattern
    // ignores case and takes y.KSM. The folder entry and the name ".." give no file, and notes.txt
    // does not match. The two dup.ksm entries meet at one name, where the first one wins.
    makeArchive(archive, {
                             {"../x.ksm", "up one"},
                             {"../../deeper/y.KSM", "up two"},
                             {"/etc/abs.ksm", "absolute"},
                             {"sub\\..\\..\\win.ksm", "backslashes"},
                             {"dir/", ""},
                             {"dir/inner.ksm", "inner"},
                             {"a/dup.ksm", "first"},
                             {"b/dup.ksm", "second"},
                             {"..", "dots"},
                             {"notes.txt", "not a database"},
                         });
    const QString folder = tempPath(QStringLiteral("in/target"));
    TKsmZip zip;
    zip.SetArchiveName(archive);
    QStringList written;
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder, &written)) << zip.ErrorText().toStdString();

    // The expected order is that of the archive, with dup.ksm listed once although two entries
    // carry the name.
    const QStringList names{QStringLiteral("x.ksm"),     QStringLiteral("y.KSM"),
                            QStringLiteral("abs.ksm"),   QStringLiteral("win.ksm"),
                            QStringLiteral("inner.ksm"), QStringLiteral("dup.ksm")};
    QStringList wantWritten;
    for (const QString& n : names)
        wantWritten.append(folder + QLatin1Char('/') + n);
    EXPECT_EQ(written, wantWritten);
    EXPECT_EQ(readFile(folder + QStringLiteral("/x.ksm")), QByteArray("up one"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/win.ksm")), QByteArray("backslashes"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/dup.ksm")), QByteArray("first"));
    // filesIn lists by name while the names above are in archive order, so a sorted copy is
    // compared.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(filesIn(folder), sorted);
    // nothing beside or above the folder
    EXPECT_EQ(filesIn(tempPath(QStringLiteral("in"))),
              (QStringList{QStringLiteral("download.zip"), QStringLiteral("target")}));
    // Followed literally, ../../deeper/y.KSM would create a folder named deeper at this level, and
    // it would show up as a fourth name.
    EXPECT_EQ(filesIn(tempPath()),
              (QStringList{QStringLiteral("config"), QStringLiteral("home"), QStringLiteral("in")}));
}

TEST_F(ZipTest, ExtractingReplacesALinkInsteadOfWritingThroughIt) {
    const QString archive = tempPath(QStringLiteral("a.zip"));
    makeArchive(archive, {{"x.ksm", "from archive"}});
    const QString victim = writeFile(QStringLiteral("outside/victim.txt"), "untouched");
    const QString folder = tempPath(QStringLiteral("target"));
    QDir().mkpath(folder);
    // The link sits exactly where the entry is to land. Opening that path for writing would follow
    // it and overwrite victim.txt.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("/x.ksm")));

    TKsmZip zip;
    zip.SetArchiveName(archive);
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder));
    EXPECT_EQ(readFile(victim), QByteArray("untouched"));
    // The link itself has to be gone, with an ordinary file in its place.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/x.ksm")).isSymLink());
    EXPECT_EQ(readFile(folder + QStringLiteral("/x.ksm")), QByteArray("from archive"));
}

// A damaged entry fails the extraction and leaves the file already there.
TEST_F(ZipTest, DamagedEntryKeepsTheOldFile) {
    const QString archive = tempPath(QStringLiteral("bad.zip"));
    makeArchive(archive, {{"club.ksm", "GOOD-DATABASE-CONTENT"}});
    QByteArray bytes = readFile(archive);
    // makeArchive stores without compression, so the content can be found as plain bytes in the
    // archive.
    const qsizetype at = bytes.indexOf("GOOD-DATABASE-CONTENT");
    ASSERT_GE(at, 0);
    // Changing one byte keeps all lengths and offsets valid, but the content no longer matches the
    // checksum recorded for the entry. The damage therefore shows only when the entry is read.
    bytes[at] = 'X';
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The file object lives on to the end of the test, so it is closed here to have the bytes
    // written before the archive is opened.
    f.close();

    const QString folder = tempPath(QStringLiteral("db"));
    const QString existing = writeFile(QStringLiteral("db/club.ksm"), "previous");
    TKsmZip zip;
    zip.SetArchiveName(archive);
    EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder));
    EXPECT_FALSE(zip.ErrorText().isEmpty());
    EXPECT_EQ(readFile(existing), QByteArray("previous"));
    // The listing includes hidden files, so a temporary file left by the failed attempt would fail
    // this check.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("club.ksm")});
}

TEST_F(ZipTest, ArchiveAfterOtherDataIsFound) {
    const QString plain = tempPath(QStringLiteral("plain.zip"));
    makeArchive(plain, {{"league.ksm", "league rows"}, {"readme.txt", "hi"}});
    // The 50 bytes of header text in front shift the whole archive, so the offsets recorded inside
    // it no longer count from the start of the file.
    const QString saved =
        writeFile(QStringLiteral("league.zip"),
                  "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n\r\n" + readFile(plain));
    TKsmZip zip;
    zip.SetArchiveName(saved);
    QStringList written;
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.ksm"), tempPath(QStringLiteral("db")), &written))
        << zip.ErrorText().toStdString();
    EXPECT_EQ(written, QStringList{tempPath(QStringLiteral("db/league.ksm"))});
    // value(0) gives an empty string if the list is empty, so a failure above leads to a failed
    // comparison here and not to an invalid access.
    EXPECT_EQ(readFile(written.value(0)), QByteArray("league rows"));
}

TEST_F(ZipTest, UnreadableArchivesAreErrors) {
    const QString notZip = writeFile(QStringLiteral("text.zip"), "just some text, no archive");
    for (const QString& archive : {tempPath(QStringLiteral("none.zip")), notZip}) {
        TKsmZip zip;
        zip.SetArchiveName(archive);
        // The list starts with an entry to show that a failed extraction empties it and does not
        // leave the caller with old paths.
        QStringList written{QStringLiteral("stale")};
        EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.ksm"), tempPath(QStringLiteral("out")), &written));
        EXPECT_TRUE(written.isEmpty());
        EXPECT_FALSE(zip.ErrorText().isEmpty());
        EXPECT_TRUE(zip.EntryNames().isEmpty());
    }
    // Asking for a missing archive, whether to extract or to list, must not create it.
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("none.zip"))));
}

// Without overwriting, a taken name gets the first free numbered name and no
// file of the folder (nor outside it) changes.
TEST_F(ZipTest, NoOverwriteModeKeepsEveryExistingFile) {
    const QString folder = tempPath(QStringLiteral("nozip"));
    QDir().mkpath(folder);
    // The archive lies in the target folder itself, so it is one of the files that extraction must
    // leave alone.
    const QString archive = folder + QStringLiteral("/in.zip");
    makeArchive(archive, {{"../x.ksm", "new x"}, {"y.ksm", "new y"}});
    writeFile(QStringLiteral("nozip/x.ksm"), "old x");
    // With x.ksm and x (2).ksm both taken, the search for a free name has to go on to x (3).ksm.
    writeFile(QStringLiteral("nozip/x (2).ksm"), "old x2");
    // This is where ../x.ksm would land if its path were followed.
    writeFile(QStringLiteral("x.ksm"), "outside");
    TKsmZip zip;
    zip.SetArchiveName(archive);
    QStringList written;
    // The last argument, false, turns overwriting off; the other tests leave it out and get
    // replacement.
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder, &written, false)) << zip.ErrorText().toStdString();
    EXPECT_EQ(written, QStringList({folder + QStringLiteral("/x (3).ksm"), folder + QStringLiteral("/y.ksm")}));
    EXPECT_EQ(readFile(folder + QStringLiteral("/x.ksm")), QByteArray("old x"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/x (2).ksm")), QByteArray("old x2"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/x (3).ksm")), QByteArray("new x"));
    EXPECT_EQ(readFile(tempPath(QStringLiteral("x.ksm"))), QByteArray("outside"));
}

TEST_F(ZipTest, AnEntryThatUnpacksFarBeyondItsPackedSizeIsRefused) {
    // Zeros pack about a thousand to one; a database of a few megabytes may
    // pack nearly as well and is still taken.
    struct Case {
        // The flag "packed" chooses deflate or plain storing, and "taken" is the expected result
        // of the extraction.
        const char* what;
        QByteArray content;
        bool packed;
        bool taken;
    };
    // At 5 MB this is over the 4 MB named in the error below, yet it must be taken: stored as it
    // is, it does not grow on unpacking. The limit thus depends on the packed size.
    QByteArray varied(5 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < varied.size(); ++i) varied[i] = char((i * 7919) >> 3);
    const Case cases[] = {
        {"12 MB of zeros, packed", QByteArray(12 * 1024 * 1024, '\0'), true, false},
        {"3 MB of zeros, packed", QByteArray(3 * 1024 * 1024, '\0'), true, true},
        {"5 MB stored as it is", varied, false, true},
    };
    for (const Case& c : cases) {
        const QString archive = tempPath(QStringLiteral("big.zip"));
        int code = 0;
        // All rounds use the same archive name; ZIP_TRUNCATE discards what the round before wrote.
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr);
        zip_source_t* src = zip_source_buffer(za, c.content.constData(), zip_uint64_t(c.content.size()), 0);
        const zip_int64_t index = zip_file_add(za, "club.ksm", src, 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(za, zip_uint64_t(index), c.packed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        ASSERT_EQ(zip_close(za), 0);

        const QString folder = tempPath(QStringLiteral("out"));
        // The folder is removed before each round, so a file from an earlier one cannot pass for
        // this round's result.
        QDir(folder).removeRecursively();
        TKsmZip zip;
        zip.SetArchiveName(archive);
        QStringList written;
        EXPECT_EQ(zip.ExtractFiles(QStringLiteral("*.ksm"), folder, &written), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(readFile(folder + QStringLiteral("/club.ksm")), c.content) << c.what;
        } else {
            EXPECT_EQ(zip.ErrorText(), QStringLiteral("Cannot extract club.ksm: it unpacks to more than 4 MB."));
            EXPECT_TRUE(written.isEmpty());
            EXPECT_TRUE(filesIn(folder).isEmpty()) << c.what;  // nothing begun, nothing left
        }
    }
}

TEST_F(ZipTest, AnEntryLargerThanTheFreeSpaceIsRefusedBeforeItIsBegun) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 2048);
    // The test depends on a real disk limit, so it is skipped where such a disk cannot be set up.
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    // The archive lies outside the small disk and so takes none of its space.
    const QString archive = tempPath(QStringLiteral("league.zip"));
    // The 3 MB entry is stored unpacked, so it is the free space and not the packing ratio that
    // refuses it.
    makeArchive(archive, {{"league.ksm", QByteArray(3 * 1024 * 1024, 'L')}, {"cup.ksm", "small"}});
    TKsmZip zip;
    zip.SetArchiveName(archive);
    EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder));
    EXPECT_EQ(zip.ErrorText(), QStringLiteral("Cannot extract league.ksm: it needs 4 MB, and the disk holding %1 "
                                              "has 2 MB free.")
                                   .arg(folder));
    // The small cup.ksm would fit, but one refused entry fails the whole extraction, so it must
    // not be there either.
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// The archive as a whole is held to its limit, counted from the bytes
// written: many entries, each under the single entry's ratio floor, cannot
// fill the disk between them. A refused archive leaves nothing of itself.
TEST_F(ZipTest, AnArchiveIsCappedAsAWholeAndAFailureLeavesNothing) {
    struct Case {
        const char* what;
        int entries;
        qint64 entryBytes;
        bool taken;
    };
    const Case cases[] = {
        // 5 x 4 MB of zeros packs to some 20 KB: at most 4 MB for all.
        {"five entries of 4 MB of zeros", 5, 4 * 1024 * 1024, false},
        // 400 entries of 64 KB of zeros: 25 MB from an archive of some 60 KB.
        {"400 small entries of zeros", 400, 64 * 1024, false},
        {"three small databases", 3, 1024 * 1024, true},
    };
    const QString folder = tempPath(QStringLiteral("db"));
    // This file has the name of the first entry in each archive below, so an extraction that
    // replaced files before it failed would be noticed.
    const QString existing = writeFile(QStringLiteral("db/db000.ksm"), "the club's own");
    // The order of the cases matters: the accepted archive comes last because it overwrites
    // db000.ksm, whose old content the refused ones are checked against.
    for (const Case& c : cases) {
        const QString archive = tempPath(QStringLiteral("many.zip"));
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr);
        // All entries share this one buffer, which has to outlive zip_close because libzip reads
        // it there.
        const QByteArray zeros(c.entryBytes, '\0');
        for (int i = 0; i < c.entries; ++i) {
            zip_source_t* src = zip_source_buffer(za, zeros.constData(), zip_uint64_t(zeros.size()), 0);
            // The number is padded to three digits, so 2 becomes db002.ksm and every entry gets a
            // name of its own.
            const QByteArray name = QStringLiteral("db%1.ksm").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            const zip_int64_t index = zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE);
            ASSERT_GE(index, 0);
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        }
        ASSERT_EQ(zip_close(za), 0);

        TKsmZip zip;
        zip.SetArchiveName(archive);
        QStringList written;
        EXPECT_EQ(zip.ExtractFiles(QStringLiteral("*.ksm"), folder, &written), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(written.size(), c.entries) << c.what;
            // With three entries numbered from 0, db002.ksm is the last one, so its full size
            // shows that the extraction ran to the end.
            EXPECT_EQ(QFileInfo(folder + QStringLiteral("/db002.ksm")).size(), c.entryBytes) << c.what;
        } else {
            // Only the middle of the message is compared, which leaves the text before it and the
            // amount after it open.
            EXPECT_TRUE(zip.ErrorText().contains(QStringLiteral(": the archive unpacks to more than ")))
                << c.what << ": " << zip.ErrorText().toStdString();
            EXPECT_TRUE(written.isEmpty()) << c.what;
            // Nothing unpacked is left, the database already there neither
            // replaced nor removed.
            EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("db000.ksm")}) << c.what;
            EXPECT_EQ(readFile(existing), QByteArray("the club's own")) << c.what;
        }
    }
}

// A damaged entry between good ones: the good ones already unpacked go again.
TEST_F(ZipTest, AFailingEntryInTheMiddleLeavesNoneOfTheOthers) {
    const QString archive = tempPath(QStringLiteral("mixed.zip"));
    // The damaged entry stands in the middle, so a.ksm has been read without error before b.ksm
    // fails.
    makeArchive(archive, {{"a.ksm", "FIRST-DATABASE"}, {"b.ksm", "BROKEN-DATABASE"}, {"c.ksm", "LAST-DATABASE"}});
    QByteArray bytes = readFile(archive);
    const qsizetype at = bytes.indexOf("BROKEN-DATABASE");
    ASSERT_GE(at, 0);
    // Only one content byte changes, so the archive still opens and lists normally and the error
    // comes up on reading b.ksm.
    bytes[at] = 'X';
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    for (const bool overwrite : {true, false}) {
        // Each mode gets a folder of its own, so the second round does not depend on what the
        // first left behind.
        const QString folder = tempPath(overwrite ? QStringLiteral("over") : QStringLiteral("keep"));
        // writeFile expects a path relative to the temporary folder, so the last part of the
        // folder path is used: over/a.ksm or keep/a.ksm.
        const QString old = writeFile(QFileInfo(folder).fileName() + QStringLiteral("/a.ksm"), "previous");
        TKsmZip zip;
        zip.SetArchiveName(archive);
        QStringList written;
        EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder, &written, overwrite));
        EXPECT_TRUE(zip.ErrorText().startsWith(QStringLiteral("Cannot read b.ksm from the archive")))
            << zip.ErrorText().toStdString();
        EXPECT_TRUE(written.isEmpty());
        // Without overwriting, the entry a.ksm would go to a numbered name such as a (2).ksm, and
        // that file must be gone too. With overwriting, the old a.ksm must still be there with its
        // old bytes.
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("a.ksm")}) << overwrite;
        EXPECT_EQ(readFile(old), QByteArray("previous"));
    }
}
