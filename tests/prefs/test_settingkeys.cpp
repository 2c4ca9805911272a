// The settings table and its typed keys: every key is one place of the
// settings file, the defaults an empty file reads, numbers held in their
// range, texts cut to their length, and every key written and read back
// under its own section and name.
#include "platform/KsmSettings.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/KsmSettingTable.h"
#include "settings/keys/MatchSettings.h"
#include "settings/keys/PrintSettings.h"
#include "settings/keys/ProgramSettings.h"
#include "settings/keys/RegisterSettings.h"
#include "settings/keys/TournamentSettings.h"
#include "support/TestEnv.h"

#include <QSet>

namespace setting = ksm::setting;

namespace {

using SettingKeysTest = KsmTestBase;

QString placeOf(const setting::Entry& e) { return (e.sectionName() + '\\' + e.identName()).toLower(); }

// The text the settings file holds for a key, or "missing".
QString rawText(const setting::Entry& e) {
    const ksm::SettingsFile file;
    return file.contains(e.sectionName(), e.identName()) ? file.readString(e.sectionName(), e.identName())
                                                          : QStringLiteral("missing");
}

TEST_F(SettingKeysTest, EveryKeyHasAPlaceOfItsOwnAndADefaultItsRangeHolds) {
    // The file compares names without case, so two keys differing in case only would share a value.
    QSet<QString> places;
    for (const setting::Entry* e : setting::AllEntries()) {
        EXPECT_FALSE(places.contains(placeOf(*e))) << placeOf(*e).toStdString();
        places.insert(placeOf(*e));
        if (e->kind == setting::Kind::Number) {
            EXPECT_EQ(e->bounded(e->def), e->def) << e->ident;
        }
        if (e->kind == setting::Kind::Text && e->maxLength > 0) {
            EXPECT_LE(int(qstrlen(e->defText)), e->maxLength) << e->ident;
        }
    }
    // Keys of every topic are in the table, the menu colours last.
    for (const setting::Entry* e : {&setting::DatabaseFile.entry, &setting::PerSetStats.entry, &setting::GridRows.entry,
                                    &setting::DefaultTeam.entry, &setting::WebCharset.entry, &setting::PrintTwo.entry})
        EXPECT_TRUE(places.contains(placeOf(*e))) << e->ident;
    EXPECT_EQ(placeOf(*setting::AllEntries().last()), QStringLiteral("colours\\clm9"));
}

TEST_F(SettingKeysTest, AnEmptyFileReadsTheDefaults) {
    for (const setting::Entry* e : setting::AllEntries()) {
        switch (e->kind) {
        case setting::Kind::Flag: EXPECT_EQ(setting::Flag(*e).read(), e->def != 0) << e->ident; break;
        case setting::Kind::Number: EXPECT_EQ(setting::Number(*e).read(), e->def) << e->ident; break;
        case setting::Kind::Colour: EXPECT_EQ(setting::Colour(*e).read(), e->def) << e->ident; break;
        case setting::Kind::Text:
            EXPECT_EQ(setting::Text(*e).read(), QString::fromLatin1(e->defText)) << e->ident;
            break;
        }
    }
    // Reading writes nothing.
    EXPECT_TRUE(ksm::SettingsFile().sections().isEmpty());
    // The defaults the windows rely on, one for each kind.
    EXPECT_FALSE(setting::PerSetStats.read());
    EXPECT_FALSE(setting::TieBreakLegs.read());
    EXPECT_FALSE(setting::PrintTwo.read());
    EXPECT_TRUE(setting::ShowDivider.read());
    EXPECT_EQ(setting::GridRows.read(), 5);
    EXPECT_EQ(setting::RoundRobinSinglesStyle.read(), 1);
    EXPECT_EQ(setting::SinglesDisplay.read(), 0);
    EXPECT_EQ(setting::CardHeaderFont.read(), QStringLiteral("Arial"));
    EXPECT_EQ(setting::CardHeaderFontSize.read(), QStringLiteral("26"));
    EXPECT_EQ(setting::ScorePrefix.read(), QStringLiteral("an_"));
    EXPECT_EQ(setting::DividerColour.read(), 0xC0C0C0);
    EXPECT_EQ(setting::ScoresColour.read(), 0x0000FF);
    EXPECT_EQ(static_cast<quint32>(setting::MenuColours[0].read()), 0x80000018u);
    // Nothing stored: the caller keeps its own value.
    EXPECT_FALSE(setting::ScoreWindowWidth.stored());
    EXPECT_FALSE(setting::WallpaperMode.stored());
    EXPECT_FALSE(setting::StatsHeaderBack.stored());
}

TEST_F(SettingKeysTest, NumbersAreHeldInTheirRange) {
    struct Case {
        const setting::Number* key;
        QString stored;  // as the file holds it
        int read;
    };
    const Case cases[] = {
        {&setting::GridRows, "40", 8},        {&setting::GridRows, "1", 4},       {&setting::GridRows, "6", 6},
        {&setting::MaxValueFrom, "100", 101}, {&setting::MaxDarts, "99", 63},     {&setting::MaxLegs, "0", 1},
        {&setting::AverageSize, "$2", 1},     {&setting::LastNames, "7", 1},
        // A choice outside its list reads as the default.
        {&setting::StatsPanels, "7", 0},      {&setting::StatsPanels, "2", 2},    {&setting::WhatToPrint, "-4", 1},
        {&setting::GridRows, "many", 5},      {&setting::WdfTeams, "1000", 1000},  // no range: as stored
    };
    for (const Case& c : cases) {
        ksm::SettingsFile().writeString(c.key->entry.sectionName(), c.key->entry.identName(), c.stored);
        EXPECT_EQ(c.key->read(), c.read) << c.key->entry.ident << " " << c.stored.toStdString();
    }
    // A text that is no number counts as nothing stored.
    EXPECT_FALSE(setting::GridRows.stored());
    // Written numbers are brought into the range first.
    EXPECT_EQ(setting::GridRows.write(9), 8);
    EXPECT_EQ(rawText(setting::GridRows.entry), QStringLiteral("8"));
    EXPECT_EQ(setting::MaxValueFrom.write(12), 101);
    EXPECT_EQ(setting::MaxValueFrom.stored(), 101);
    EXPECT_EQ(setting::StatsPanels.write(5), 0);
    // A text is cut to its length, a colour of -1 is no colour.
    EXPECT_EQ(setting::ScorePrefix.write(QStringLiteral("abcdefghij")), QStringLiteral("abcdefgh"));
    EXPECT_EQ(setting::ScorePrefix.read(), QStringLiteral("abcdefgh"));
    setting::AreaTop.write(-1);
    EXPECT_FALSE(setting::AreaTop.stored());
    EXPECT_EQ(setting::AreaTop.read(), setting::kAreaGrey);
}

TEST_F(SettingKeysTest, EveryKeyIsWrittenAndReadBackUnderItsOwnPlace) {
    for (const setting::Entry* e : setting::AllEntries()) {
        QString expected;
        switch (e->kind) {
        case setting::Kind::Flag: {
            const setting::Flag key(*e);
            key.write(!key.def());
            EXPECT_EQ(key.read(), !key.def()) << e->ident;
            expected = key.def() ? QStringLiteral("0") : QStringLiteral("1");
            break;
        }
        case setting::Kind::Number: {
            const setting::Number key(*e);
            const int other = e->min == e->max ? key.def() + 7 : (key.def() == e->max ? e->min : e->max);
            EXPECT_EQ(key.write(other), other) << e->ident;
            EXPECT_EQ(key.read(), other) << e->ident;
            EXPECT_EQ(key.stored(), other) << e->ident;
            expected = QString::number(other);
            break;
        }
        case setting::Kind::Colour: {
            const setting::Colour key(*e);
            key.write(0x123456);
            EXPECT_EQ(key.read(), 0x123456) << e->ident;
            expected = QStringLiteral("1193046");
            break;
        }
        case setting::Kind::Text: {
            const setting::Text key(*e);
            EXPECT_EQ(key.write(QStringLiteral("x.ksm")), QStringLiteral("x.ksm")) << e->ident;
            EXPECT_EQ(key.read(), QStringLiteral("x.ksm")) << e->ident;
            expected = QStringLiteral("x.ksm");
            break;
        }
        }
        // Stored where a settings file of an earlier run keeps it.
        EXPECT_EQ(rawText(*e), expected) << e->section << "\\" << e->ident;
    }
    // One value each: no key wrote another's place.
    int values = 0;
    const ksm::SettingsFile file;
    for (const QString& section : file.sections()) values += int(file.idents(section).size());
    EXPECT_EQ(values, setting::AllEntries().size());
}

TEST_F(SettingKeysTest, ValuesOfAnEarlierRunReadTheSame) {
    // Written as the settings file of an existing user holds them.
    ksm::SettingsFile file;
    file.writeString(QStringLiteral("Settings"), QStringLiteral("Indstats"), QStringLiteral("1"));
    file.writeString(QStringLiteral("settings"), QStringLiteral("tiebreaklegs"), QStringLiteral("1"));
    file.writeString(QStringLiteral("Printing"), QStringLiteral("WhatToPrint"), QStringLiteral("2"));
    file.writeString(QStringLiteral("Colours"), QStringLiteral("clM4"), QStringLiteral("$00FF00"));
    file.writeString(QStringLiteral("Settings"), QStringLiteral("CardHeaderFont"), QStringLiteral("Verdana"));
    file.writeString(QStringLiteral("Database"), QStringLiteral("Filename"), QStringLiteral("/data/club.ksm"));
    file.sync();
    EXPECT_TRUE(setting::PerSetStats.read());
    EXPECT_TRUE(setting::TieBreakLegs.read());
    EXPECT_EQ(setting::WhatToPrint.read(), 2);  // "points left only" stays
    EXPECT_EQ(setting::MenuColours[3].read(), 0x00FF00);
    EXPECT_EQ(setting::CardHeaderFont.read(), QStringLiteral("Verdana"));
    EXPECT_EQ(setting::DatabaseFile.read(), QStringLiteral("/data/club.ksm"));
}

} // namespace
