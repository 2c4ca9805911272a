// The whole-file writer on a disk that takes part of a file: the old file
// stays, nothing new is left, and the reason is the disk's.
#include "platform/KsmDurable.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

class WholeFileWriterTest : public KsmTestBase {};

// With 4 KB left, a file of a few kilobytes has its last block taken in
// part: Qt keeps an error without a text for it ("Unknown error"). Every
// size, whether the refusal comes at a write or at the last flush, says the
// disk is full and leaves the older file as it was.
TEST_F(WholeFileWriterTest, APartWrittenLastBlockIsToldAsAFullDiskAndKeepsTheOldFile) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 256);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const QString path = folder + QStringLiteral("/scores.txt");
    ASSERT_TRUE(ksm::WriteWholeFile(path, "the older scores\n"));
    disk.fillLeaving(4096);
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const int size : {4097, 6000, 8191, 12000, 16383, 16385, 20000, 70000}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'x');
        QString why;
        EXPECT_FALSE(ksm::WriteWholeFile(path, bytes, &why));
        EXPECT_EQ(why, QStringLiteral("the disk is full"));
        // Streamed as the PDF engine writes, in small pieces.
        ksm::WholeFileWriter streamed(path);
        ASSERT_TRUE(streamed.open());
        for (int at = 0; at < size; at += 1000) streamed.device()->write(bytes.mid(at, 1000));
        EXPECT_FALSE(streamed.commit());
        EXPECT_EQ(streamed.error(), QStringLiteral("the disk is full"));
        EXPECT_EQ(ReadFileBytes(path), QByteArray("the older scores\n"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
}
