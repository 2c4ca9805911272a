#pragma once
// County fixtures played through the match controller for the BDO-style
// sheet and the A and B statistics, and the recording test printer (A4 at
// 600 dpi, 150 dots unprintable on every side) they print on.

#include "support/KsmPrintTo.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmRegisterOnce.h"

#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Services.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"

#include <QLocale>
#include <functional>
#include <ostream>

class BdoSheetTest : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        QLocale::setDefault(QLocale::c());
    }

    // A county entry of `players` players "<first> <Last> n" of PlayerType
    // with display name (and team name) Display in a team of that name;
    // MatchNo 1 makes it a B entry. A player an earlier entry of the test
    // fielded is the same register row.
    static int addSide(const QString& display, const QString& first, int players, int playerType = 0,
                       int matchNo = 0) {
        QList<int> ids;
        for (int i = 1; i <= players; ++i)
            ids << ksmtest::RegisteredPlayer(first, QStringLiteral("%1 %2").arg(display).arg(i), 0, playerType);
        const int id = ksmtest::AddCountyEntry(display, ids, playerType);
        // The entry's team: a Teams row of that name (short name its first three letters).
        const int team = ksmtest::AddTeam(display);
        ExecSql(SharedDb(), QStringLiteral("UPDATE CountyTeam SET iMatch=?, TeamID=? WHERE ID=?"), {matchNo, team, id});
        return id;
    }

    static TSetupValues countySetup(int home, int away, int games, int bestOfLegs, int playerType = 0) {
        TSetupValues s;
        s.FStartScore = 501;
        s.FMatchType = mtSingles;
        s.FGameType = gtCounty;
        s.FBestOfLegs = bestOfLegs;
        s.FBestOfSets = games;
        s.FPlayerType = playerType;
        s.FSide1Id = home;
        s.FSide2Id = away;
        return s;
    }

    // A fixture of `games` games of one leg each between new entries "Kent"
    // and "Essex": game g goes to the left side when LeftWins(g), in 5 visits.
    // The losers score LoserScore a visit.
    static int playFixture(int games, const std::function<bool(int)>& leftWins,
                           const QString& home = QStringLiteral("Kent"), const QString& away = QStringLiteral("Essex"),
                           int playerType = 0, int matchNo = 0, int loserScore = 26) {
        const int h = addSide(home, QStringLiteral("Hal"), games, playerType, matchNo);
        const int a = addSide(away, QStringLiteral("Abe"), games, playerType, matchNo);
        KsmMatchPlay m(countySetup(h, a, games, 1, playerType));
        for (int g = 1; g <= games; ++g)
            if (!m.PlayWonLeg(leftWins(g), 5, 3, loserScore)) break;
        EXPECT_TRUE(m.MatchOver());
        return m.MatchId();
    }

    static void setSetting(const char* section, const char* ident, bool on) {
        WriteRegBool(QString::fromLatin1(section), QString::fromLatin1(ident), on);
    }

    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};
};

// Millimetres on the test printer (600 dpi, A4: paper scale 1).
inline int S(double mm) { return ScaledMmToDotsY(600, 1.0f, mm); }
