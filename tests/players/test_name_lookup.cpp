#include "RegisterFixture.h"

#include "data/base/KsmNameKey.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "support/KsmMachineSteps.h"

#include <map>

namespace {

// The lowest id of a row whose name reads the same but for case, of those
// of as many characters: what a name lookup answered when it read every
// name of the length asked for.
int foundByReading(const QSqlDatabase& db, const QString& table, const QString& name) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, Name FROM %1 WHERE length(Name) = ? ORDER BY ID").arg(table),
          {QVariant::fromValue<qlonglong>(name.toUcs4().size())});
    while (q.next())
        if (SameNameNoCase(q.asString(1), name)) return q.asInt(0);
    return 0;
}

struct NameLookupTest : RegisterTest {
    void SetUp() override {
        RegisterTest::SetUp();
        // The indexes and guards every file the program opens has.
        CreateReadIndexes(db);
    }

    // A row of `table` named `name` as the program writes it (its key
    // beside it), or as another program does (no key); its id.
    int store(const QString& table, const QVariant& name, bool byProgram) {
        const bool players = table == QLatin1String("Players");
        const int id = players ? insert(QStringLiteral("INSERT INTO Players (PlayerType, Entry) VALUES (0, 0)"))
                               : insert(QStringLiteral("INSERT INTO Teams (County) VALUES (0)"));
        if (!byProgram) {
            ExecSql(db, QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(table), {name, id});
        } else if (players) {
            StorePlayerNames(db, id, QString(), QString(), name);
        } else {
            TTeam::StoreNames(db, id, name.toString(), QString());
            // A name that is no text goes in as the players' writer binds it.
            if (name.typeId() != QMetaType::QString)
                ExecSql(db, QStringLiteral("UPDATE Teams SET Name = ?, NameKey = ? WHERE ID = ?"),
                        {name, KsmNameKeyValue(name), id});
        }
        return id;
    }

    // Every name asked for, answered by the lookup as by reading every name.
    void expectSameAnswers(const QStringList& asked, const char* state) {
        for (const char* table : {"Players", "Teams"}) {
            const QString t = QLatin1String(table);
            for (const QString& name : asked) {
                EXPECT_EQ(FindIdByNameNoCase(db, t, QStringLiteral("Name"), name), foundByReading(db, t, name))
                    << state << ", " << table << ": \"" << name.toStdString() << "\"";
            }
        }
    }
};

} // namespace

// The key of a name is its letters folded one by one, as the comparison
// without case folds them: a letter that folds to two (ß) stays one, a
// letter outside the first plane is folded whole, a surrogate alone stays.
TEST(NameKey, FoldsEachLetterAsTheComparisonWithoutCaseDoes) {
    const QString deseretUpper = QString::fromUcs4(U"\U00010400lan");
    const QString deseretLower = QString::fromUcs4(U"\U00010428lan");
    const QString lone = QString(QChar(0xD801)) + QStringLiteral("X");
    struct Case {
        QString name, key;
    } cases[] = {
        {QStringLiteral("ANN Archer"), QStringLiteral("ann archer")},
        {QStringLiteral("MÜLLER"), QStringLiteral("müller")},
        {QStringLiteral("Straße"), QStringLiteral("straße")},
        {QStringLiteral("ΣΊΣΥΦΟΣ"), QStringLiteral("σίσυφοσ")},
        {deseretUpper, deseretLower},
        {lone, QString(QChar(0xD801)) + QStringLiteral("x")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KsmNameKey(c.name), c.key) << c.name.toStdString();
        EXPECT_TRUE(SameNameNoCase(c.name, c.key)) << c.name.toStdString();
    }
    EXPECT_FALSE(KsmNameKey(QString()).isNull()) << "an empty name's key is an empty text, not no value";
    EXPECT_FALSE(SameNameNoCase(QStringLiteral("Straße"), QStringLiteral("STRASSE")));
    EXPECT_NE(KsmNameKey(QStringLiteral("Straße")), KsmNameKey(QStringLiteral("STRASSE")));
    // Only a text has a key; no name, and a name bound as bytes or a number,
    // are compared as they read.
    EXPECT_EQ(KsmNameKeyValue(QStringLiteral("Ann")), QVariant(QStringLiteral("ann")));
    for (const QVariant& v : {QVariant(), QVariant(QString()), QVariant(QByteArray("Ann")), QVariant(42)})
        EXPECT_TRUE(KsmNameKeyValue(v).isNull()) << v.typeName();
}

// Names found by their key give the answers reading every name gave, for
// every kind of name, stored by the program (with its key) or by another
// program (without one) in any order of ids: as stored, once the next open
// has made the missing keys, and after another program renamed rows.
TEST_F(NameLookupTest, EveryNameIsFoundAsReadingEveryNameFindsIt) {
    const QString deseret = QString::fromUcs4(U"\U00010400lan Moss");
    const QVariantList names = {QStringLiteral("Müller Hans"), QStringLiteral("MÜLLER HANS"),
                                QStringLiteral("Straße Eva"),  QStringLiteral("STRASSE EVA"),
                                QStringLiteral(""),            QStringLiteral("Zoë Ärger"),
                                QStringLiteral("ΣΊΣΥΦΟΣ"),     QStringLiteral("σίσυφοσ"),
                                deseret,                       QStringLiteral("İpek Kaya"),
                                QStringLiteral("ipek kaya"),   QStringLiteral("42"),
                                QStringLiteral("Del\x7F TILDE~"), QStringLiteral("Pad\u0080 ÉCU"),
                                QVariant(QByteArray("Byte Name")), QVariant(42), QVariant()};
    // Each name twice, by the program and by another program, in turns of
    // which comes first.
    std::map<QString, std::pair<int, int>> ids;
    for (const char* table : {"Players", "Teams"}) {
        for (int i = 0; i < names.size(); ++i) {
            const bool programFirst = i % 2 == 0;
            store(QLatin1String(table), names[i], programFirst);
            store(QLatin1String(table), names[i], !programFirst);
        }
    }
    // Rows put in by hand under id 0 and below, one with its key: the lowest
    // id of a name still counts from them.
    for (const char* table : {"Players", "Teams"}) {
        const QString t = QLatin1String(table);
        ExecSql(db, QStringLiteral("INSERT INTO %1 (ID, Name) VALUES (0, 'STRASSE EVA'), (-5, 'müller HANS')").arg(t));
        ExecSql(db, QStringLiteral("UPDATE %1 SET NameKey = ? WHERE ID = 0").arg(t),
                {KsmNameKey(QStringLiteral("STRASSE EVA"))});
    }
    QStringList asked;
    for (const QVariant& n : names) {
        asked << n.toString() << n.toString().toUpper() << n.toString().toLower();
    }
    asked << QString() << QStringLiteral("Byte name") << QStringLiteral("nobody") << QStringLiteral("STRASSE EVA")
          << QString::fromUcs4(U"\U00010428LAN MOSS");
    expectSameAnswers(asked, "as stored");
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE NameKey IS NULL AND Name IS NOT NULL")), 0);

    ASSERT_TRUE(UpgradeDatabase(db));
    // Every name of text has its key now (a number bound as a name is stored
    // as its text); the others have none.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT typeof(Name) FROM Players WHERE NameKey IS NULL ORDER BY 1")),
              (QStringList{QStringLiteral("blob"), QStringLiteral("null")}));
    for (const char* table : {"Players", "Teams"}) {
        KsmQuery q(db, QStringLiteral("SELECT Name, NameKey FROM %1 WHERE typeof(Name) = 'text'").arg(QLatin1String(table)));
        while (q.next())
            EXPECT_EQ(q.value(1), QVariant(KsmNameKey(q.asString(0)))) << table << ": " << q.asString(0).toStdString();
    }
    expectSameAnswers(asked, "keys made");

    // Another program renames rows and leaves their keys: each is found by
    // its new name, none by its old.
    for (const char* table : {"Players", "Teams"}) {
        const QString t = QLatin1String(table);
        ExecSql(db, QStringLiteral("UPDATE %1 SET Name = 'Renamed One' WHERE Name = 'Müller Hans'").arg(t));
        ExecSql(db, QStringLiteral("UPDATE %1 SET Name = 'zoë ärger' WHERE Name = 'Zoë Ärger'").arg(t));
        ExecSql(db, QStringLiteral("UPDATE %1 SET Name = 'STRASSE EVA' WHERE Name = 'Straße Eva'").arg(t));
    }
    asked << QStringLiteral("renamed one") << QStringLiteral("müller hans");
    expectSameAnswers(asked, "renamed by another program");
    ASSERT_TRUE(UpgradeDatabase(db));
    expectSameAnswers(asked, "renamed, keys made again");
}

// The lookups of names and entry numbers an import makes for each match
// do not read the register: 3000 players more cost them hardly a step of
// SQLite's machine, in a running import as outside one. (Each read every
// name of the length asked for, and a running import's first entry number
// read every player's.)
TEST_F(NameLookupTest, LookupsOfAnImportDoNotReadTheRegister) {
    std::map<int, long> steps;
    int added = 0;
    // Counting from the start: a statement tells its steps when it ends,
    // those of its earlier runs too unless they were told.
    KsmMachineSteps count(db);
    for (int size : {10, 3000}) {
        SCOPED_TRACE(size);
        InTransaction(db, [&] {
            for (; added < size; ++added) {
                TKsmPlayer p;
                p.SetConnection(db);
                // Names of one length, as a register's are many of.
                p.FFirstName = QStringLiteral("Reg%1").arg(added, 5, 10, QLatin1Char('0'));
                p.FLastName = QStringLiteral("Member");
                p.FPlayerType = added % 3;
                p.FTeam.FId = 1;
                ASSERT_TRUE(p.Save(false));
            }
        });
        const long before = count.steps;
        for (bool importing : {false, true}) {
            KsmTransaction tx(db);
            std::optional<TKsmImportLookups> lookups;
            if (importing) lookups.emplace(db);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(FindIdByNameNoCase(db, QStringLiteral("Players"), QStringLiteral("Name"),
                                             QStringLiteral("REG%1 MEMBER").arg(i * 2, 5, 10, QLatin1Char('0'))),
                          i * 2 + 1);
                EXPECT_EQ(FindIdByNameNoCase(db, QStringLiteral("Players"), QStringLiteral("Name"),
                                             QStringLiteral("Nob%1 Member").arg(i, 5, 10, QLatin1Char('0'))),
                          0);
                EXPECT_EQ(FindIdByNameNoCase(db, QStringLiteral("Teams"), QStringLiteral("Name"), QStringLiteral("wales")),
                          5);
                TKsmPlayer p;
                p.SetConnection(db);
                p.FFirstName = QStringLiteral("New%1").arg(i);
                p.FLastName = QStringLiteral("Player");
                p.FPlayerType = i % 3;
                p.FTeam.FId = 1;
                ASSERT_TRUE(p.Save(false));
                EXPECT_EQ(p.FEntry, (size - i % 3 + 2) / 3 + i / 3 + 1) << i;
            }
            tx.rollback();
        }
        steps[size] = count.steps - before;
    }
    EXPECT_LT(steps[3000] - steps[10], 2000) << "10 players: " << steps[10] << ", 3000: " << steps[3000];
}
