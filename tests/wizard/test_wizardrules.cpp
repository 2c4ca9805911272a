// The wizard's rules without its window: presets, spins, picks, the summary
// and the last-used values.

#include "support/TestEnv.h"

#include "data/objects/drtObjects_Util.h"
#include "match/drtMatchWiz_Rules.h"

namespace {

// Runs the wizard's rules as a plain object: the tests call the handlers that the controls would
// call, then compare the display fields of r with the values it writes through into setup. Both
// have to agree, because a match starts from setup while the user reads the fields. SetUp fills in
// the two county tables and the reload callback before it calls Create, which already asks for one
// reload. Choosing a category or a format applies presets that overwrite earlier choices, so the
// order of calls inside a test matters.
class WizardRulesTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        r.CountyGames = &TKsmUtil::CountyGames;
        r.CountyLegs = &TKsmUtil::CountyLegs;
        // Records each request to refill the side lists. The flag tells whether an empty list
        // should be reported, so a test can tell quiet reloads from complaining ones and count
        // both.
        r.OnReloadLists = [this](bool complain) { reloads << complain; };
        r.Create();
    }
    QStringList range(int from, int to) {
        QStringList l;
        for (int i = from; i <= to; ++i) l << QString::number(i);
        return l;
    }

    // Declared before r, since members are built in declaration order and r is constructed from
    // it. Later calls on r show up here without any copying.
    TSetupValues setup;
    TMatchWizRules r{setup};
    QList<bool> reloads;
};

} // namespace

TEST_F(WizardRulesTest, AFreshWizardIsAMensSinglesLegMatchOf501) {
    EXPECT_EQ(r.PlayerTypeIndex, 0);
    EXPECT_EQ(r.StartScore, 501);
    EXPECT_EQ(r.MatchTypeIndex, wmSingles);
    EXPECT_EQ(r.Legs, 0);
    EXPECT_EQ(r.Sets, 0);
    EXPECT_EQ(r.PlayersItems, QStringList{"1"});
    EXPECT_FALSE(r.PlayersEnabled);
    EXPECT_FALSE(r.SetsEnabled);
    // Zero legs is a real setting and reads as "unlimited"; it does not mean that a value is still
    // to be chosen.
    EXPECT_EQ(r.Summary, QStringLiteral("Mens: Singles 501. Best of unlimited legs."));
    // Create has to fill the setup as well as the display fields, so a wizard whose controls are
    // left alone still holds a complete match.
    EXPECT_EQ(setup.FStartScore, 501);
    EXPECT_EQ(setup.FGameType, 0);
    EXPECT_EQ(setup.FMatchType, 0);
    // Lists load quietly until the stored values are back.
    EXPECT_EQ(reloads, QList<bool>{false});
    EXPECT_EQ(r.Sides[0].header, QStringLiteral("LEFT SIDE"));
    EXPECT_EQ(r.Sides[1].header, QStringLiteral("RIGHT SIDE"));
    EXPECT_FALSE(r.StartEnabled());
}

TEST_F(WizardRulesTest, PresetsSetSpinsListsAndTheSetup) {
    // The first two columns are the input. The next six are what the controls show, and the last
    // four are what lands in the setup, which can differ from the display.
    struct Case {
        int playerType, matchType;
        int legs, sets;
        QStringList players;
        int playersIndex;
        bool playersEnabled, legsEnabled;
        int gameType, setupMatchType, setupLegs, setupSets;
    } cases[] = {
        {0, wmPairs, 0, 0, {"2"}, 0, false, true, 0, 1, 0, 0},
        {0, wmTeamOf4, 17, 0, {"4"}, 0, false, true, 2, 2, 17, 0},
        {0, wmCounty, 5, 12, {"12", "6"}, 0, true, true, 3, 0, 5, 12},
        {1, wmCounty, 5, 6, {"6", "4"}, 0, true, true, 3, 0, 5, 6},
        {2, wmCounty, 3, 9, {"9", "7", "5"}, 0, true, true, 3, 0, 3, 9},
        {0, wmSixNations, 25, 0, {"5"}, 0, false, false, 4, 2, 0, 0},
        {3, wmSixNations, 9, 0, {"3"}, 0, false, false, 4, 2, 0, 0},
        {1, wmSuperLeague, 5, 5, range(3, 12), 2, true, true, 5, 0, 5, 5},
        {0, wmSuperLeague, 5, 7, range(3, 12), 4, true, true, 5, 0, 5, 7},
        {1, wmCelticCup, 5, 7, {"7"}, 0, false, false, 6, 0, 5, 7},
        {0, wmPremier, 14, 0, {"1"}, 0, false, true, 7, 0, 14, 0},
        {0, wmCricket, 0, 0, {"1"}, 0, false, true, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 match %2").arg(c.playerType).arg(c.matchType).toStdString());
        // The category goes first because the preset reads it: a county match gives 12 sets for
        // category 0, 6 for category 1 and 9 for category 2.
        r.PlayerTypeChanged(c.playerType);
        r.MatchTypeChanged(c.matchType);
        EXPECT_EQ(r.Legs, c.legs);
        EXPECT_EQ(r.Sets, c.sets);
        EXPECT_EQ(r.PlayersItems, c.players);
        // The Super League list starts at 3, so the index is the number of sets minus 3: 5 sets
        // give index 2 and 7 sets give index 4.
        EXPECT_EQ(r.PlayersIndex, c.playersIndex);
        EXPECT_EQ(r.PlayersEnabled, c.playersEnabled);
        EXPECT_EQ(r.LegsEnabled, c.legsEnabled);
        // The setup numbers the formats itself: singles and pairs share 0 as leg matches, a team
        // of four is 2, county 3, and so on up to 8 for cricket.
        EXPECT_EQ(setup.FGameType, c.gameType);
        EXPECT_EQ(setup.FMatchType, c.setupMatchType);
        // Display and setup part for Six Nations: Legs shows 25 or 9, but the setup gets 0 because
        // the box that makes it a "best of" match is not ticked.
        EXPECT_EQ(setup.FBestOfLegs, c.setupLegs);
        EXPECT_EQ(setup.FBestOfSets, c.setupSets);
        EXPECT_EQ(r.PrintEnabled(), c.matchType == wmCounty || c.matchType == wmSixNations);
        // Going back to singles lets the next case choose its category under a neutral format, not
        // under the one just tested.
        r.MatchTypeChanged(wmSingles);
    }
}

TEST_F(WizardRulesTest, CountyOptionsAndSuperLeaguePlayersComeFromThePlayersList) {
    r.PlayerTypeChanged(2);  // boys
    r.MatchTypeChanged(wmCounty);
    ASSERT_EQ(r.PlayersItems.size(), 3);
    // For a county match the entry selects a whole option. The third one for boys is 5 sets of 5
    // legs, while the first has 9 sets of only 3 legs, so both numbers must change.
    r.PlayersChanged(2);
    EXPECT_EQ(r.Sets, 5);
    EXPECT_EQ(r.Legs, 5);
    EXPECT_EQ(setup.FBestOfSets, 5);
    EXPECT_EQ(setup.FBestOfLegs, 5);
    EXPECT_EQ(r.Summary, QStringLiteral("Boys: County singles 501. 5 sets, 5 legs. "));

    r.MatchTypeChanged(wmSuperLeague);
    // For Super League the entry is the number of sets itself: index 6 in a list starting at 3 is
    // 9. The legs stay at 5.
    r.PlayersChanged(6);  // "9"
    EXPECT_EQ(setup.FBestOfSets, 9);
    EXPECT_EQ(r.Summary, QStringLiteral("Boys: Super League 501. 9 players, best of 5 legs. "));
    // The list has ten entries, 0 to 9, so 10 is one past its end. The 9 sets chosen before must
    // survive.
    r.PlayersChanged(10);  // out of the list: nothing
    EXPECT_EQ(setup.FBestOfSets, 9);
}

TEST_F(WizardRulesTest, SpinsSkipTwoAndOneAndTeamsPlay17Or33) {
    // SpinClicked gets the value the spin would step to. Up from 0 that is 2, which becomes 3;
    // down from 3 it is 1, which becomes 0, unlimited.
    r.SpinClicked(false, 2);
    EXPECT_EQ(r.Legs, 3);
    EXPECT_EQ(setup.FBestOfLegs, 3);
    r.SpinClicked(false, 1);
    EXPECT_EQ(r.Legs, 0);

    r.MatchTypeChanged(wmPremier);
    EXPECT_EQ(r.LegsMin, 2);
    EXPECT_EQ(r.LegsMax, 36);
    r.SpinClicked(false, 2);
    EXPECT_EQ(r.Legs, 2);  // premier league keeps 2
    // A value above the range stops at LegsMax, so 40 becomes 36.
    r.SpinClicked(false, 40);
    EXPECT_EQ(r.Legs, 36);

    r.MatchTypeChanged(wmSuperLeague);
    r.SpinClicked(false, 1);
    EXPECT_EQ(r.Legs, 1);  // super league keeps 1
    r.SpinClicked(false, 0);
    EXPECT_EQ(r.Legs, 3);  // no leg count in a sets format

    r.MatchTypeChanged(wmTeamOf4);
    // A step of two from 17 asks for 19 and lands on 33; a step down from 33 asks for 31 and lands
    // on 17. The values between are never kept.
    r.SpinClicked(false, 19);
    EXPECT_EQ(r.Legs, 33);
    EXPECT_EQ(setup.FBestOfLegs, 33);
    r.SpinClicked(false, 31);
    EXPECT_EQ(r.Legs, 17);

    // A set match: the sets spin at 0 gives the legs 5 again.
    r.MatchTypeChanged(wmSingles);
    r.GameTypeChanged(1);
    EXPECT_EQ(setup.FGameType, 1);
    r.SpinClicked(true, 2);
    EXPECT_EQ(r.Sets, 3);
    // Seven legs are set first so that the return to 5 below can be seen; with the default of 5
    // still in place the check would prove nothing.
    r.SpinClicked(false, 7);
    r.SpinClicked(true, 0);
    EXPECT_EQ(r.Legs, 5);
    EXPECT_EQ(r.Summary, QStringLiteral("Mens: Singles 501. Best of unlimited sets, 5 legs. "));
}

TEST_F(WizardRulesTest, MixedCategoriesPlayPairsAndFallBackToMensForTheOtherFormats) {
    r.PlayerTypeChanged(5);
    EXPECT_EQ(r.MatchTypeIndex, wmPairs);
    EXPECT_EQ(setup.FMatchType, 1);
    EXPECT_EQ(r.PlayersItems, QStringList{"2"});
    EXPECT_EQ(r.SideList().kind, TWizSideList::MixedPairs);
    EXPECT_EQ(r.PickKind(), wpPair);
    for (int type : {wmSingles, wmTeamOf4, wmCounty, wmSixNations, wmSuperLeague, wmCelticCup, wmPremier, wmCricket}) {
        SCOPED_TRACE(type);
        // A mixed category is chosen again in each pass, because the format chosen in the pass
        // before has already put the category back to 0.
        r.PlayerTypeChanged(4);
        r.MatchTypeChanged(type);
        EXPECT_EQ(r.PlayerTypeIndex, 0);
        // The setup must fall back together with the index, or the match would start under a
        // category that the wizard no longer shows.
        EXPECT_EQ(setup.FPlayerType, 0);
        EXPECT_TRUE(r.Summary.startsWith(QStringLiteral("Mens: "))) << r.Summary.toStdString();
    }
    // A mixed category turns a county match into a leg match of pairs, as the list shows.
    r.MatchTypeChanged(wmCounty);
    r.PlayerTypeChanged(4);
    // County left 3 here. If the change of category did not reset it, pairs would be set up as a
    // county match.
    EXPECT_EQ(setup.FGameType, 0);
    EXPECT_EQ(r.GameTypeIndex, 0);
    EXPECT_EQ(setup.FMatchType, 1);
    // Celtic cup is for men and women; the sets of the category chosen stay.
    r.PlayerTypeChanged(2);
    r.MatchTypeChanged(wmCelticCup);
    EXPECT_EQ(r.PlayerTypeIndex, 0);
    // Thirteen, not the 7 sets of the women's preset in the table of formats.
    EXPECT_EQ(r.Sets, 13);
}

TEST_F(WizardRulesTest, SixNationsPlaysAllLegsUntilThePlayAllBoxIsTicked) {
    r.PlayerTypeChanged(1);
    r.MatchTypeChanged(wmSixNations);
    EXPECT_TRUE(r.PlayAllVisible);
    EXPECT_EQ(r.PlayAllCaption, QStringLiteral("Best of 9 legs"));
    EXPECT_EQ(r.Summary, QStringLiteral("Women: 3 players team Six Nations 501. Playing all 9 legs. "));
    // In spite of its name, ticking the box means "best of": the setup gets the 9 legs. Unticked
    // it gets 0, which in this format stands for playing all legs, not for unlimited ones.
    r.PlayAllClicked(true);
    EXPECT_EQ(setup.FBestOfLegs, 9);
    EXPECT_EQ(r.Summary, QStringLiteral("Women: 3 players team Six Nations 501. Best of 9 legs. "));
    r.PlayAllClicked(false);
    EXPECT_EQ(setup.FBestOfLegs, 0);
    r.MatchTypeChanged(wmSingles);
    EXPECT_FALSE(r.PlayAllVisible);
}

TEST_F(WizardRulesTest, APresetThatShows501Plays501) {
    r.StartScoreSpun(701);
    EXPECT_EQ(setup.FStartScore, 701);
    r.MatchTypeChanged(wmPairs);
    EXPECT_EQ(r.StartScore, 501);
    // Checked apart from StartScore: a display of 501 over a setup still holding 701 would start
    // the wrong game.
    EXPECT_EQ(setup.FStartScore, 501);
    r.StartScoreSpun(301);
    r.MatchTypeChanged(wmCounty);  // county keeps the score chosen
    EXPECT_EQ(setup.FStartScore, 301);
    r.MatchTypeChanged(wmCricket);
    EXPECT_FALSE(r.StartScoreEnabled);
    EXPECT_FALSE(r.TemplateEnabled);
    EXPECT_EQ(r.Summary, QStringLiteral("Mens: Cricket. Best of unlimited legs."));
}

TEST_F(WizardRulesTest, ASideCannotBeTakenTwiceAndTheEarlierPickStays) {
    // The arguments are the side, the id, the name shown as caption and the header above it. The
    // result tells whether the pick was accepted.
    EXPECT_TRUE(r.PickSide(0, 11, QStringLiteral("John Smith"), QStringLiteral("Kent")));
    EXPECT_FALSE(r.StartEnabled());
    EXPECT_TRUE(r.PickSide(1, 12, QStringLiteral("Alan Brown"), QStringLiteral("Essex")));
    EXPECT_TRUE(r.StartEnabled());
    EXPECT_EQ(r.Title, QStringLiteral("John Smith v Alan Brown"));
    EXPECT_EQ(setup.FTitle, r.Title);
    EXPECT_EQ(setup.FSide1Id, 11);
    EXPECT_EQ(setup.FSide2Id, 12);

    // PickRefusal only supplies the message. PickSide applies the same rule itself, so a refused
    // pick changes neither the id, the caption nor the right to start.
    EXPECT_EQ(r.PickRefusal(1, 11), QStringLiteral("Sorry, it's not allowed to have the same team on both sides !"));
    EXPECT_FALSE(r.PickSide(1, 11, QStringLiteral("John Smith"), QStringLiteral("Kent")));
    EXPECT_EQ(setup.FSide2Id, 12);
    EXPECT_EQ(r.Sides[1].caption, QStringLiteral("Alan Brown"));
    EXPECT_TRUE(r.StartEnabled());

    r.ClearSide(1);
    // A cleared side reads "TEAM", not the "RIGHT SIDE" of a fresh wizard. Its id goes back to 0,
    // which stands for no side and blocks the start.
    EXPECT_EQ(r.Sides[1].header, QStringLiteral("TEAM"));
    EXPECT_EQ(setup.FSide2Id, 0);
    EXPECT_FALSE(r.StartEnabled());

    r.MatchTypeChanged(wmSuperLeague);
    r.PickSide(0, 5, QStringLiteral("Kent"), QStringLiteral("Kent"));
    EXPECT_EQ(r.PickRefusal(1, 5), QStringLiteral("Sorry, it's not allowed to have the same teams on both sides !"));

    // Teams take their title from the headers; cricket starts with two players.
    r.MatchTypeChanged(wmTeamOf4);
    r.PickSide(0, 1, QStringLiteral("Kent Club"), QStringLiteral("Kent A"));
    r.PickSide(1, 2, QStringLiteral("Essex Club"), QStringLiteral("Essex A"));
    EXPECT_EQ(r.Title, QStringLiteral("Kent A v Essex A"));
    r.MatchTypeChanged(wmCricket);
    r.PickSide(0, 1, QStringLiteral("a"), QString());
    r.PickSide(1, 2, QStringLiteral("b"), QString());
    EXPECT_TRUE(r.StartEnabled());
}

TEST_F(WizardRulesTest, CountyPicksCheckTheTeamTypeAndTheLegs) {
    r.MatchTypeChanged(wmCounty);
    r.PickSide(0, 1, QStringLiteral("Kent MA"), QStringLiteral("Kent"));
    // With one side picked there is nothing to compare yet, so no message comes back.
    EXPECT_TRUE(r.CountyTypeMismatch().isEmpty());
    r.PickSide(1, 2, QStringLiteral("Essex MB"), QStringLiteral("Essex"));
    EXPECT_EQ(r.CountyTypeMismatch(),
              QStringLiteral("Teams: Kent MA-Essex MB\r\nTeams not same type !!\r\nIf this is just a test, ignore "
                             "this message.\r\nNormally it is A against A and B against B teams."));
    // A men's first-division team of match 0 plays best of 7.
    EXPECT_TRUE(r.CheckCountyLegs(1, 0, 0).isEmpty());
    // The check does more than report: it raises the preset's 5 legs to 7, in the display and in
    // the setup, and returns an empty text.
    EXPECT_EQ(r.Legs, 7);
    EXPECT_EQ(setup.FBestOfLegs, 7);
    // This call meets the 7 legs left by the one above, so the two must stay in this order.
    EXPECT_EQ(r.CheckCountyLegs(2, 0, 0),
              QStringLiteral("The number of legs is set to higher than expected (best of 7 pr. set).\r\n"
                             "Please check the match settings."));
    r.PlayerTypeChanged(2);
    r.PickSide(0, 1, QStringLiteral("Kent BA"), QString());
    r.PickSide(1, 2, QStringLiteral("Essex BB"), QString());
    EXPECT_TRUE(r.CountyTypeMismatch().isEmpty());  // boys and girls are not checked
}

TEST_F(WizardRulesTest, SideListsAndRegisterFollowTheFormat) {
    struct Case {
        int playerType, matchType;
        TWizSideList::Kind kind;
        int listKind, players;
        TWizPickKind pick;
        int registerKind, registerCount;
    } cases[] = {
        {0, wmSingles, TWizSideList::Players, 0, 0, wpPlayer, 0, 0},
        {0, wmPairs, TWizSideList::TeamEntries, 5, 0, wpPair, 1, 0},
        {0, wmTeamOf4, TWizSideList::TeamEntries, 0, 0, wpTeamOfFour, 3, 0},
        {0, wmCounty, TWizSideList::TeamEntries, 3, 12, wpCountyTeam, 6, 12},
        {0, wmSixNations, TWizSideList::TeamEntries, 1, 0, wpTeamOfFour, 4, 0},
        {1, wmSuperLeague, TWizSideList::TeamEntries, 4, 5, wpSuperLeague, 5, 5},
        {0, wmCelticCup, TWizSideList::TeamEntries, 2, 0, wpCountyTeam, 7, 0},
        {0, wmPremier, TWizSideList::Players, 0, 0, wpPlayer, 0, 0},
        {4, wmPairs, TWizSideList::MixedPairs, 0, 0, wpPair, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchType);
        // Singles comes before the category, so that the format of the case before cannot bend the
        // category chosen here.
        r.MatchTypeChanged(wmSingles);
        r.PlayerTypeChanged(c.playerType);
        r.MatchTypeChanged(c.matchType);
        const TWizSideList l = r.SideList();
        EXPECT_EQ(l.kind, c.kind);
        // Only team entries use the kind and the squad size; for the other lists the zeros in the
        // table are fillers and are not compared.
        if (l.kind == TWizSideList::TeamEntries) {
            EXPECT_EQ(l.listKind, c.listKind);
            EXPECT_EQ(l.players, c.players);
        }
        EXPECT_EQ(r.PickKind(), c.pick);
        // The register numbers its kinds differently from the side lists: county is 3 there and 6
        // here. The count carries the squad size, 12 for county and 5 for Super League.
        EXPECT_EQ(r.RegisterLaunch().listKind, c.registerKind);
        EXPECT_EQ(r.RegisterLaunch().count, c.registerCount);
    }
}

TEST_F(WizardRulesTest, StoredValuesComeBackInOrderAndTheFirstLoadEnds) {
    TLastUsedValues stored;
    stored.FPlayerType = 1;
    stored.FStartFrom = 701;
    stored.FMatchType = wmPairs;
    stored.FGameType = 1;
    stored.FLegs = 7;
    stored.FSets = 3;
    // Drops the reload that Create asked for, so only those of the restore are counted.
    reloads.clear();
    r.RestoreLastUsed(stored);
    EXPECT_FALSE(r.FirstLoad);
    EXPECT_FALSE(reloads.contains(true));  // quiet while restoring
    EXPECT_EQ(r.PlayerTypeIndex, 1);
    EXPECT_EQ(r.MatchTypeIndex, wmPairs);
    EXPECT_EQ(r.GameTypeIndex, 1);
    // The pairs preset puts the score back to 501, so 701 survives only if it is restored after
    // the match type. The same holds for sets and legs.
    EXPECT_EQ(r.StartScore, 701);
    EXPECT_EQ(setup.FStartScore, 701);
    EXPECT_EQ(setup.FGameType, 1);
    EXPECT_EQ(setup.FBestOfSets, 3);
    EXPECT_EQ(setup.FBestOfLegs, 7);
    const TLastUsedValues back = r.LastUsed();
    EXPECT_EQ(back.FPlayerType, 1);
    EXPECT_EQ(back.FStartFrom, 701);
    EXPECT_EQ(back.FMatchType, wmPairs);
    EXPECT_EQ(back.FGameType, 1);
    EXPECT_EQ(back.FLegs, 7);
    EXPECT_EQ(back.FSets, 3);

    // After the first load an empty list is reported.
    reloads.clear();
    r.PlayerTypeChanged(0);
    EXPECT_EQ(reloads, QList<bool>{true});
}

TEST_F(WizardRulesTest, StoredSixNationsAndCountyFormatsComeBack) {
    TLastUsedValues stored;
    stored.FMatchType = wmSixNations;
    stored.FLegs = 25;
    // Stands for the ticked box. With it unticked the setup would hold 0 legs instead of the
    // stored 25.
    stored.FPlayAll = true;
    r.RestoreLastUsed(stored);
    EXPECT_TRUE(r.PlayAllChecked);
    EXPECT_EQ(setup.FBestOfLegs, 25);

    // A second set of rules with its own setup, because r has finished its first load. It has no
    // reload callback, so the rules must also work without one.
    TSetupValues other;
    TMatchWizRules county(other);
    county.CountyGames = &TKsmUtil::CountyGames;
    county.CountyLegs = &TKsmUtil::CountyLegs;
    county.Create();
    stored = TLastUsedValues();
    stored.FPlayerType = 3;
    stored.FMatchType = wmCounty;
    // The stored value is the index in the players list, not a number of players: 2 selects the
    // third option, here 7 sets of 3 legs.
    stored.FPlayers = 2;
    stored.FLegs = 3;
    stored.FSets = 7;
    county.RestoreLastUsed(stored);
    EXPECT_EQ(county.PlayersIndex, 2);
    EXPECT_EQ(other.FBestOfSets, 7);
    EXPECT_EQ(other.FBestOfLegs, 3);
    EXPECT_EQ(other.FPlayerType, 3);
}
