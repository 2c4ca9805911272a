#include "data/db/drtUtils.h"
#include "platform/KsmSettings.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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
