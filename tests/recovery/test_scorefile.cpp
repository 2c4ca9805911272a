// Score files: the header layouts, the leg lines, writing a stored match
// and reading a file back for the import.

#include "CompetitionDbTest.h"

#include "data/base/drtUtils_Constants.h"
#include "data/files/drtScoreFile.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/stats/drtSavedLegs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace {

// The value of one tag of a header line.
QString tagOf(const QString& header, const QString& name) {
    // The value stops at the next "<", so a captured one cannot contain that sign and "<missing>"
    // cannot be mistaken for it. The single arg call fills in both places of %1.
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
    const auto m = re.match(header);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<missing>");
}

// The visits of one side as a grid text: score then points left per row.
QString gridText(int start, const QList<int>& visits) {
    // For a start of 501 and the visits 60 and 45 the text is "60;441;45;396;;;".
    QString t;
    int left = start;
    for (int v : visits) {
        left -= v;
        t += QStringLiteral("%1;%2;").arg(v).arg(left);
    }
    return t + QStringLiteral(";;");  // the empty row the grid keeps below
}

} // namespace

TEST(ScoreFileFormat, HeaderLayouts) {
    struct Case {
        int gameType, matchType;
        bool sets;
        const char *gameA, *matchA, *gameB, *matchB, *matchX;
    };
    // The two layouts place the same facts differently. For singles played in sets, layout A has
    // GAMETYPE SETS and MATCHTYPE SINGLES; layout B has these two the other way round and repeats
    // SINGLES in MATCHTYPEX. For team matches MATCHTYPEX is just TEAM.
    const Case cases[] = {
        {1, 0, true, "SETS", "SINGLES", "SINGLES", "SETS", "SINGLES"},
        {0, 1, false, "LEGS", "PAIRS", "PAIRS", "LEGS", "PAIRS"},
        {4, 2, false, "SIX NATIONS", "TEAM OF 4", "SIX NATIONS", "LEGS", "TEAM"},
        {2, 2, false, "TEAM OF 4", "TEAM OF 4", "TEAM OF 4", "LEGS", "TEAM"},
        {3, 0, true, "COUNTY", "SINGLES", "COUNTY", "SETS", "SINGLES"},
        {7, 0, false, "PREMIER LEAGUE", "SINGLES", "PREMIER LEAGUE", "LEGS", "SINGLES"},
    };
    for (const Case& c : cases) {
        TScoreFileHeader h;
        h.BestOfLegs = 5;
        h.BestOfSets = 3;
        h.Date = QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9));
        h.GameType = c.gameType;
        h.MatchType = c.matchType;
        h.PlayerType = 0;
        h.StartFrom = 501;
        h.LeftStarted = true;
        h.SetActive = c.sets;
        const QString a = ScoreFileHeaderA(h), b = ScoreFileHeaderB(h);
        SCOPED_TRACE(a.toStdString());
        EXPECT_TRUE(a.startsWith(QStringLiteral("<BOLEGS>5</BOLEGS><BOSETS>3</BOSETS><DATE>")));
        EXPECT_EQ(tagOf(a, QStringLiteral("GAMETYPE")), QLatin1String(c.gameA));
        EXPECT_EQ(tagOf(a, QStringLiteral("MATCHTYPE")), QLatin1String(c.matchA));
        EXPECT_TRUE(a.endsWith(QStringLiteral(
            "<PLAYERTYPE>MENS</PLAYERTYPE><STARTFROM>501</STARTFROM><THROWFIRST>L</THROWFIRST>")));
        EXPECT_EQ(tagOf(b, QStringLiteral("GAMETYPE")), QLatin1String(c.gameB));
        EXPECT_EQ(tagOf(b, QStringLiteral("MATCHTYPE")), QLatin1String(c.matchB));
        EXPECT_EQ(tagOf(b, QStringLiteral("MATCHTYPEX")), QLatin1String(c.matchX));
        // Eight values with an opening and a closing tag each make 16; layout B adds MATCHTYPEX
        // and comes to 18.
        EXPECT_EQ(a.count(QLatin1Char('<')), 16);
        EXPECT_EQ(b.count(QLatin1Char('<')), 18);  // the editor finds nine values by position
    }
}

TEST(ScoreFileFormat, LegLines) {
    // The visits make 312 of 501, so the leg is not won: the line has no mark and ends with the
    // comma of its last score.
    EXPECT_EQ(ScoreFileLegLine(true, gridText(501, {60, 45, 100, 81, 26}), false, 15),
              QStringLiteral("L,60,45,100,81,26,"));
    // The mark gives the darts of the last visit: 14 darts in five visits are four full visits of
    // 3 and then 2. In the same way 9 darts in three visits give 3 below.
    EXPECT_EQ(ScoreFileLegLine(false, gridText(501, {140, 140, 100, 61, 60}), true, 14),
              QStringLiteral("R,140,140,100,61,60,@2 darts"));
    EXPECT_EQ(ScoreFileLegLine(false, gridText(501, {180, 180, 141}), true, 9), QStringLiteral("R,180,180,141,@3 darts"));
    EXPECT_EQ(ScoreFileLegLine(true, QString(), false, 0), QStringLiteral("L,"));
}

TEST(ScoreFileFormat, ReadsLegsAndRefusesDamagedFiles) {
    QList<TScoreFileLeg> legs;
    QString error;
    // After the header, two lines make a leg, in either order: in leg 2 the right side's line
    // comes first.
    ASSERT_TRUE(ParseScoreFile(QStringLiteral("<BOLEGS>3</BOLEGS>\r\nL,60,45,100,81,26,\r\n"
                                              "R,140,140,100,61,60,@2 darts\r\nX;100,\r\nL,1,@x darts\r\n"),
                               legs, error))
        << error.toStdString();
    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs[0].Left, (QList<int>{60, 45, 100, 81, 26}));
    EXPECT_EQ(legs[0].Right, (QList<int>{140, 140, 100, 61, 60}));
    EXPECT_EQ(legs[0].CheckoutDarts, 2);
    EXPECT_EQ(legs[1].Right, (QList<int>{100}));  // any line not beginning "L," is the right side's
    EXPECT_EQ(legs[1].Left, (QList<int>{1}));
    EXPECT_EQ(legs[1].CheckoutDarts, 0);          // "@" without a number

    struct Bad {
        const char* text;
        const char* says;
    };
    const Bad bad[] = {
        {"", "no legs"},
        {"header\r\nL,60,\r\n", "no legs"},
        {"header\nL,60,4x5,\nR,1,@1 darts\n", "Line 2 of the score file: \"4x5\" is not a score."},
        {"header\nL,60,,45\nR,1,@1 darts\n", "Line 2"},
        {"header\nL,60,\nR,1,@1 darts\nR,1\nR,2,@1 darts\n",
         "Line 5 of the score file: leg 2 has two lines for the right side."},
    };
    for (const Bad& b : bad) {
        // The list starts with one leg in it, so a size of 1 afterwards shows that the refusal
        // neither cleared it nor added legs read before the fault.
        QList<TScoreFileLeg> kept{TScoreFileLeg{}};
        EXPECT_FALSE(ParseScoreFile(QString::fromUtf8(b.text), kept, error)) << b.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.says))) << error.toStdString();
        EXPECT_EQ(kept.size(), 1) << "a refused file changes nothing";
    }
}

TEST(ScoreFileFormat, AFileCutShortOrWithLegsWithoutOneWinnerIsRefusedByItsLine) {
    const QByteArray leg1 = "L,60,45,100,81,26,\r\nR,140,140,100,61,60,@2 darts\r\n";
    struct Cut {
        QByteArray text;
        const char* says;
    };
    // A cut inside a number is the hardest to notice: 141 cut to 1 is still a valid score, and it
    // is the missing mark that gives it away. Hence the rule of exactly one winner's mark in each
    // leg.
    const Cut cuts[] = {
        // Cut after the first line of the second leg: its orphan line used
        // to be dropped and the file read as one leg.
        {"h\r\n" + leg1 + "L,100,100,\r\n",
         "Line 4 of the score file: the file ends inside leg 2, whose second line is missing."},
        {"h\r\n" + leg1 + "L,100,100,", "Line 4 of the score file: the file ends inside leg 2"},
        // Cut inside the winner's mark, or before it: the leg has no winner.
        {"h\r\n" + leg1 + "L,100,100,\r\nR,180,180,141,@3 da", "Line 5 of the score file: its checkout mark \"@3 da\""},
        {"h\r\n" + leg1 + "L,100,100,\r\nR,180,180,1", "Line 5 of the score file: leg 2 has no winner's marks"},
        // Both sides claim the leg: two legs won for one leg played.
        {"h\r\nL,501,@3 darts\r\nR,501,@3 darts\r\n", "Line 3 of the score file: leg 1 has 2 winner's marks"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.text.toStdString());
        QList<TScoreFileLeg> kept{TScoreFileLeg{}};
        QString error;
        EXPECT_FALSE(ParseScoreFile(QString::fromUtf8(c.text), kept, error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("Nothing was imported."))) << error.toStdString();
        EXPECT_EQ(kept.size(), 1) << "a refused file changes nothing";
    }
    // The whole file reads as its two legs.
    QList<TScoreFileLeg> legs;
    QString error;
    ASSERT_TRUE(ParseScoreFile(QString::fromUtf8("h\r\n" + leg1 + "L,100,100,\r\nR,180,180,141,@3 darts\r\n"), legs,
                               error))
        << error.toStdString();
    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs[1].Right, (QList<int>{180, 180, 141}));
    EXPECT_EQ(legs[1].CheckoutDarts, 3);
}

class ScoreFileExportTest : public CompetitionDbTest {
protected:
    QString folder;

    void SetUp() override {
        CompetitionDbTest::SetUp();
        folder = tempPath(QStringLiteral("export"));
        QDir().mkpath(folder);
    }
    // The values are bound in the order of the columns, matchType before gameType, which is the
    // reverse of the parameters.
    int addMatch(int gameType, int matchType) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, "
                             "LegSetL, LegsetR) VALUES ('A v B', '2024-03-05 14:03:09', ?, 501, 0, ?, 0, 0)"),
              {matchType, gameType});
        return static_cast<int>(q.lastInsertId());
    }
    // pointsLeft and darts are stored as given, not worked out from the visits, so the caller must
    // keep them in step: 60, 45, 100, 81 and 26 make 312, which leaves 189. The left side is
    // stored as the one that started, hence THROWFIRST L in the export.
    void addLeg(int match, int leg, bool left, const QList<int>& visits, int pointsLeft, int darts) {
        TBackupRec r;
        r.FMatchId = match;
        r.FLegNum = leg;
        r.FScoreside = left ? ssLeft : ssRight;
        r.GridText = gridText(501, visits);
        r.FPointsLeft = pointsLeft;
        r.FDartsUsed = darts;
        r.FBestOfLegs = 5;
        r.FBestOfSets = 3;
        r.FIsSetActive = true;
        r.FStartedMatch = left;
        InsertSavedLeg(db, r);
        // Every stored leg carries its side's running visit classes.
        RecountVisitClasses(db);
    }
    QStringList fileLines(const QString& path) {
        const QString text = QString::fromUtf8(ReadFileBytes(path));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList l = text.split(QStringLiteral("\r\n"));
        // "a\r\nb\r\n" splits into "a", "b" and an empty string, which is dropped here. Without
        // the final line end this would drop a real line, and the check above reports that case.
        l.removeLast();
        return l;
    }
};

TEST_F(ScoreFileExportTest, WritesBothLayoutsAndReadsBack) {
    const int m = addMatch(1, 0);
    addLeg(m, 1, true, {60, 45, 100, 81, 26}, 189, 15);
    addLeg(m, 1, false, {140, 140, 100, 61, 60}, 0, 14);
    const QString file = QDir(folder).filePath(QStringLiteral("m.sce"));
    // The older file is longer than the export, so writing over it without cutting it short would
    // leave its tail behind and the count of three lines would fail.
    WriteFileBytes(file, QByteArrayLiteral("an older file, much longer than the new one\r\nx\r\ny\r\nz\r\n"));

    ExportMatchScores(m, file);
    EXPECT_TRUE(prompts().records().isEmpty()) << "the command that asked tells the user";
    QStringList lines = fileLines(file);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(tagOf(lines[0], QStringLiteral("GAMETYPE")), QStringLiteral("SETS"));
    EXPECT_EQ(tagOf(lines[0], QStringLiteral("THROWFIRST")), QStringLiteral("L"));
    EXPECT_EQ(lines[1], QStringLiteral("L,60,45,100,81,26,"));
    EXPECT_EQ(lines[2], QStringLiteral("R,140,140,100,61,60,@2 darts"));

    QString error;
    // Layout B goes over the same file. MATCHTYPE tells the two apart: SETS here, SINGLES in
    // layout A.
    ASSERT_EQ(WriteMatchScoreFile(SharedDb(), m, file, TScoreFileLayout::B, error), TScoreExportResult::Written);
    lines = fileLines(file);
    EXPECT_EQ(tagOf(lines[0], QStringLiteral("MATCHTYPE")), QStringLiteral("SETS"));
    EXPECT_EQ(tagOf(lines[0], QStringLiteral("MATCHTYPEX")), QStringLiteral("SINGLES"));
    EXPECT_TRUE(prompts().records().isEmpty()) << "the editor's layout is written without a word";

    QList<TScoreFileLeg> legs;
    ASSERT_TRUE(ReadScoreFile(file, legs, error)) << error.toStdString();
    ASSERT_EQ(legs.size(), 1);
    EXPECT_EQ(legs[0].Left, (QList<int>{60, 45, 100, 81, 26}));
    EXPECT_EQ(legs[0].Right, (QList<int>{140, 140, 100, 61, 60}));
    EXPECT_EQ(legs[0].CheckoutDarts, 2);
}

TEST_F(ScoreFileExportTest, MatchWithoutLegsWritesNothing) {
    const int m = addMatch(0, 0);
    const QString file = QDir(folder).filePath(QStringLiteral("keep.sce"));
    // The file must survive the refusal, so the legs have to be looked up before the file is
    // opened for writing.
    WriteFileBytes(file, QByteArrayLiteral("kept"));
    EXPECT_TRUE(ThrownText([&] { ExportMatchScores(m, file); }).contains(QStringLiteral("nothing was exported")));
    EXPECT_EQ(ReadFileBytes(file), QByteArrayLiteral("kept"));
    EXPECT_TRUE(prompts().records().isEmpty()) << "the writer shows no box";

    QString why;
    // The same refusal reaches the caller in two ways: ExportMatchScores throws its text, while
    // WriteMatchScoreFile returns NoLegs.
    EXPECT_EQ(WriteMatchScoreFile(SharedDb(), m, QDir(folder).filePath(QStringLiteral("new.sce")),
                                  TScoreFileLayout::B, why),
              TScoreExportResult::NoLegs);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("new.sce"))));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(ScoreFileExportTest, UnwritableFileReportsTheError) {
    const int m = addMatch(0, 0);
    // A leg is needed to get past the refusal of a match without legs and as far as creating the
    // file, which fails because the folders in the path do not exist.
    addLeg(m, 1, true, {180, 180, 141}, 0, 9);
    const QString why =
        ThrownText([&] { ExportMatchScores(m, QDir(folder).filePath(QStringLiteral("no/such/folder/x.sce"))); });
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot create file"))) << why.toStdString();
    EXPECT_TRUE(prompts().records().isEmpty()) << "the writer shows no box";
}

TEST_F(ScoreFileExportTest, TitleFileNamesStayInTheFolder) {
    const QString canon = QFileInfo(folder).absoluteFilePath();
    // The titles hold separators of both kinds, steps to the parent folder, line ends, a leading
    // dot and nothing at all.
    const char* titles[] = {"a/../b", "../../etc/passwd", "..", "A & B v C", "x\\..\\y\r\n", "", "/", ".hidden"};
    for (const char* t : titles) {
        const QString path = MatchTitleFileName(folder, QString::fromUtf8(t));
        const QFileInfo fi(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(fi.absolutePath(), canon);
        EXPECT_FALSE(fi.fileName().contains(QStringLiteral("..")));
        // Together with the check of the ending this settles the empty title too: a bare ".sce"
        // would fail here, so some name has to stand in front.
        EXPECT_FALSE(fi.fileName().startsWith(QLatin1Char('.')));
        EXPECT_TRUE(fi.fileName().endsWith(QStringLiteral(".sce")));
    }
    // Spaces and the ampersand are dropped, not replaced, and the letters keep their case.
    EXPECT_EQ(QFileInfo(MatchTitleFileName(folder, QStringLiteral("A & B v C"))).fileName(),
              QStringLiteral("ABvC.sce"));
}
