// The recent-file list: order, limit, the check that files exist, and its
// stored form.

#include "data/base/HistoryList_Rules.h"
#include "platform/KsmSettings.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using ksm::RecentFileList;

class RecentListTest : public KsmTestBase {
protected:
    // Makes a real file, with its folders, and returns its path. The list refuses paths that do
    // not exist, so a made-up name would not get in.
    QString file(const QString& name) {
        const QString p = tempPath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        WriteFileBytes(p, "x");
        return p;
    }
};

TEST_F(RecentListTest, OrderLimitAndDuplicates) {
    RecentFileList l;
    QStringList files;
    for (int i = 1; i <= 7; ++i) files << file(QStringLiteral("f%1.ksm").arg(i));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(l.add(files[i]));
    // Each add puts its file on top, so the list reads in the reverse order of adding. Six entries
    // still fit the default limit.
    EXPECT_EQ(l.paths(), (QStringList{files[5], files[4], files[3], files[2], files[1], files[0]}));
    // A seventh file drops the oldest.
    l.add(files[6]);
    EXPECT_EQ(l.paths(), (QStringList{files[6], files[5], files[4], files[3], files[2], files[1]}));
    // A listed file moves to the top without a duplicate.
    l.add(files[3]);
    // files[3] stood fourth; the entries above it move down one place and those below stay put.
    EXPECT_EQ(l.paths(), (QStringList{files[3], files[6], files[5], files[4], files[2], files[1]}));
    // Lowering the limit drops from the bottom; 0 is ignored.
    l.setMaxItems(2);
    l.setMaxItems(0);
    EXPECT_EQ(l.paths(), (QStringList{files[3], files[6]}));
    EXPECT_EQ(l.maxItems(), 2);
}

TEST_F(RecentListTest, OnlyExistingEntriesOfTheRightKindAndCaseSensitive) {
    RecentFileList l;
    EXPECT_FALSE(l.add(QString()));
    EXPECT_FALSE(l.add(tempPath(QStringLiteral("missing.ksm"))));
    EXPECT_FALSE(l.add(tempPath()));  // a folder is not a file
    // The two paths differ only in the case of the folder, and both stay listed. This needs a file
    // system that tells a from A; elsewhere they would be one file.
    const QString lower = file(QStringLiteral("a/x.ksm"));
    const QString upper = file(QStringLiteral("A/x.ksm"));
    l.add(lower);
    l.add(upper);
    EXPECT_EQ(l.paths(), (QStringList{upper, lower}));
    // The caption is the bare file name, so both entries would show the same text.
    EXPECT_EQ(RecentFileList::caption(upper), QStringLiteral("x.ksm"));

    RecentFileList dirs;
    // This flag turns the kind check round: an existing file is now refused and a folder is taken.
    // The folder a is there because file() made it for lower.
    dirs.directories = true;
    EXPECT_FALSE(dirs.add(lower));
    EXPECT_TRUE(dirs.add(tempPath(QStringLiteral("a"))));
}

TEST_F(RecentListTest, LoadKeepsTheStoredOrderAndSkipsDeletedFiles) {
    const QString a = file(QStringLiteral("a.ksm")), b = file(QStringLiteral("b.ksm")), c = file(QStringLiteral("c.ksm"));
    {
        ksm::SettingsFile s(QStringLiteral("Deror"));
        const QStringList stored{a, b, c};
        for (int i = 0; i < 3; ++i) {
            s.writeString(QStringLiteral("MRUList"), QStringLiteral("File%1").arg(i), stored[i]);
            s.writeString(QStringLiteral("MRUList"), QStringLiteral("Name%1").arg(i), QStringLiteral("n"));
        }
        // An entry after a gap is not read.
        s.writeString(QStringLiteral("MRUList"), QStringLiteral("File4"), c);
        s.writeString(QStringLiteral("MRUList"), QStringLiteral("Name4"), QStringLiteral("n"));
        // The entries are written out before another SettingsFile object reads the same section
        // below.
        s.sync();
    }
    // b is deleted only after it was stored, so File1 still has its entry but no file behind it.
    // Such an entry is skipped and reading goes on to File2, whereas a missing number ends it.
    QFile::remove(b);
    RecentFileList l;
    l.load(ksm::SettingsFile(QStringLiteral("Deror")), QStringLiteral("MRUList"));
    // File0 stays on top. Passing the entries through add in stored order would turn the list
    // round and put c first.
    EXPECT_EQ(l.paths(), (QStringList{a, c}));

    // With names required, an entry without its name ends the list.
    ksm::SettingsFile s(QStringLiteral("Deror"));
    // Only c tells the two lists below apart, since b is gone from disk anyway. With names
    // required, reading stops at File1 and never reaches c; without them it passes b and takes c.
    s.remove(QStringLiteral("MRUList"), QStringLiteral("Name1"));
    RecentFileList named;
    named.load(s, QStringLiteral("MRUList"));
    EXPECT_EQ(named.paths(), QStringList{a});
    RecentFileList unnamed;
    unnamed.useNames = false;
    unnamed.load(s, QStringLiteral("MRUList"));
    EXPECT_EQ(unnamed.paths(), (QStringList{a, c}));
}

TEST_F(RecentListTest, SaveWritesEntriesRemovesStaleOnesAndAnEmptyListWritesNothing) {
    const QString a = file(QStringLiteral("a.ksm")), b = file(QStringLiteral("b.ksm"));
    ksm::SettingsFile s(QStringLiteral("Deror"));
    // Four old pairs, more than the two saved later, so that both overwriting and removal can be
    // seen.
    for (int i = 0; i < 4; ++i) {
        s.writeString(QStringLiteral("MRUList"), QStringLiteral("File%1").arg(i), QStringLiteral("old%1").arg(i));
        s.writeString(QStringLiteral("MRUList"), QStringLiteral("Name%1").arg(i), QStringLiteral("old"));
    }
    RecentFileList empty;
    empty.save(s, QStringLiteral("MRUList"));
    // Saving an empty list leaves the old entries standing instead of clearing the section.
    EXPECT_EQ(s.readString(QStringLiteral("MRUList"), QStringLiteral("File3")), QStringLiteral("old3"));

    RecentFileList l;
    l.add(a);
    l.add(b);
    l.save(s, QStringLiteral("MRUList"));
    ksm::SettingsFile again(QStringLiteral("Deror"));
    // Two files with a File and a Name key each make 4. Of the eight old keys, numbers 0 and 1
    // were overwritten and 2 and 3 removed.
    EXPECT_EQ(again.idents(QStringLiteral("MRUList")).size(), 4);
    // Numbering starts at the top of the list, so File0 is b, the file added last.
    EXPECT_EQ(again.readString(QStringLiteral("MRUList"), QStringLiteral("File0")), b);
    EXPECT_EQ(again.readString(QStringLiteral("MRUList"), QStringLiteral("Name0")), QStringLiteral("b.ksm"));
    EXPECT_EQ(again.readString(QStringLiteral("MRUList"), QStringLiteral("File1")), a);
    EXPECT_FALSE(again.contains(QStringLiteral("MRUList"), QStringLiteral("File2")));
    EXPECT_FALSE(again.contains(QStringLiteral("MRUList"), QStringLiteral("Name3")));
}
