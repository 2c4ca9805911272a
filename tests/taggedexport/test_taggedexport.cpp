// The tagged score export: its lines for singles and county matches, the
// match log's list export, the proposed file name and what a run that
// cannot write leaves behind.

#include "support/KsmPlayedMatches.h"

#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmSql.h"
#include "data/files/drtTaggedExport.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtPlayerDelete.h"
#include "support/KsmRecordsRules.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

#include <functional>

namespace {

// Adds to the played-match fixture a way to fix a match's date and a way to count lines by the tag
// they start with.
class TaggedExportTest : public KsmReportMatchTest {
protected:
    // A known match date, so the date line can be stated.
    void setDate(int matchId, const QDateTime& when) {
        // Written straight into the log row after the match has been played, so call it before the
        // lines are asked for.
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET TheDate=? WHERE ID=?"), {DbDateTimeText(when), matchId});
    }
    static int count(const QStringList& lines, const QString& prefix) {
        int n = 0;
        for (const QString& l : lines) n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(TaggedExportTest, SinglesMatchGivesPlayersStartDateLegsAndResult) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();  // Ann 2-1 Bob over three legs
    const QDateTime when(QDate(2024, 3, 3), QTime(14, 5, 0));
    setDate(m.MatchId, when);
    const QStringList lines = TaggedMatchLines(db, m.MatchId, false);
    // Two player lines, start and date, six leg lines (three legs with two sides each) and the
    // result make 11. It is an ASSERT because the lines are read by index below.
    ASSERT_EQ(lines.size(), 2 + 2 + 6 + 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("<PLAYER1><NAME>Ann Archer</NAME><TEAM>Archers</TEAM></PLAYER1>"));
    EXPECT_EQ(lines[1], QStringLiteral("<PLAYER2><NAME>Bob Baker</NAME><TEAM>Bakers</TEAM></PLAYER2>"));
    EXPECT_EQ(lines[2], QStringLiteral("<STARTFROM>501</STARTFROM>"));
    EXPECT_EQ(lines[3], QStringLiteral("<DATESTAMP>%1</DATESTAMP>").arg(ShortDateLongTimeText(when)));
    // The back reference makes the closing tag repeat the side number of the opening one, and each
    // score must end with its own semicolon.
    const QRegularExpression leg(
        QStringLiteral("^<([12])><SCORES>(\\d+;)+</SCORES><DARTS>\\d+</DARTS><POINTSLEFT>(\\d+)</POINTSLEFT></\\1>$"));
    // Leg lines stand at indexes 4 to 9, the two sides in turn: i = 0 is side 1 of leg 1, i = 3 is
    // side 2 of leg 2 at index 7.
    for (int i = 0; i < 6; ++i) {
        const auto hit = leg.match(lines[4 + i]);
        ASSERT_TRUE(hit.hasMatch()) << lines[4 + i].toStdString();
        EXPECT_EQ(hit.captured(1), i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("2"));
    }
    // Leg 1 Ann finished in 14 darts.
    EXPECT_TRUE(lines[4].contains(QStringLiteral("<DARTS>14</DARTS><POINTSLEFT>0</POINTSLEFT>")));
    EXPECT_EQ(lines.last(), QStringLiteral("<RESULT><LEGS1>2</LEGS1><LEGS2>1</LEGS2></RESULT>"));

    // The match log's player lines add the player type.
    const QStringList logLines = TaggedMatchLines(db, m.MatchId, true);
    EXPECT_EQ(logLines[0],
              QStringLiteral("<PLAYER1><NAME>Ann Archer</NAME><TEAM>Archers</TEAM><PLAYERTYPE>0</PLAYERTYPE></PLAYER1>"));
    // From the start line on, both forms must agree; the flag may change the two player lines
    // only.
    EXPECT_EQ(logLines.mid(2), lines.mid(2));
}

TEST_F(TaggedExportTest, NamesHoldingTagBracketsCannotBreakTheTags) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    // The second case holds a team name that already looks escaped. Its ampersand must be escaped
    // again, or a reader would turn the text back into a different name.
    const struct {
        const char* name;
        const char* team;
        const char* written;
    } cases[] = {
        {"Ann </NAME><TEAM>X", "A<r>chers", "<NAME>Ann &lt;/NAME&gt;&lt;TEAM&gt;X</NAME><TEAM>A&lt;r&gt;chers</TEAM>"},
        {"Tom & Jerry", "B&amp;B", "<NAME>Tom &amp; Jerry</NAME><TEAM>B&amp;amp;B</TEAM>"},
        {"<>", ">", "<NAME>&lt;&gt;</NAME><TEAM>&gt;</TEAM>"},
    };
    // Side 0 is the one written as player 1, so renaming this player and his team shows in the
    // first line.
    const int left = ScalarSql(db, QStringLiteral("SELECT FPlayerId FROM SavedLegs WHERE FMatchId=? AND FScoreside=0"),
                               {m.MatchId})
                         .toInt();
    const int team = ScalarSql(db, QStringLiteral("SELECT Team FROM Players WHERE ID=?"), {left}).toInt();
    // Each round overwrites the same player and team rows, so one played match serves all the
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecSql(db, QStringLiteral("UPDATE Players SET Name=? WHERE ID=?"), {QString::fromUtf8(c.name), left});
        ExecSql(db, QStringLiteral("UPDATE Teams SET Name=? WHERE ID=?"), {QString::fromUtf8(c.team), team});
        const QStringList lines = TaggedMatchLines(db, m.MatchId, true);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QStringLiteral("<PLAYER1>%1<PLAYERTYPE>0</PLAYERTYPE></PLAYER1>")
                                .arg(QString::fromUtf8(c.written)));
        // Every line still opens and closes its tags in pairs.
        for (const QString& l : lines) {
            SCOPED_TRACE(l.toStdString());
            QStringList open;
            // The name part excludes both brackets, so a match cannot stretch over a neighbouring
            // tag.
            static const QRegularExpression tag(QStringLiteral("<(/?)([^<>]*)>"));
            // Works as a stack: an opening tag pushes its name and a closing one must equal the
            // name pushed last. For the first line PLAYER1 and NAME go on, NAME comes off, TEAM
            // goes on and off, and so forth until PLAYER1 comes off at the end.
            for (auto it = tag.globalMatch(l); it.hasNext();) {
                const auto t = it.next();
                if (t.captured(1).isEmpty()) {
                    open << t.captured(2);
                } else {
                    // Must stop the test here, as takeLast needs a list that is not empty.
                    ASSERT_FALSE(open.isEmpty());
                    EXPECT_EQ(open.takeLast(), t.captured(2));
                }
            }
            EXPECT_TRUE(open.isEmpty());
            // What remains is the text between the tags, where a bracket would be one that was not
            // escaped. The copy is needed because remove changes the string it is called on.
            const QString bare = QString(l).remove(tag);
            EXPECT_FALSE(bare.contains(QLatin1Char('<')) || bare.contains(QLatin1Char('>')));
        }
    }
}

TEST_F(TaggedExportTest, AMatchOfADeletedPlayerKeepsItsLegsAndResultUnderTheStandIn) {
    // Both sides are tried, since the deleted player must keep his place: without Ann, Bob still
    // stands on the second line.
    const struct {
        const char* deleted;
        const char* player1;
        const char* team1;
        const char* player2;
        const char* team2;
    } cases[] = {
        {"Bob Baker", "Ann Archer", "Archers", "(deleted player)", ""},
        {"Ann Archer", "(deleted player)", "", "Bob Baker", "Bakers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        const KsmPlayedMatch m = PlaySinglesLegMatch();  // Ann 2-1 Bob over three legs
        // Taken before the deletion, as the measure for the leg and result lines afterwards.
        const QStringList before = TaggedMatchLines(db, m.MatchId, false);
        // Each round plays its match in the same database, so the highest id is taken in case the
        // name is there more than once.
        const int id = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name=?"),
                                 {QString::fromLatin1(c.deleted)}).toInt();
        ASSERT_EQ(TKsmUtil::DeletePlayer(id, db), 1);
        const QStringList lines = TaggedMatchLines(db, m.MatchId, false);
        ASSERT_EQ(lines.size(), before.size()) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("<PLAYER1><NAME>%1</NAME><TEAM>%2</TEAM></PLAYER1>")
                                .arg(QString::fromLatin1(c.player1), QString::fromLatin1(c.team1)));
        EXPECT_EQ(lines[1], QStringLiteral("<PLAYER2><NAME>%1</NAME><TEAM>%2</TEAM></PLAYER2>")
                                .arg(QString::fromLatin1(c.player2), QString::fromLatin1(c.team2)));
        // Only the two player lines may differ from those before the deletion.
        EXPECT_EQ(lines.mid(2), before.mid(2)) << "every leg and the stored result";
        EXPECT_EQ(lines.last(), QStringLiteral("<RESULT><LEGS1>2</LEGS1><LEGS2>1</LEGS2></RESULT>"));
    }
}

TEST_F(TaggedExportTest, ScoresAreTheVisitsEachEndedBySemicolon) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ksmtest::SkipRecordsRulesCheck("a grid text written over a stored leg, unlike the leg's figures, for its cells alone");
    // The cells alternate between a visit and the points left from 501: 100 leaves 401, then 60
    // leaves 341. The export must take the visits alone, "100;60;", and make nothing of the empty
    // cells at the end.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET GridText=? WHERE FMatchId=? AND FLegNum=1 AND FScoreside=0"),
            {QStringLiteral("100;401;60;341;;;"), m.MatchId});
    const QStringList lines = TaggedMatchLines(db, m.MatchId, false);
    // Tests the start of the line only, because the darts and points left after it are not what
    // this test is about.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("<1><SCORES>100;60;</SCORES>"))) << lines[4].toStdString();
}

TEST_F(TaggedExportTest, DateAtMidnightLeavesTheTimeOut) {
    EXPECT_EQ(TaggedDateText(QDateTime(QDate(2024, 3, 3), QTime(0, 0))), ShortDateText(QDate(2024, 3, 3)));
    // One second past midnight is enough to bring the time back, parted from the date by a blank.
    EXPECT_TRUE(TaggedDateText(QDateTime(QDate(2024, 3, 3), QTime(0, 0, 1))).startsWith(
        ShortDateText(QDate(2024, 3, 3)) + QLatin1Char(' ')));
}

TEST_F(TaggedExportTest, CountyPairingsEachGetTheirOwnBlock) {
    // Three games, each by the next pair of players: Kent 2-0, Essex 2-1, Kent 2-1.
    const KsmPlayedMatch m = PlayCountyMatch();
    // Players without a team keep their legs, with an empty team.
    const QStringList teamless = TaggedMatchLines(db, m.MatchId, false);
    ASSERT_FALSE(teamless.isEmpty());
    EXPECT_TRUE(teamless[0].endsWith(QStringLiteral("</NAME><TEAM></TEAM></PLAYER1>"))) << teamless[0].toStdString();
    ExecSql(db, QStringLiteral("UPDATE Players SET Team=? WHERE Team=0"), {ksmtest::AddTeam(QStringLiteral("Club"))});
    const QStringList lines = TaggedMatchLines(db, m.MatchId, false);
    ASSERT_FALSE(lines.isEmpty());
    // Start and date belong to the whole match and appear once, while the player lines come once
    // for each of the three pairings.
    EXPECT_EQ(count(lines, QStringLiteral("<STARTFROM>")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("<DATESTAMP>")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("<PLAYER1>")), 3);
    EXPECT_EQ(count(lines, QStringLiteral("<PLAYER2>")), 3);
    QStringList results;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("<RESULT>"))) results << l;
    // Results follow the order of the games and name player 1's side first, so Essex's 2-1 in the
    // second game is written as 1 and 2.
    EXPECT_EQ(results.join(QLatin1Char('\n')).toStdString(),
              "<RESULT><LEGS1>2</LEGS1><LEGS2>0</LEGS2></RESULT>\n"
              "<RESULT><LEGS1>1</LEGS1><LEGS2>2</LEGS2></RESULT>\n"
              "<RESULT><LEGS1>2</LEGS1><LEGS2>1</LEGS2></RESULT>");
    // Each block: player lines first, the result line last; every pairing names other players.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("<RESULT>")));
    // Starts at 1 because index 0 already holds the first block's player line. Without a second
    // block the search ends at the size of the list, which the ASSERT below catches before the
    // index is used.
    int second = 1;
    while (second < lines.size() && !lines[second].startsWith(QStringLiteral("<PLAYER1>"))) ++second;
    ASSERT_LT(second, lines.size());
    // The line just before a new block must close the previous one, so blocks neither overlap nor
    // leave their result to the end.
    EXPECT_TRUE(lines[second - 1].startsWith(QStringLiteral("<RESULT>")));
    EXPECT_NE(lines[second], lines[0]);
}

TEST_F(TaggedExportTest, MatchLogWritesOnlySinglesRowsWithAMatch) {
    const KsmPlayedMatch singles = PlaySinglesLegMatch();
    const KsmPlayedMatch pairs = PlayPairsMatch();
    const KsmPlayedMatch team = PlayTeamOfFourMatch();
    const QString file = tempPath(QStringLiteral("log.sce"));
    QList<int> progressRows;
    QString error;
    // Only the last row qualifies: two rows are of another kind, and the second is a singles row
    // whose match id 0 stands for no match.
    const QList<TTaggedListRow> rows{{pairs.MatchId, QStringLiteral("Pairs")},
                                     {0, QStringLiteral("Singles")},
                                     {team.MatchId, QStringLiteral("Team")},
                                     {singles.MatchId, QStringLiteral("Singles")}};
    ASSERT_EQ(WriteTaggedSingles(db, rows, file, error, [&](int row) { progressRows << row; }),
              TScoreExportResult::Written)
        << error.toStdString();
    // The callback receives the row's index in the list passed in, 3 here, not a count of the
    // matches written.
    EXPECT_EQ(progressRows, QList<int>{3});
    const QByteArray bytes = ReadFileBytes(file);
    const QStringList expected = TaggedMatchLines(db, singles.MatchId, true);
    // Expects the log form of the lines, with the player type, and a line end after the last line
    // too.
    EXPECT_EQ(bytes, (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // Every line ends with CR LF, none with a bare LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), expected.size());

    // A list without singles writes nothing and leaves an old file alone.
    WriteFileBytes(file, QByteArrayLiteral("kept"));
    // The first three rows leave out the one singles match; the result must say so, and the file
    // must not be opened for writing on the way.
    EXPECT_EQ(WriteTaggedSingles(db, rows.mid(0, 3), file, error), TScoreExportResult::NoLegs);
    EXPECT_EQ(ReadFileBytes(file), QByteArrayLiteral("kept"));
}

TEST_F(TaggedExportTest, MatchLogProposesDateAndHour) {
    // The hour is the last part and always has two digits, with the minutes dropped: 14:05 ends in
    // 14, and 0:59 ends in 00 rather than moving up to 01.
    EXPECT_EQ(TaggedSinglesFileName(QDateTime(QDate(2024, 3, 3), QTime(14, 5))),
              QStringLiteral("ksmexport2024030314.sce"));
    EXPECT_EQ(TaggedSinglesFileName(QDateTime(QDate(2024, 12, 31), QTime(0, 59))),
              QStringLiteral("ksmexport2024123100.sce"));
}

// The writer says why it wrote nothing by what it throws and shows no box:
// the viewer's command shows it (test_matchviewer).
TEST_F(TaggedExportTest, ViewerExportWritesOrThrowsWhyNot) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    const QString file = tempPath(QStringLiteral("one.sce"));
    // An old file is put there first, so the check of the first bytes shows that it is replaced
    // and not added to.
    WriteFileBytes(file, QByteArrayLiteral("old"));
    ExportTaggedMatch(m.MatchId, file, db);
    EXPECT_TRUE(ReadFileBytes(file).startsWith("<PLAYER1><NAME>Ann Archer</NAME>"));

    // A match without rows: the file stays.
    const QByteArray before = ReadFileBytes(file);
    // The id lies far above the one match played here, so no rows belong to it.
    EXPECT_TRUE(ThrownText([&] { ExportTaggedMatch(m.MatchId + 1000, file, db); })
                    .contains(QStringLiteral("nothing was exported")));
    EXPECT_EQ(ReadFileBytes(file), before);
    // An empty record list shows that neither the successful export nor the refused one asked or
    // told the user anything.
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(TaggedExportTest, UnwritableTargetThrowsTheError) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    // A folder below a plain file cannot be written by anyone.
    WriteFileBytes(tempPath(QStringLiteral("plain")), QByteArrayLiteral("x"));
    // The path runs through "plain", which is a file, so the target cannot be made, whatever
    // rights the user has.
    const QString why = ThrownText([&] { ExportTaggedMatch(m.MatchId, tempPath(QStringLiteral("plain/out.sce")), db); });
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot create file"))) << why.toStdString();
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(TaggedExportTest, ReadOnlyFolderKeepsTheOldFile) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    const QString folder = tempPath(QStringLiteral("ro"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("match.sce"));
    WriteFileBytes(file, QByteArrayLiteral("before"));
    // Takes the write right from the folder alone. The file in it stays writable, so an export
    // that wrote straight into the file would succeed here and fail both expectations at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // A user such as root may write despite the permission bits, and then the case cannot be set
    // up. The rights are given back before the skip, which leaves the test at once.
    if (access(folder.toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    const QString why = ThrownText([&] { ExportTaggedMatch(m.MatchId, file, db); });
    // Given back before anything is judged, so the temporary folder can be removed whatever the
    // outcome.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadFileBytes(file), QByteArrayLiteral("before"));
}
