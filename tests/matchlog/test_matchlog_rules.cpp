// The match log's rules and its store: filter lines, kind codes, count
// text, file names, the A and B choice, the date text, the rows with their
// side sums, and the delete that is stored whole or not at all.

#include "support/KsmPlayedMatches.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/MatchLog_Store.h"
#include "records/MatchLog_Rules.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace {

// The kind code drives the row menu; each rule overwrites the one before.
TEST(MatchLogRules, KindCodesAndTheMenuItemsTheyShow) {
    // One row holds the two inputs, the kind code expected from them, and the three menu flags
    // expected from that code.
    struct Case {
        int gameType, playerType, kind;
        bool countyFile, countySheets, resume;
    };
    // Game type 3 splits by player type: 0 and 1 give kind 1, 2 and 3 give kind 2. Game type 5
    // gives kind 2, game types 2 and 4 give kind 4, and 0 and 8 give 0, for which the three items
    // stay hidden.
    for (const Case c : {Case{3, 0, 1, true, true, false}, Case{3, 1, 1, true, true, false},
                         Case{3, 2, 2, false, true, false}, Case{3, 3, 2, false, true, false},
                         Case{5, 0, 2, false, true, false}, Case{2, 0, 4, false, false, true},
                         Case{4, 1, 4, false, false, true}, Case{0, 0, 0, false, false, false},
                         Case{8, 0, 0, false, false, false}}) {
        // Names the pair under test in a failure, such as "3/2", since the expectations below are
        // shared by all rows of the table.
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.gameType).arg(c.playerType).toStdString());
        EXPECT_EQ(MatchLogKindCode(c.gameType, c.playerType), c.kind);
        // The flags are asked for the expected code and not for the computed one, so a wrong kind
        // code fails on its own line and does not drag the menu expectations along.
        const TMatchLogMenuItems items = MatchLogMenuItems(c.kind);
        EXPECT_EQ(items.CountyFile, c.countyFile);
        EXPECT_EQ(items.CountySheets, c.countySheets);
        EXPECT_EQ(items.Resume, c.resume);
    }
}

// The noun turns plural from 2 on; 0 keeps the singular, and the window tests read the same text
// from the count label of an empty log.
TEST(MatchLogRules, CountTextFilterLinesAndNames) {
    EXPECT_EQ(MatchLogCountText(0), QStringLiteral("0 Match in log"));
    EXPECT_EQ(MatchLogCountText(1), QStringLiteral("1 Match in log"));
    EXPECT_EQ(MatchLogCountText(2), QStringLiteral("2 Matches in log"));
    const QStringList lines = MatchLogFilterLines();
    // An assertion and not an expectation, because lines[9] is indexed below and a shorter list
    // would be read past its end.
    ASSERT_EQ(lines.size(), MatchLogFilterCount);
    EXPECT_EQ(lines[0], QStringLiteral("<all categories>"));
    EXPECT_EQ(lines[9], QStringLiteral("Mixed Pairs"));
    EXPECT_FALSE(MatchLogFilterReloadsAtOnce(0));
    EXPECT_FALSE(MatchLogFilterReloadsAtOnce(1));
    EXPECT_TRUE(MatchLogFilterReloadsAtOnce(2));
    EXPECT_EQ(MatchLogPlayerTypeName(5), QStringLiteral("Mixed Pairs"));
    // Type 6 follows the last name checked here and yields an empty text, not a placeholder.
    EXPECT_EQ(MatchLogPlayerTypeName(6), QString());
    EXPECT_EQ(MatchLogGameTypeName(8), QStringLiteral("Cricket"));
    EXPECT_EQ(MatchLogMatchTypeName(2), QStringLiteral("Team"));
}

// The proposal is the class at the end of a title, and it needs a blank before it and some title
// in front. "Kent v Essex WB" gives "WB", while a title with no such ending gives an empty
// proposal.
TEST(MatchLogRules, CountyFileProposalAndDetailsLayout) {
    EXPECT_EQ(CountyFileProposal(QStringLiteral("Kent v Essex WB")), QStringLiteral("WB"));
    EXPECT_EQ(CountyFileProposal(QStringLiteral("Kent v Essex MA")), QStringLiteral("MA"));
    EXPECT_EQ(CountyFileProposal(QStringLiteral(" WB")), QString());  // 3 characters
    // The same two letters without the blank are taken as part of the team's name.
    EXPECT_EQ(CountyFileProposal(QStringLiteral("Kent v EssexWB")), QString());
    // For "Team" the number decides between layouts 3 and 2; pairs take layout 1 and singles
    // layout 0. The details window opened for a singles match is checked for that 0 as well.
    EXPECT_EQ(MatchDetailsLayout(4, QStringLiteral("Team")), 3);
    EXPECT_EQ(MatchDetailsLayout(2, QStringLiteral("Team")), 2);
    EXPECT_EQ(MatchDetailsLayout(0, QStringLiteral("Pairs")), 1);
    EXPECT_EQ(MatchDetailsLayout(0, QStringLiteral("Singles")), 0);
}

// A token is 10000 plus the match id, so 42 travels as 10042 and comes back as 10042 - 10000 = 42.
// Both 10000, the token of a row without a match, and 9999, which the window holds before a row is
// pressed, must read back as id 0.
TEST(MatchLogRules, DragTokens) {
    EXPECT_EQ(MatchLogDragToken(0), 10000);
    EXPECT_EQ(MatchLogDragToken(42), 10042);
    EXPECT_EQ(MatchIdOfDragToken(10042), 42);
    EXPECT_EQ(MatchIdOfDragToken(10000), 0);
    EXPECT_EQ(MatchIdOfDragToken(9999), 0);
}

TEST(MatchLogRules, DatesShowInTheLocaleAndReadBackInEitherForm) {
    // The locale is handed to both functions, so the result does not hang on the default locale of
    // the machine that runs the test.
    const QLocale de(QLocale::German, QLocale::Germany);
    const QString shown = MatchLogDateText(QStringLiteral("2024-03-05 14:05:00"), de);
    EXPECT_EQ(shown, de.toString(QDateTime(QDate(2024, 3, 5), QTime(14, 5)), QLocale::ShortFormat));
    // The short form carries no seconds, and the round trip is exact here because the stored time
    // ends in :00. Where a locale's short date has a two digit year, the reader must also find the
    // right century.
    EXPECT_EQ(ReadMatchLogDate(shown, de), QDateTime(QDate(2024, 3, 5), QTime(14, 5)));
    EXPECT_EQ(ReadMatchLogDate(QStringLiteral("2024-03-05 14:05:00"), de), QDateTime(QDate(2024, 3, 5), QTime(14, 5)));
    // A day without a time reads as midnight of that day.
    EXPECT_EQ(ReadMatchLogDate(QStringLiteral("2024-03-05"), de), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(ReadMatchLogDate(QStringLiteral("next tuesday"), de).isValid());
    EXPECT_FALSE(ReadMatchLogDate(QString(), de).isValid());
    // A text that is no date is shown as it is stored, so a damaged value stays visible in the log
    // instead of turning blank.
    EXPECT_EQ(MatchLogDateText(QStringLiteral("not a date"), de), QStringLiteral("not a date"));
}

// Runs each stored text through each locale and compares with what QLocale itself makes of the
// same day and time. The time is the one written in the text, with no shift between zones.
TEST(MatchLogRules, DateTextIsTheStoredWallClockTimeInEachLocale) {
    struct Case {
        const char* stored;
        QDate date;  // invalid: the text stays as stored
        QTime time;
    };
    // The rows with an invalid QDate must come back unchanged: 29 February 2023 does not exist,
    // hour 25 does not either, and a bare day, a "T" between the parts and an empty text are not
    // the stored form. This is stricter than ReadMatchLogDate, which accepts a bare day.
    const Case cases[] = {
        {"2024-03-05 14:05:00", QDate(2024, 3, 5), QTime(14, 5)},
        {"1999-12-31 23:59:59", QDate(1999, 12, 31), QTime(23, 59, 59)},
        {"2024-02-29 00:00:00", QDate(2024, 2, 29), QTime(0, 0)},
        {"2024-10-27 02:30:00", QDate(2024, 10, 27), QTime(2, 30)},
        {"2023-02-29 10:00:00", QDate(), QTime()},
        {"2024-03-05 25:00:00", QDate(), QTime()},
        {"2024-03-05", QDate(), QTime()},
        {"2024-03-05T14:05:00", QDate(), QTime()},
        {"", QDate(), QTime()},
        // A day and a time of day shown before, each with another partner.
        {"2024-03-05 23:59:59", QDate(2024, 3, 5), QTime(23, 59, 59)},
        {"1999-12-31 14:05:00", QDate(1999, 12, 31), QTime(14, 5)},
    };
    // The C locale stands first and last, so a text kept from an earlier locale would show up in
    // the final round. Egyptian Arabic and Persian write other digits than 0 to 9, and others put
    // words or marks between the parts, which a text pieced together by hand would miss.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Japanese, QLocale::Japan),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
                                  QLocale(QLocale::Korean, QLocale::SouthKorea),
                                  QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QLocale::c()}) {
        for (const Case& c : cases) {
            const QString stored = QString::fromLatin1(c.stored);
            // An invalid date in the table marks a text that is no stored date; the expected
            // result is then the text itself.
            const QString expected = c.date.isValid()
                                         ? locale.toString(QDateTime(c.date, c.time), QLocale::ShortFormat)
                                         : stored;
            EXPECT_EQ(MatchLogDateText(stored, locale), expected) << c.stored << " " << locale.name().toStdString();
        }
    }
}

// A stored date is read as the general parsers read it: the text as the
// program writes it, the other forms they take, and what none of them
// takes, in a zone whose clocks skip and repeat an hour.
TEST(MatchLogRules, AStoredDateReadsAsTheGeneralParsersReadIt) {
    // The variable is kept together with whether it was set at all, because qgetenv gives an empty
    // array both for an unset variable and for an empty one.
    const QByteArray zoneWas = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The reference reader. It tries the form the program writes, then ISO, then a bare day, and
    // goes on to the next form when the one before gave nothing valid.
    const auto generalRead = [](const QString& text) {
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            // startOfDay gives the first moment the day has, which is later than 00:00 in a zone
            // whose clocks skip midnight.
            if (d.isValid()) dt = d.startOfDay();
        }
        return dt;
    };
    // The texts sit on the borders: 24:00:00, minute 60 and second 60, a month 13, a letter among
    // the digits, surrounding blanks and fractions of a second. In Berlin 2024-03-31 02:30 falls
    // into the skipped hour and 2024-10-27 02:30 occurs twice.
    const char* const texts[] = {
        "2024-03-05 14:05:00", "1999-12-31 23:59:59", "2024-02-29 00:00:00", "0999-01-02 03:04:05",
        "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-03-05 24:00:00", "2024-03-05 23:60:00",
        "2024-03-05 23:59:60", "2024-03-31 02:30:00", "2024-10-27 02:30:00", "2024-03-05T14:05:00",
        "2024-03-05", "2024-03-05 14:05", "2024/03/05 14:05:00", "2024-03-05 14:05:0x", "  2024-03-05 14:05:00 ",
        "2024-03-05 14:05:00.5", "", "a date"};
    // UTC has no clock changes, while Lord Howe moves its clocks by half an hour, so a reader that
    // reckons with whole hours would differ there.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        // Local times depend on the zone in force when they are made, so the expected and the read
        // value are both built inside this loop, after the change.
        qputenv("TZ", zone);
        for (const char* t : texts) {
            const QString text = QString::fromLatin1(t);
            // The reference gets the trimmed text and DbDateTimeValue the raw one, so the function
            // has to drop surrounding blanks by itself.
            const QDateTime expected = generalRead(text.trimmed());
            const QDateTime read = DbDateTimeValue(text);
            EXPECT_EQ(read.isValid(), expected.isValid()) << zone << " " << t;
            EXPECT_EQ(read, expected) << zone << " " << t;
            if (expected.isValid()) {
                // Two QDateTime values are equal when they mean the same instant, even if one is
                // in UTC and the other in local time. The ISO text also compares the clock reading
                // and the zone mark.
                EXPECT_EQ(read.toString(Qt::ISODate), expected.toString(Qt::ISODate)) << zone << " " << t;
            }
        }
    }
    // Later tests in the same process must find the zone as it was; an unset variable is removed
    // again and not left as an empty one.
    if (hadZone) qputenv("TZ", zoneWas);
    else qunsetenv("TZ");
}

TEST(MatchLogRules, ExportAllNamesStayInTheFolderAndNeverRepeat) {
    // The set carries the names from call to call. ExportAllFileName adds to it by itself, which
    // is why the second call for the same title finds the plain name taken.
    QSet<QString> used;
    EXPECT_EQ(ExportAllFileName(QStringLiteral("A & B v C"), 1, used), QStringLiteral("ABvC.sce"));
    // The same title with match 7 gets its id appended: "ABvC" is in use, so the name becomes
    // "ABvC_7". The first match to come keeps the plain name.
    EXPECT_EQ(ExportAllFileName(QStringLiteral("A & B v C"), 7, used), QStringLiteral("ABvC_7.sce"));
    // Path separators and leading dots go, so a title cannot lead out of the export folder.
    EXPECT_EQ(ExportAllFileName(QStringLiteral("../x"), 2, used), QStringLiteral("x.sce"));
    // The slash, the backslash and the tab are dropped and the two dots shrink to one: "a", "..",
    // "b", "c" become "a.bc".
    EXPECT_EQ(ExportAllFileName(QStringLiteral("a/..\\b\tc"), 3, used), QStringLiteral("a.bc.sce"));
    // Nothing is left of this title after cleaning, and the empty result tells the caller that
    // there is no name to use.
    EXPECT_EQ(ExportAllFileName(QStringLiteral(" & "), 4, used), QString());
}

TEST(MatchLogRules, ABTitleIsCleaned) {
    // The word between the teams, digits, blanks and signs are removed, so "A+B" leaves "AB" at
    // the end.
    EXPECT_EQ(CleanABTitle(QStringLiteral("Kent vs Essex 2024 - A+B")), QStringLiteral("KentEssexAB"));
    EXPECT_EQ(CleanABTitle(QStringLiteral("Kent v Essex & Co")), QStringLiteral("KentEssexCo"));
}

// Classes: (match number, player type) per id.
TEST(MatchLogRules, ABMatchesComeFromTheFirstFourCountedRows) {
    // Ids 1 to 4 cover the four classes in order. Ids 5, 6 and 7 repeat the classes of 1, 4 and 2,
    // which gives the cases below their duplicates.
    const QHash<int, QPair<int, int>> classes{{1, {0, 0}}, {2, {0, 1}}, {3, {1, 0}}, {4, {1, 1}},
                                              {5, {0, 0}}, {6, {1, 1}}, {7, {0, 1}}};
    // Returns false for an id without a class and leaves the two results untouched, so a caller
    // may use them after true alone.
    const TABClassLookup lookup = [&](int id, int& matchNo, int& playerType) {
        if (!classes.contains(id)) return false;
        matchNo = classes[id].first;
        playerType = classes[id].second;
        return true;
    };
    // Builds a county men's match by default, titled "T" and its id, so the title found below
    // tells which row it came from.
    const auto row = [](int id, const char* mt = "County", const char* pt = "Mens") {
        return TABCandidate{id, QStringLiteral("T%1").arg(id), QString::fromLatin1(mt), QString::fromLatin1(pt)};
    };
    // A leg match and a boys' county match do not count.
    TABMatches m = FindABMatches({row(3), row(9, "Legs"), row(10, "County", "Boys"), row(1), row(2, "County", "Women"),
                                  row(4, "County", "Women"), row(5)},
                                 lookup);
    // The counted rows are 3, 1, 2 and 4. Had the leg match or the boys' match been counted, the
    // first four would have been 3, 9, 10 and 1, and two classes would be missing.
    EXPECT_TRUE(m.Complete());
    // The places follow the class and not the order of the rows: A men, A women, B men, B women.
    EXPECT_EQ(m.Ids, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(m.Title, QStringLiteral("T1"));  // an A match's title wins over the B match's
    // A fifth row is never used, even when a class is missing among the first four.
    m = FindABMatches({row(1), row(5), row(2), row(3), row(4)}, lookup);
    EXPECT_FALSE(m.Complete());
    // The first four rows are 1, 5, 2 and 3. Rows 1 and 5 are of one class and the later one takes
    // the place, row 4 comes too late, and its place stays 0.
    EXPECT_EQ(m.Ids, (std::array<int, 4>{5, 2, 3, 0}));
    // Without an A match of men the title is the first B match's of men.
    m = FindABMatches({row(3), row(7)}, lookup);
    // Match 7 is an A match but of women, so its title is passed over and the men's B match 3
    // gives "T3".
    EXPECT_EQ(m.Title, QStringLiteral("T3"));
}

// ---- the store -------------------------------------------------------------------------------

class MatchLogStore : public KsmReportMatchTest {
protected:
    // Logs a match with start score 501; the defaults make it a men's singles match of game type
    // 0. The id it returns ties the legs and other rows to it.
    int addMatch(const QString& title, const QDateTime& when, int matchType = 0, int playerType = 0, int gameType = 0) {
        return AddMatchLog(title, matchType, 501, when, playerType, gameType);
    }
    // A leg of a side's totals alone: no visits, so none of any class.
    void addLeg(int matchId, int side, int points, int darts) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FScoreside, FTotalInLeg, FDartsUsed, FLegNum, FTons, "
                               "FTonPlus, FMaximums) VALUES (?, ?, ?, ?, 1, 0, 0, 0)"),
                {matchId, side, points, darts});
    }
    // Table and column go into the SQL as text, because a bound value cannot stand for a name; the
    // id is bound. The base class is named in the call since this method hides its count.
    int count(const QString& table, const QString& where, int id) {
        return KsmCompetitionDbTest::count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, where), {id});
    }
    // One row in every table a delete touches, and a Draw row for the match.
    void storeEverything(int id) {
        // Two legs, one for each side, so the tests below expect 2 rows in SavedLegs where they
        // expect 1 in the other tables.
        addLeg(id, 0, 501, 18);
        addLeg(id, 1, 400, 18);
        ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (?, 1)"), {id});
        ExecSql(db, QStringLiteral("INSERT INTO Hits (MatchId, PlayerId) VALUES (?, 1)"), {id});
        ExecSql(db, QStringLiteral("INSERT INTO Restore (MatchId) VALUES (?)"), {id});
        ExecSql(db, QStringLiteral("INSERT INTO DartsOut (MatchId) VALUES (?)"), {id});
        // LegsWon is 2 and not 0, so that a draw row that was reset can be told from one left
        // alone.
        ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchId, MatchNum, PlayerId, LegsWon) "
                                   "VALUES (1, ?, 3, 5, 2)"),
                {id});
    }
};

TEST_F(MatchLogStore, RowsComeNewestFirstWithBothSidesSums) {
    // The ids are given out in another order than the dates, so a list sorted by id would fail the
    // row checks below.
    const int older = addMatch(QStringLiteral("Older"), QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
    const int newer = addMatch(QStringLiteral("Newer"), QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    const int oneSide = addMatch(QStringLiteral("One side"), QDateTime(QDate(2023, 1, 1), QTime(10, 0)));
    addLeg(older, 0, 501, 18);
    addLeg(older, 1, 300, 15);
    addLeg(older, 0, 501, 21);
    addLeg(oneSide, 0, 501, 18);
    // The read passes through the legs on a small page cache and gives the
    // connection back its own.
    ExecSql(db, QStringLiteral("PRAGMA cache_size=-32768"));
    const QList<TMatchLogRow> rows = MatchLogRowsOfCategory(db, 0);
    // A negative cache size counts KiB, so this is 32 MiB. The odd value makes sure the read puts
    // back what it found and not a default.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA cache_size")).toInt(), -32768);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Id, newer);
    EXPECT_EQ(rows[1].Id, older);
    // The two left legs add up to 501 + 501 = 1002 points with 18 + 21 = 39 darts, beside a single
    // right leg of 300 points.
    EXPECT_EQ(rows[1].Sums.PointsLeft, 1002);
    EXPECT_EQ(rows[1].Sums.DartsLeft, 39);
    EXPECT_EQ(rows[1].Sums.PointsRight, 300);
    EXPECT_EQ(rows[1].Sums.DartsRight, 15);
    EXPECT_EQ(rows[2].Sums.PointsLeft, 0);  // one side only
    EXPECT_EQ(rows[0].Sums.DartsLeft, 0);   // no legs
}

// The rows come in the engine's own order of the stored dates, newest
// first, then the later logged first, whatever the dates hold: equal
// dates, none, a text above every date, characters beyond the first
// plane (after U+E000 by code point, before it by UTF-16 unit) and bytes.
// The log's numbers count in the same order.
TEST_F(MatchLogStore, RowsComeInTheEnginesOrderOfTheirDates) {
    // SQLite sorts NULL below text and text below bytes. Newest first, counted from 1 in this
    // list, the order is 7, 8, 6, 5, 11, 9, 3, 1, 4, 10, 2: the bytes, the two high characters,
    // "zzz", the equal dates from the later id down, the older date, and the empty ones. The byte
    // arrays need their length, as they start with a zero byte.
    const QVariant dates[] = {QStringLiteral("2024-01-01 10:00:00"),
                              QVariant(),
                              QStringLiteral("2024-01-01 10:00:00"),
                              QStringLiteral("2023-12-31 23:59:59"),
                              QString(QChar(0xE000)),
                              QStringLiteral("\U0001F600"),
                              QByteArray("\x00\xFF", 2),
                              QByteArray("\x00", 1),
                              QStringLiteral("2024-01-01 10:00:00"),
                              QVariant(),
                              QStringLiteral("zzz")};
    // Stored through AddLoggedMatch, which takes the date as a raw value; the QDateTime of
    // addMatch could not hold most of these.
    for (const QVariant& when : dates) AddLoggedMatch(db, {QStringLiteral("M"), when, 0, 501, 0, 0, 1, 0, {}});
    std::vector<int> expected;
    KsmQuery q(db);
    // The reference is the database's own sort, so the test holds no second opinion on how odd
    // values compare.
    q.run(QStringLiteral("SELECT ID FROM Matchlog ORDER BY TheDate DESC, ID DESC"));
    while (q.next()) expected.push_back(q.asInt(0));
    ASSERT_EQ(expected.size(), std::size(dates));
    std::vector<int> read;
    for (const TMatchLogRow& r : MatchLogRowsOfCategory(db, 0)) read.push_back(r.Id);
    EXPECT_EQ(read, expected);
    // MatchLogNames numbers the matches from 1 in this same order, so the first id of the list
    // must have No 1.
    const QHash<int, TMatchLogName> names = MatchLogNames(db);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(names.value(expected[i]).No, int(i) + 1) << i;
}

// A match has both sides' sums when its legs are of exactly two sides,
// whichever they are, the lower left, wherever its id stands among the
// others; with legs of three sides it has none.
TEST_F(MatchLogStore, AMatchHasSumsOnlyWithLegsOfExactlyTwoSides) {
    const QDateTime when(QDate(2024, 3, 1), QTime(10, 0));
    const int first = addMatch(QStringLiteral("First"), when);
    const int three = addMatch(QStringLiteral("Three"), when.addDays(1));
    const int upper = addMatch(QStringLiteral("Upper"), when.addDays(2));
    const int last = addMatch(QStringLiteral("Last"), when.addDays(3));
    // Side 1 is stored before side 0, yet side 0 must end up on the left: the side number decides
    // and not the order of storing.
    addLeg(first, 1, 180, 9);
    addLeg(first, 0, 100, 6);
    // With sides 0, 1 and 2 there is no clear pair, so the sums expected for this match are four
    // zeros.
    for (int side = 0; side < 3; ++side) addLeg(three, side, 50, 3);
    // Sides 2 and 1, without a side 0: side 1 is the lower and goes left with 40, side 2 goes
    // right with 60.
    addLeg(upper, 2, 60, 3);
    addLeg(upper, 1, 40, 3);
    addLeg(last, 0, 501, 15);
    addLeg(last, 1, 321, 15);
    struct Expected {
        int Id;
        TMatchSidesSums Sums;
    };
    // The sums read points left, points right, darts left, darts right. The rows are listed newest
    // first, the reverse of the order in which the matches were added.
    const Expected expected[] = {{last, {501, 321, 15, 15}},
                                 {upper, {40, 60, 3, 3}},
                                 {three, {0, 0, 0, 0}},
                                 {first, {100, 180, 6, 9}}};
    const QList<TMatchLogRow> rows = MatchLogRowsOfCategory(db, 0);
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].Id, expected[i].Id) << i;
        EXPECT_EQ(rows[i].Sums.PointsLeft, expected[i].Sums.PointsLeft) << i;
        EXPECT_EQ(rows[i].Sums.PointsRight, expected[i].Sums.PointsRight) << i;
        EXPECT_EQ(rows[i].Sums.DartsLeft, expected[i].Sums.DartsLeft) << i;
        EXPECT_EQ(rows[i].Sums.DartsRight, expected[i].Sums.DartsRight) << i;
    }
}

// The read tells how far it has come, from 0 to its count, passing the
// positions between; the rows are those of a read nobody listens to.
TEST_F(MatchLogStore, TheReadMovesItsProgressAndGivesTheSameRows) {
    // Day 1 + m % 28 stays within January and wraps at m = 28, so dates and ids run in different
    // orders. The player type m % 2 splits the 40 matches evenly between men and women.
    for (int m = 1; m <= 40; ++m) {
        const int id = addMatch(QStringLiteral("M%1").arg(m), QDateTime(QDate(2024, 1, 1 + m % 28), QTime(10, m)),
                                0, m % 2);
        addLeg(id, 0, 300 + m, 15 + m % 7);
        addLeg(id, 1, 280 + m, 18);
    }
    for (const int category : {0, 1, 2}) {
        std::vector<std::pair<int, int>> calls;
        const QList<TMatchLogRow> rows = MatchLogRowsOfCategory(
            db, category, [&calls](int position, int count) { calls.emplace_back(position, count); });
        // The same read without a listener is the measure: reporting progress must not change rows
        // or sums.
        const QList<TMatchLogRow> quiet = MatchLogRowsOfCategory(db, category);
        ASSERT_EQ(rows.size(), quiet.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Id, quiet[i].Id);
            EXPECT_EQ(rows[i].Sums.PointsLeft, quiet[i].Sums.PointsLeft);
            EXPECT_EQ(rows[i].Sums.DartsRight, quiet[i].Sums.DartsRight);
        }
        // Three calls is the least that can show a start, a position between and an end.
        ASSERT_GT(calls.size(), 2u);
        EXPECT_EQ(calls.front().first, 0);
        EXPECT_EQ(calls.back().first, calls.back().second);
        bool between = false;
        for (size_t i = 1; i < calls.size(); ++i) {
            // A position may be reported twice but must not go back, or the bar would jump.
            EXPECT_GE(calls[i].first, calls[i - 1].first);
            between = between || (calls[i].first > 0 && calls[i].first < calls[i].second);
        }
        EXPECT_TRUE(between) << "category " << category;
    }
}

// The log's category 9 and the statistics filter 9 share a number but not a meaning, so a caller
// must pick the function that belongs to its list.
TEST_F(MatchLogStore, TheLogsNinthCategoryIsMixedPairs) {
    const QDateTime when(QDate(2024, 1, 1), QTime(10, 0));
    const int mixed = addMatch(QStringLiteral("Mixed"), when, 1, 5);
    addMatch(QStringLiteral("Mens"), when, 0, 0);
    addMatch(QStringLiteral("Ladies"), when, 0, 1);
    const QList<TMatchLogRow> rows = MatchLogRowsOfCategory(db, 9);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Id, mixed);
    EXPECT_EQ(MatchLogRowsOfCategory(db, 2).size(), 1);
    // A number past the last line finds nothing; it does not fall back to the whole log.
    EXPECT_EQ(MatchLogRowsOfCategory(db, 10).size(), 0);
    // The statistics filters keep their own ninth: men, women, boys, girls.
    EXPECT_EQ(MatchLogRowsOfStatisticsFilter(db, 9).size(), 2);
}

// Each category of the log and of the statistics lists takes the matches of
// its kinds, newest first, with their sums.
TEST_F(MatchLogStore, EachCategoryListsTheMatchesOfItsKinds) {
    // One match for each kind the categories tell apart, and two team matches of different player
    // types, since the team category takes both.
    const struct {
        const char* title;
        int matchType, playerType;
    } matches[] = {
        {"Men singles", 0, 0}, {"Women singles", 0, 1}, {"Boys singles", 0, 2}, {"Girls singles", 0, 3},
        {"Youth pairs", 1, 4}, {"Men pairs", 1, 0},     {"Women pairs", 1, 1},  {"Team", 2, 0},
        {"Mixed pairs", 1, 5}, {"Girls team", 2, 3},
    };
    QDateTime when(QDate(2024, 1, 1), QTime(10, 0));
    // The left sum grows by 10 with each match, from 100 to 190, so a title printed with another
    // match's sum is noticed.
    int points = 100;
    for (const auto& m : matches) {
        const int id = addMatch(QString::fromLatin1(m.title), when, m.matchType, m.playerType);
        addLeg(id, 0, points, 9);
        addLeg(id, 1, points + 1, 9);
        // Each match is a day later than the one before, so the expected lists run through the
        // table from its end.
        when = when.addDays(1);
        points += 10;
    }
    // Joins title and left sum into one line, so a single comparison checks membership, order and
    // sums together.
    const auto titles = [](const QList<TMatchLogRow>& rows) {
        QStringList out;
        for (const TMatchLogRow& r : rows) out << QStringLiteral("%1 %2").arg(r.Title).arg(r.Sums.PointsLeft);
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const char* const expected[] = {
        "Girls team 190, Mixed pairs 180, Team 170, Women pairs 160, Men pairs 150, Youth pairs 140, "
        "Girls singles 130, Boys singles 120, Women singles 110, Men singles 100",
        "Men singles 100", "Women singles 110", "Boys singles 120", "Girls singles 130", "Youth pairs 140",
        "Men pairs 150", "Women pairs 160", "Girls team 190, Team 170", "Mixed pairs 180",
    };
    // The expected texts are indexed by category, so a new filter line needs a new entry in that
    // array.
    for (int category = 0; category < MatchLogFilterCount; ++category)
        EXPECT_EQ(titles(MatchLogRowsOfCategory(db, category)), expected[category]) << category;
    // The first nine numbers mean the same in both lists, so the same texts serve; number 9 is
    // checked apart.
    for (int category = 0; category < 9; ++category)
        EXPECT_EQ(titles(MatchLogRowsOfStatisticsFilter(db, category)), expected[category]) << category;
    // Player types 4 and 5 are left out, so youth pairs and mixed pairs are missing here while
    // both team matches stay.
    EXPECT_EQ(titles(MatchLogRowsOfStatisticsFilter(db, 9)),
              "Girls team 190, Team 170, Women pairs 160, Men pairs 150, Girls singles 130, Boys singles 120, "
              "Women singles 110, Men singles 100");
}

TEST_F(MatchLogStore, DeleteRemovesEverythingAndFreesTheDrawRows) {
    const QDateTime when(QDate(2024, 1, 1), QTime(10, 0));
    const int id = addMatch(QStringLiteral("Gone"), when);
    // A second match with the same date and a full set of rows shows that the delete goes by id.
    const int other = addMatch(QStringLiteral("Stays"), when);
    storeEverything(id);
    storeEverything(other);
    ASSERT_EQ(DeleteLoggedMatch(db, id), TMatchLogDelete::Deleted);
    EXPECT_EQ(count(QStringLiteral("Matchlog"), QStringLiteral("ID"), id), 0);
    EXPECT_EQ(count(QStringLiteral("SavedLegs"), QStringLiteral("FMatchId"), id), 0);
    for (const char* table : {"SingleStats", "Hits", "Restore", "DartsOut", "Draw"})
        EXPECT_EQ(count(QString::fromLatin1(table), QStringLiteral("MatchId"), id), 0) << table;
    // The draw row is kept and emptied, with match id and legs at 0. That is why the loop above
    // finds no Draw row under the deleted id although none was removed.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchId=0 AND LegsWon=0")).toInt(), 1);
    // The other match keeps all of its rows.
    for (const char* table : {"SingleStats", "Hits", "Restore", "DartsOut", "Draw"})
        EXPECT_EQ(count(QString::fromLatin1(table), QStringLiteral("MatchId"), other), 1) << table;
    EXPECT_EQ(count(QStringLiteral("SavedLegs"), QStringLiteral("FMatchId"), other), 2);
}

// A refusal in the middle (a statistics table) or at the end (the draw box
// the match is taken out of) leaves every table as it was.
TEST_F(MatchLogStore, AFailureInTheMiddleLeavesEveryTableAsItWas) {
    // The text is the event of the trigger created below. The first refuses the delete from one of
    // the statistics tables, the second refuses the update that frees the draw row.
    for (const char* refused : {"DELETE ON Restore", "UPDATE ON Draw"}) {
        SCOPED_TRACE(refused);
        const int id = addMatch(QStringLiteral("Kept"), QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
        storeEverything(id);
        // RAISE(ABORT) undoes just the statement that met it. The deletes done before it come back
        // only if the whole removal runs in one transaction that is rolled back.
        ExecSql(db, QStringLiteral("CREATE TRIGGER Refused BEFORE %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(QLatin1String(refused)));
        EXPECT_THROW(DeleteLoggedMatch(db, id), DbError);
        // Dropped before the next round, which creates a trigger of the same name.
        ExecSql(db, QStringLiteral("DROP TRIGGER Refused"));
        EXPECT_EQ(count(QStringLiteral("Matchlog"), QStringLiteral("ID"), id), 1);
        EXPECT_EQ(count(QStringLiteral("SavedLegs"), QStringLiteral("FMatchId"), id), 2);
        for (const char* table : {"SingleStats", "Hits", "Restore", "DartsOut", "Draw"})
            EXPECT_EQ(count(QString::fromLatin1(table), QStringLiteral("MatchId"), id), 1) << table;
        // Legs still at 2 show that the draw row was not half reset.
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT LegsWon FROM Draw WHERE MatchId=?"), {id}).toInt(), 2);
    }
}

// The date is kept as "yyyy-MM-dd HH:mm:ss" with seconds, the form the log sorts and reads back.
TEST_F(MatchLogStore, DateIsStoredAsText) {
    const int id = addMatch(QStringLiteral("M"), QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
    EXPECT_TRUE(SetLoggedMatchDate(db, id, QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT TheDate FROM Matchlog WHERE ID=?"), {id}).toString(),
              QStringLiteral("2025-06-07 08:09:10"));
    // No match has this id, and the false result is how a caller learns that nothing was changed.
    EXPECT_FALSE(SetLoggedMatchDate(db, id + 100, QDateTime::currentDateTime()));
}

} // namespace
