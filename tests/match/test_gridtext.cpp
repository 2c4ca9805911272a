#include "match/ScGridText.h"

#include <gtest/gtest.h>

// Every reader of a stored grid text, side by side on the same texts, so that
// a change of one empty-cell rule shows against the others.
TEST(GridText, ReadersAndTheirRulesForEmptyCells) {
    struct Case {
        const char* grid;
        QStringList skip;     // empty cells skipped
        QStringList endsList; // the first empty cell ends the list
        QStringList commas;   // "," separates too
        QList<int> values;
    };
    const Case cases[] = {
        {"100;401;60;341;;;", {"100", "60"}, {"100", "60"}, {"100", "60"}, {100, 60}},
        {"", {}, {}, {}, {}},
        {"100;401;;401;26;375;", {"100", "26"}, {"100"}, {"100", "26"}, {100, 26}},
        // an empty points-left cell ends the list too
        {"100;;26;375;", {"100", "26"}, {"100"}, {"100", "26"}, {100, 26}},
        {";;60;441;", {"60"}, {}, {"60"}, {60}},
        // a score-file line ends in "@" and a dart count
        {"60;441;100;341;@9;1;", {"60", "100"}, {"60", "100"}, {"60", "100"}, {60, 100}},
        {"@100;401;", {}, {}, {}, {}},
        {"60,441;100;341;", {"60,441", "341"}, {"60,441", "341"}, {"60", "100"}, {0, 341}},
        // no closing separator
        {"45;456;x;456", {"45", "x"}, {"45", "x"}, {"45", "x"}, {45, 0}},
    };
    for (const Case& c : cases) {
        const QString grid = QString::fromLatin1(c.grid);
        EXPECT_EQ(GridTextScores(grid), c.skip) << c.grid;
        EXPECT_EQ(GridTextScores(grid, TGridEmptyCell::EndsList), c.endsList) << c.grid;
        EXPECT_EQ(GridTextScores(grid, TGridEmptyCell::Skip, true), c.commas) << c.grid;
        EXPECT_EQ(GridTextScoreValues(grid), c.values) << c.grid;
    }
}

TEST(GridText, CellsComeBackAsTheyWereWritten) {
    const QVector<QString> cells{"100", "401", "", "", "x@y", "7"};
    const QString text = MakeGridText(cells);
    EXPECT_EQ(text, QStringLiteral("100;401;;;x@y;7;"));
    // A snapshot reads its text whole: an "@" inside a cell is no tail there.
    EXPECT_EQ(SplitGridText(text), QStringList(cells.begin(), cells.end()));
    EXPECT_EQ(SplitGridText(QString()), QStringList{QString()});
    EXPECT_EQ(SplitGridText(QStringLiteral(";")), QStringList{QString()});
}
