// The register's player list read with its progress: the same lines, with
// the same players, in the same order as the list's one statement gives
// them, for names that sort awkwardly; and the bar moves before the end.

#include "ListFixture.h"

#include "data/objects/drtObjects_List.h"
#include "data/objects/drtPlayerListRead.h"
#include "support/KsmLocaleScope.h"

#include <QRandomGenerator>

#include <vector>

namespace {

class PlayerListRead : public ListTest {
protected:
    // A player whose name parts are stored as given: none for an invalid
    // value, bytes as bytes.
    int addRaw(const QVariant& first, const QVariant& last, int type, int team, const QString& suffix = {}) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry, Suf) "
                             "VALUES (?, ?, ?, ?, ?, 1, ?)"),
              {first.toString() + QLatin1Char(' ') + last.toString(), first, last, team, type, suffix});
        return static_cast<int>(q.lastInsertId());
    }
    static QStringList lines(const KsmSmallPlayerItems& items) {
        QStringList r;
        for (const KsmSmallPlayerItem& i : items) r << i.text;
        return r;
    }
    static QList<int> ids(const KsmSmallPlayerItems& items) {
        QList<int> r;
        for (const KsmSmallPlayerItem& i : items) r << i.object.FId;
        return r;
    }
    static QList<int> types(const KsmSmallPlayerItems& items) {
        QList<int> r;
        for (const KsmSmallPlayerItem& i : items) r << i.object.FPlayerType;
        return r;
    }
    static QList<int> teams(const KsmSmallPlayerItems& items) {
        QList<int> r;
        for (const KsmSmallPlayerItem& i : items) r << i.object.FTeamId;
        return r;
    }
    // The stepped read against the list's statement for every filter.
    void expectEveryFilterAsTheStatement(const QString& where) {
        int compared = 0;
        for (int playerFilter = 0; playerFilter <= 8; ++playerFilter)
            for (int teamFilter = -1; teamFilter <= 7; ++teamFilter)
                for (const auto& [field, text] : std::vector<std::pair<int, QString>>{
                         {0, QString()}, {1, QStringLiteral("c")}, {1, QStringLiteral("O'")}, {0, QStringLiteral("E")},
                         {1, QStringLiteral("%")}, {1, QStringLiteral("br")}}) {
                    SCOPED_TRACE(where.toStdString() + " filter " + std::to_string(playerFilter) + " team " +
                                 std::to_string(teamFilter) + " " + text.toStdString());
                    KsmSmallPlayerItems expected, read;
                    TKsmList(db).FillPlayers(expected, playerFilter, field, text, teamFilter);
                    ReadPlayerList(db, read, playerFilter, field, text, teamFilter, {});
                    ASSERT_EQ(lines(read), lines(expected));
                    ASSERT_EQ(ids(read), ids(expected));
                    ASSERT_EQ(types(read), types(expected));
                    ASSERT_EQ(teams(read), teams(expected));
                    compared += int(expected.size());
                }
        EXPECT_GT(compared, 100);
    }
};

TEST_F(PlayerListRead, AwkwardNamesComeInTheOrderOfTheListsStatement) {
    // Stored out of their order, so that the ids do not give it; equal names
    // apart from each other, so that only the id orders them.
    struct Name {
        QVariant first, last;
        int type;
    };
    const QVariant none;
    const std::vector<Name> names{
        {"John", "Smith", 0},     {"Ann", "Çelik", 0},       {"john", "smith", 0},    {"Tom", "Brown", 0},
        {"Ann", "Celik", 0},      {"Ann", "Öberg", 1},       {"ann", "celik", 0},     {"JOHN", "SMITH", 0},
        {"Bo", "Åkesson", 0},     {"Ann", "Weiß", 0},        {"Tom", "Brown", 0},     {"Ann", "Weiss", 0},
        {"Ann", "Oberg", 1},      {"", "Brown", 0},          {"Tom", "", 0},          {none, "Brown", 0},
        {"Tom", none, 0},         {none, none, 0},           {" Tom", "Brown", 0},    {"Tom", "O'Hara", 0},
        {"Tom", "Ohara", 0},      {"Tom", "van Dijk", 0},    {"Tom", "Van Dijk", 0},  {"Tom", "10", 2},
        {"Tom", "9", 2},          {"Tom", "Łukasz", 0},      {"Tom", "Lukasz", 0},    {"Tom", "Brown", 0},
        {"Tom", "\u200BBrown", 0}, {"Tom", QByteArray("Brown"), 0}, {"Tom", "brown", 3}, {"Émile", "Brown", 0},
        {"Emile", "Brown", 0},    {"émile", "Brown", 1},     {"Tom", "Zäh", 0},       {"Tom", "Zah", 0},
        {"Tom", "Çelik", 0},      {"ÇELIK", "Çelik", 0},     {"Tom", "%Brown", 0},    {"Tom", "O'Hara", 0},
    };
    const int teamsOf[] = {england, kent, noTeam, rovers, aberdeen, ayrshire, england};
    int n = 0;
    for (const Name& name : names) {
        addRaw(name.first, name.last, name.type, teamsOf[n % 7], n % 5 == 0 ? QStringLiteral("Jr") : QString());
        ++n;
    }
    // A player of a team that has no row is no line of either.
    addRaw("Tom", "Lost", 0, 9999);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::English)}) {
        const KsmLocaleScope scope(locale);
        expectEveryFilterAsTheStatement(locale.name());
    }
}

// A register of a few thousand names of every kind: the same list, and the
// bar moves all along (the read of the rows, then their order), never back.
TEST_F(PlayerListRead, ALargeRegisterComesWholeWithTheBarMovingAllAlong) {
    const QStringList lasts{"Smith", "smith", "SMITH", "Çelik", "Celik", "Öberg", "Oberg", "Weiß", "Weiss",
                            "O'Hara", "van Dijk", "Van Dijk", "Łukasz", "Brown", "brown", "Zäh", "Zah", ""};
    const QStringList firsts{"Ann", "ann", "Émile", "Emile", "Tom", "TOM", "Bo", ""};
    QRandomGenerator random(12345);
    InTransaction(db, [&] {
        for (int i = 0; i < 3000; ++i) {
            const QString last = lasts[int(random.bounded(lasts.size()))] + QString::number(random.bounded(40));
            addRaw(firsts[int(random.bounded(firsts.size()))], random.bounded(50) == 0 ? QVariant() : QVariant(last),
                   int(random.bounded(2)), random.bounded(3) == 0 ? kent : england);
        }
    });
    const KsmLocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    KsmSmallPlayerItems expected, read;
    TKsmList(db).FillPlayers(expected, 6, 0, QString(), 5);
    std::vector<std::pair<int, int>> calls;
    ReadPlayerList(db, read, 6, 0, QString(), 5, [&](int position, int count) { calls.emplace_back(position, count); });
    EXPECT_GE(read.size(), 3000);
    EXPECT_EQ(read.size(), expected.size());
    EXPECT_EQ(lines(read), lines(expected));
    EXPECT_EQ(ids(read), ids(expected));
    ASSERT_GE(calls.size(), 3u);
    const int count = calls.front().second;
    EXPECT_EQ(calls.front().first, 0);
    EXPECT_EQ(calls.back(), std::make_pair(count, count));
    int inRead = 0, inOrder = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, count);
        if (i > 0) {
            EXPECT_GE(calls[i].first, calls[i - 1].first) << "the bar never goes back";
        }
        if (calls[i].first > 0 && calls[i].first < count / 2) ++inRead;
        if (calls[i].first > count / 2 && calls[i].first < count) ++inOrder;
    }
    EXPECT_GT(inRead, 10) << "the bar moves while the rows are read";
    EXPECT_GT(inOrder, 3) << "and while they are put in order";
}

} // namespace
