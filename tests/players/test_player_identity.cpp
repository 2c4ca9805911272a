// Who an incoming person is in the register, on the roads of the register
// itself: a CSV file, another database's player and a ranking page's row.
// The match, draw and pairs roads try the same cases in their own areas.
#include "RegisterFixture.h"

#include "data/base/KsmNameKey.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtPlayerIdentity.h"
#include "support/KsmIdentityCases.h"

namespace {

struct PlayerIdentityTest : RegisterTest {
    int wales = 0;
    void SetUp() override {
        RegisterTest::SetUp();
        wales = addTeam(QStringLiteral("Wales"), QStringLiteral("WAL"));
    }
    // The register holds the case's player alone, in team Wales.
    void seed(const KsmIdentityCase& c) {
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        SeedPlayer(db, {.Name = c.RegName(), .FirstName = QString::fromUtf8(c.RegFirst),
                        .LastName = QString::fromUtf8(c.RegLast), .Team = wales, .PlayerType = 0,
                        .Suf = QString::fromUtf8(c.RegSuffix)});
    }
    // The suffixes of the register's players of the case's name, by id.
    QStringList suffixes(const KsmIdentityCase& c) { return KsmSuffixesOfName(db, c); }
    TImportedPlayer person(const KsmIdentityCase& c, bool withSuffix) {
        TImportedPlayer row;
        row.FirstName = c.OneWord ? QStringLiteral("Firstname") : QString::fromUtf8(c.First);
        row.LastName = c.OneWord ? QStringLiteral("Lastname") : QString::fromUtf8(c.Last);
        if (c.OneWord) row.Name = c.Name();
        row.TeamName = QStringLiteral("Kent");
        row.HasSuffix = withSuffix;
        if (withSuffix) row.Suffix = QString::fromUtf8(c.Suffix);
        return row;
    }
};

TEST_F(PlayerIdentityTest, EachRoadOfTheRegisterFindsThePersonByNameAndSuffix) {
    for (const KsmIdentityCase& c : KsmIdentityCases()) {
        SCOPED_TRACE(c.What);
        // The player file: a line of six fields carries the suffix.
        {
            seed(c);
            const QString path = tempPath(QStringLiteral("one.csv"));
            WriteFileBytes(path, QStringLiteral("0;%1;%2;Kent;KEN;%3\r\n")
                                     .arg(QString::fromUtf8(c.First), QString::fromUtf8(c.Last),
                                          QString::fromUtf8(c.Suffix))
                                     .toUtf8());
            QString words;
            TKsmPlayer p;
            p.SetConnection(db);
            EXPECT_EQ(p.ImportPlayersCsv(path, 0, {},
                                         [&](const TKsmImportSummary& s) {
                                             words = s.Text();
                                             return true;
                                         }),
                      1);
            EXPECT_EQ(suffixes(c), c.SuffixesAfter(c.Same)) << "player file";
            EXPECT_EQ(words, c.Same ? QStringLiteral("1 player imported (0 added, 1 updated), 0 skipped as already there, "
                                                     "0 failed")
                                    : QStringLiteral("1 player imported (1 added, 0 updated), 0 skipped as already there, "
                                                     "0 failed"));
        }
        // Another database's player, which carries his suffix.
        seed(c);
        bool added = false;
        SaveImportedPlayer(db, person(c, true), &added);
        EXPECT_EQ(suffixes(c), c.SuffixesAfter(c.Same)) << "database";
        EXPECT_EQ(added, !c.Same) << "database";
        // A ranking page carries no suffix: the first player of the name.
        seed(c);
        SaveImportedPlayer(db, person(c, false), &added);
        EXPECT_EQ(suffixes(c), c.SuffixesAfter(true)) << "ranking page";
        EXPECT_FALSE(added) << "ranking page";
        // The finder alone agrees with every road.
        seed(c);
        const TRegisterMatch found = FindRegisterPlayer(db, {c.Name(), true, QString::fromUtf8(c.Suffix)});
        EXPECT_EQ(found.Id > 0, c.Same);
        if (c.Same) {
            EXPECT_EQ(found.Suffix, QString::fromUtf8(c.RegSuffix));
        }
    }
}

// A file of namesakes told apart by their suffix, as a league secretary's
// export holds them, beside the register's Klaus Weiß without one: three
// players, his suffix kept, and the words count what was added and updated;
// the same file again changes nothing and says so, naming the lines.
TEST_F(PlayerIdentityTest, APlayerFileKeepsNamesakesApartAndSaysWhatItDid) {
    SeedPlayer(db, QStringLiteral("Klaus"), QStringLiteral("Weiß"), {.Team = wales, .PlayerType = 0, .Suf = ""});
    const QString path = tempPath(QStringLiteral("league.csv"));
    WriteFileBytes(path, "0;Hans-Peter;Müller;Dartfreunde Köln;DFK;sen.\r\n"
                         "0;Hans-Peter;Müller;Dartfreunde Köln;DFK;jun.\r\n"
                         "0;Klaus;Weiß;Dartfreunde Köln;DFK;II\r\n"
                         "0;Klaus;Weiß;Dartfreunde Köln;DFK;\r\n");
    QString words;
    const auto import = [&] {
        TKsmPlayer p;
        p.SetConnection(db);
        return p.ImportPlayersCsv(path, 0, {}, [&](const TKsmImportSummary& s) {
            words = s.Text();
            return true;
        });
    };
    EXPECT_EQ(import(), 4);
    EXPECT_EQ(words, QStringLiteral("4 players imported (3 added, 1 updated), 0 skipped as already there, 0 failed"));
    KsmQuery q(db, QStringLiteral("SELECT Name || '|' || COALESCE(Suf, '') FROM Players ORDER BY ID"));
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Klaus Weiß|"), QStringLiteral("Hans-Peter Müller|sen."),
                                 QStringLiteral("Hans-Peter Müller|jun."), QStringLiteral("Klaus Weiß|II")}));
    EXPECT_EQ(import(), 4);
    EXPECT_EQ(words, QStringLiteral("0 players imported (0 added, 0 updated), 4 skipped as already there, 0 failed\r\n"
                                    "Line 1: Hans-Peter Müller sen., already there.\r\n"
                                    "Line 2: Hans-Peter Müller jun., already there.\r\n"
                                    "Line 3: Klaus Weiß II, already there.\r\n"
                                    "Line 4: Klaus Weiß, already there."));
}

} // namespace
