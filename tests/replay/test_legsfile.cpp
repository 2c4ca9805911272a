/*
 * Writes lists of replay legs to bytes and files, reads them back and checks the legs and the
 * replayer's state. The layout is a four-byte little-endian count, then for each leg a 0xFF
 * marker, a name length byte, the name, the index of the last visit and one byte for each visit. A
 * good file replaces the replayer's legs and resets its position, while a refused one must leave
 * the old legs in place.
 */
#include "ReplayFixture.h"
#include "data/files/drtLegsFile.h"

#include <QtEndian>

namespace {

QByteArray Int32(qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

} // namespace

class LegsFileTest : public KsmTestBase {
protected:
    std::unique_ptr<TAutoplayer> ap = MakeReplayer();
    const TArrLegs original{MakeLeg(QStringLiteral("Ann"), {100, 140, 81}), MakeLeg(QStringLiteral("Bob"), {}),
                            MakeLeg(QStringLiteral("Zoë"), {26})};
};

TEST_F(LegsFileTest, RoundTripKeepsLegsInOrderAndEmptyLegsSafe) {
    ap->Legs = original;
    const QString file = tempPath("legs.mpl");
    ASSERT_TRUE(SaveLegsFile(*ap, file));
    // Offset 13 below skips the count (4) and Ann's leg: marker 1, length 1, name 3, last visit 1,
    // visits 3.
    const QByteArray bytes = ReadFileBytes(file);
    // The empty leg: marker, name, last-visit byte 255 and no visit bytes.
    EXPECT_EQ(bytes.mid(4 + 1 + 1 + 3 + 1 + 3, 6), QByteArray("\xFF\x03" "Bob\xFF", 6));
    auto other = MakeReplayer();
    // Starts away from zero, so that the checks below prove the reset.
    other->LegIndex = 5;
    other->DartIndex = 2;
    ASSERT_TRUE(LoadLegsFile(*other, file));
    ASSERT_EQ(other->Legs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(other->Legs[i].PlayerName, original[i].PlayerName);
        EXPECT_EQ(other->Legs[i].Visits, original[i].Visits);
        EXPECT_EQ(other->Legs[i].LastVisit, original[i].LastVisit);
    }
    EXPECT_EQ(other->LegIndex, 0);
    EXPECT_EQ(other->DartIndex, 0);
}

// The length byte cuts the 299 letters to 255. Visits outside 0 to 180 become 0. Of 300 visits 255
// stay, so their last index is 254 and cannot be taken for the 255 of an empty leg.
TEST_F(LegsFileTest, LongNamesAndOddValuesAreWrittenWithinTheFormat) {
    TArrLegs legs{MakeLeg(QString(299, QLatin1Char('a')) + QStringLiteral("é"), {181, -1, 180}),
                  MakeLeg(QString(254, QLatin1Char('b')) + QStringLiteral("é"), QVector<int>(300, 60))};
    const QByteArray bytes = EncodeLegsFile(legs);
    TArrLegs back;
    ASSERT_TRUE(DecodeLegsFile(bytes, back));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].PlayerName, QString(255, QLatin1Char('a')));
    EXPECT_EQ(back[0].Visits, QVector<int>({0, 0, 180}));
    // "é" takes two bytes: it does not fit after 254 and is left out whole.
    EXPECT_EQ(back[1].PlayerName, QString(254, QLatin1Char('b')));
    EXPECT_EQ(back[1].Visits.size(), 255);
}

TEST_F(LegsFileTest, NamesFromOlderFilesReadAsWindows1252) {
    // 0xEB is ë in Windows-1252 but an incomplete sequence in UTF-8. The zero after it is the
    // index of the last visit, so one visit follows: 0x3C, or 60.
    const QByteArray bytes = Int32(1) + QByteArray("\xFF\x03Zo\xEB\x00\x3C", 7);
    TArrLegs legs;
    ASSERT_TRUE(DecodeLegsFile(bytes, legs));
    EXPECT_EQ(legs[0].PlayerName, QStringLiteral("Zoë"));
    EXPECT_EQ(legs[0].Visits, QVector<int>({60}));
}

TEST_F(LegsFileTest, CountZeroGivesNoLegs) {
    const QString file = tempPath("none.mpl");
    WriteFileBytes(file, Int32(0));
    ap->Legs = original;
    ASSERT_TRUE(LoadLegsFile(*ap, file));
    EXPECT_TRUE(ap->Legs.isEmpty());
    ReplayGrid grid;
    ap->ScoreGrid = &grid;
    ap->SetActive(true);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: No scores !"));
}

TEST_F(LegsFileTest, BrokenFilesAreRefusedAndTheLegsStay) {
    const QByteArray good = EncodeLegsFile(original);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Three bytes are less than the count, seven end after the first letter of "Ann", and the last
    // byte is Zoë's visit. 0xC8 announces a name of 200 bytes where two are left.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short count", good.left(3)},
        {"cut in a name", good.left(7)},
        {"cut in the visits", good.left(good.size() - 1)},
        {"huge count", Int32(2000000000) + good.mid(4)},
        {"count beyond the legs", Int32(4) + good.mid(4)},
        {"name longer than the rest", Int32(1) + QByteArray("\xFF\xC8" "ab", 4)},
    };
    for (const Case& c : cases) {
        const QString file = tempPath(QStringLiteral("broken.mpl"));
        WriteFileBytes(file, c.bytes);
        ap->Legs = original;
        QString error;
        EXPECT_FALSE(LoadLegsFile(*ap, file, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("not a valid leg file"))) << c.what;
        EXPECT_EQ(ap->Legs.size(), original.size()) << c.what;
    }
    QString error;
    EXPECT_FALSE(LoadLegsFile(*ap, tempPath("missing.mpl"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ap->Legs.size(), original.size());
}
