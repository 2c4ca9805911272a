/*
 * Checks adding, renaming and refusing teams through the team dialog, from the rules on its
 * buttons and fields down to the rows left in the database. EditTeam, ShowTeamEditor and
 * AskNewTeam return only once their dialog has closed, so a test first hands whenDialogShows the
 * user's part and then makes the call. The rule that enables OK is looser than the one applied on
 * saving, so some input passes the first and is refused by the second. Team names are also stored
 * as text in other tables, and those copies are checked along with the team row.
 */
#include "ListFixture.h"

#include "data/ui/drtListsUi.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Teams.h"
#include "records/ui/drtTeamName.h"
#include "support/KsmDialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The answer to the team dialog: `act` gets it on screen; a dialog the
// action leaves open is cancelled.
void whenDialogShows(std::function<void(TfrmNewTeam&)> act) { WhenDialogShows<TfrmNewTeam>(std::move(act)); }

// A negative kind leaves the combo as the dialog set it, so a test can check that a stored or
// default kind is kept.
void fill(TfrmNewTeam& dlg, const QString& name, const QString& shortName, int kind = -1) {
    dlg.txtTeamName->setText(name);
    dlg.txtShortName->setText(shortName);
    if (kind >= 0) dlg.cmbType->setCurrentIndex(kind);
}

struct TeamDialogTest : ListTest {
    // A team whose name is stored as text in legs, county teams and pairs.
    int addNamedEverywhere(const QString& name, int county, int div) {
        const int id = addTeam(name, QStringLiteral("KNT"), county, div);
        // The leg holds the name twice and is given no team id, so a rename has to find it by the
        // old text.
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FCountry, FPlayerName, FMatchId) VALUES (?, ?, 1)"),
                {name, name});
        ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (TeamName, DisplayName, TeamID) VALUES (?, ?, ?)"),
                {name, name, id});
        // The display name 'p' is no copy of the team's name and storedCopies leaves it out, which
        // makes five copies per team: two in the leg, two in the county team, one here.
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (TeamName, DisplayName, TeamID) VALUES (?, 'p', ?)"),
                {name, id});
        return id;
    }
    // UNION ALL keeps equal names apart: one team gives five entries where UNION would fold them
    // into one. No order is asked for, so lists with different names must be sorted before
    // comparing.
    QStringList storedCopies() {
        KsmQuery q(db);
        q.run(QStringLiteral(
            "SELECT FCountry AS N FROM SavedLegs UNION ALL SELECT FPlayerName FROM SavedLegs "
            "UNION ALL SELECT TeamName FROM CountyTeam UNION ALL SELECT DisplayName FROM CountyTeam "
            "UNION ALL SELECT TeamName FROM Pairs"));
        QStringList r;
        while (q.next())
            r << q.asString(QStringLiteral("N"));
        return r;
    }
    // Name, short name, kind and division, compared as a whole; an unknown id gives an empty list.
    // The kind chosen in the dialog is kept in the County column.
    QVariantList teamRow(int id) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT Name, ShortName, County, iDiv FROM Teams WHERE ID=?"), {id});
        if (!q.next()) return {};
        return {q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("ShortName")),
                q.asInt(QStringLiteral("County")), q.asInt(QStringLiteral("iDiv"))};
    }
    int teamCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Teams")).toInt(); }
};

const QString kTooShort = QStringLiteral("Save aborted. Team name or short name too short or blank !");

}  // namespace

TEST_F(TeamDialogTest, OkNeedsNameAndShortNameOrNoTeam) {
    TfrmNewTeam dlg;
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    // Until the dialog is shown isVisible() is false for every button, so isHidden() tells which
    // ones it offers.
    EXPECT_TRUE(dlg.cmdCancel->isVisible() || !dlg.cmdCancel->isHidden());
    EXPECT_TRUE(dlg.cmdNew->isHidden());
    EXPECT_TRUE(dlg.cmdSave->isHidden());
    EXPECT_EQ(dlg.cmbType->count(), 3);
    EXPECT_EQ(dlg.cmbType->currentIndex(), 0);
    // Dots and spaces do not count as letters of a name: "K." passes, a name of only dots and
    // spaces does not. "No Team" needs no short name, in upper or lower case, but only when it is
    // the exact text; a dot, a leading space or an extra letter makes it an ordinary name.
    const struct {
        const char* name;
        const char* shortName;
        bool enabled;
    } cases[] = {
        {"Kent", "KEN", true},   {"K.", "K", true},     {"Kent", "", false},     {"Kent", " ", false},
        {"", "KEN", false},      {"   ", "KEN", false}, {" . .", "KEN", false},  {"No Team", "", true},
        {"NO TEAM", "", true},   {"no team", "", true}, {"No Team.", "", false}, {" No Team", "", false},
        {"No Teams", "", false},
    };
    for (const auto& c : cases) {
        fill(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.shortName));
        EXPECT_EQ(dlg.cmdOk->isEnabled(), c.enabled) << "'" << c.name << "' / '" << c.shortName << "'";
    }
}

TEST_F(TeamDialogTest, ShortNameTakesThreeLettersInUpperCase) {
    TfrmNewTeam dlg;
    dlg.show();
    QTest::keyClicks(dlg.txtShortName, QStringLiteral("k1 -e"));
    EXPECT_EQ(dlg.txtShortName->text(), QStringLiteral("KE"));
    QTest::keyClicks(dlg.txtShortName, QStringLiteral("nt"));
    EXPECT_EQ(dlg.txtShortName->text(), QStringLiteral("KEN"));
    QTest::keyClick(dlg.txtShortName, Qt::Key_Backspace);
    EXPECT_EQ(dlg.txtShortName->text(), QStringLiteral("KE"));
    // Pasted text goes through the same rule.
    dlg.txtShortName->clear();
    // Filtering comes before the cut to three letters: cutting first would leave "x9y" and give
    // only "XY".
    dlg.txtShortName->insert(QStringLiteral("x9y.z"));
    EXPECT_EQ(dlg.txtShortName->text(), QStringLiteral("XYZ"));
}

TEST_F(TeamDialogTest, EnterMovesOnAndNeverClosesTheDialog) {
    TfrmNewTeam dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.txtTeamName->setFocus();
    QTest::keyClicks(dlg.txtTeamName, QStringLiteral("Kent"));
    QTest::keyClick(dlg.txtTeamName, Qt::Key_Return);
    EXPECT_EQ(dlg.focusWidget(), dlg.txtShortName);
    QTest::keyClicks(dlg.txtShortName, QStringLiteral("ken"));
    EXPECT_TRUE(dlg.cmdOk->isEnabled());
    // OK is enabled by now, so an Enter passed on to it would close the dialog.
    QTest::keyClick(dlg.txtShortName, Qt::Key_Enter);
    EXPECT_NE(dlg.focusWidget(), dlg.txtShortName);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(TeamDialogTest, NewTeamIsCapitalisedAndStoredWithItsKind) {
    const int before = teamCount();
    whenDialogShows([](TfrmNewTeam& dlg) {
        EXPECT_TRUE(dlg.txtTeamName->text().isEmpty());
        EXPECT_EQ(dlg.cmbType->currentIndex(), 1);  // the default kind of a new team
        EXPECT_FALSE(dlg.cmdOk->isEnabled());
        // Outer spaces go and each word gets a capital, so this is stored as "North East"; kind 2
        // goes to County and the new team starts in division 0.
        fill(dlg, QStringLiteral("  north east "), QStringLiteral("NE"), 2);
        dlg.cmdOk->click();
    });
    // Id 0 asks for a new team, and the call puts the new row's id in its place. The 1 passed with
    // it is the kind the dialog starts with.
    int id = 0;
    EXPECT_TRUE(EditTeam(id, 1));
    EXPECT_GT(id, 0);
    EXPECT_EQ(teamCount(), before + 1);
    EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("North East"), QStringLiteral("NE"), 2, 0}));

    // A one-word name keeps its case as typed.
    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("eSSEX"), QStringLiteral("ESX"));
        dlg.cmdOk->click();
    });
    int essex = 0;
    EXPECT_TRUE(EditTeam(essex, 0));
    EXPECT_EQ(teamRow(essex), (QVariantList{QStringLiteral("eSSEX"), QStringLiteral("ESX"), 0, 0}));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(TeamDialogTest, EditShowsTheTeamAndStoresItsNewKind) {
    const int id = addNamedEverywhere(QStringLiteral("kent"), 0, 3);
    whenDialogShows([](TfrmNewTeam& dlg) {
        EXPECT_EQ(dlg.txtTeamName->text(), QStringLiteral("kent"));
        EXPECT_EQ(dlg.txtShortName->text(), QStringLiteral("KNT"));
        EXPECT_EQ(dlg.cmbType->currentIndex(), 0);  // the stored kind, not the default
        EXPECT_TRUE(dlg.cmdOk->isEnabled());
        fill(dlg, QStringLiteral("Kent"), QStringLiteral("KEN"), 1);
        dlg.cmdOk->click();
    });
    int teamId = id;
    // The default kind 2 is ignored for a stored team, whose own kind 0 is shown instead. Division
    // 3 survives the save.
    EXPECT_TRUE(EditTeam(teamId, 2));
    EXPECT_EQ(teamId, id);
    EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("Kent"), QStringLiteral("KEN"), 1, 3}));
    // "kent" capitalised is the new name: no stored copy is rewritten.
    EXPECT_EQ(storedCopies(), QStringList(5, QStringLiteral("kent")));
}

TEST_F(TeamDialogTest, RenameCarriesTheNewNameIntoStoredCopies) {
    const int id = addNamedEverywhere(QStringLiteral("kent"), 1, 2);
    // Begins with the old name apart from case, so it would change too if the rename matched part
    // of a text.
    addNamedEverywhere(QStringLiteral("Kentish Town"), 0, 0);
    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("kent county"), QStringLiteral("KC"));
        dlg.cmdOk->click();
    });
    int teamId = id;
    EXPECT_TRUE(EditTeam(teamId, 0));
    EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("Kent County"), QStringLiteral("KC"), 1, 2}));
    QStringList expected =
        QStringList(2, QStringLiteral("Kent County")) + QStringList(2, QStringLiteral("Kentish Town")) +
        QStringList(2, QStringLiteral("Kent County")) + QStringList(2, QStringLiteral("Kentish Town")) +
        QStringList{QStringLiteral("Kent County"), QStringLiteral("Kentish Town")};
    QStringList got = storedCopies();
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

TEST_F(TeamDialogTest, RefusedOrCancelledEditStoresNothingAndSaysSo) {
    const int id = addNamedEverywhere(QStringLiteral("kent"), 0, 0);
    const struct {
        const char* name;
        const char* shortName;
    } refused[] = {{"X", "AB"}, {" X ", "AB"}, {"No Team", ""}};
    // All three enable OK and are refused only on saving: "X" is too short, with or without spaces
    // round it, and "No Team" still needs a short name there. EditTeam then shows one prompt,
    // returns false and changes neither id nor row.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        whenDialogShows([&](TfrmNewTeam& dlg) {
            fill(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.shortName), 2);
            EXPECT_TRUE(dlg.cmdOk->isEnabled());
            dlg.cmdOk->click();
        });
        int teamId = id;
        EXPECT_FALSE(EditTeam(teamId, 0));
        EXPECT_EQ(prompts().texts(), QStringList{kTooShort});
        EXPECT_EQ(teamId, id);
        EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("kent"), QStringLiteral("KNT"), 0, 0}));
    }

    prompts().clear();
    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("Kent County"), QStringLiteral("KC"), 2);
        dlg.cmdCancel->click();
    });
    int teamId = id;
    EXPECT_FALSE(EditTeam(teamId, 0));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("kent"), QStringLiteral("KNT"), 0, 0}));
    EXPECT_EQ(storedCopies(), QStringList(5, QStringLiteral("kent")));
}

TEST_F(TeamDialogTest, FailedSaveTakesTheRenamesBack) {
    const int id = addNamedEverywhere(QStringLiteral("kent"), 0, 0);
    // The database refuses super-league teams here, after the renames ran.
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF County ON Teams WHEN NEW.County = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("Kent County"), QStringLiteral("KC"), 2);
        dlg.cmdOk->click();
    });
    int teamId = id;
    EXPECT_FALSE(EditTeam(teamId, 0));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("refused")));
    EXPECT_EQ(teamRow(id), (QVariantList{QStringLiteral("kent"), QStringLiteral("KNT"), 0, 0}));
    // The copies had already been renamed when the team row was refused, so finding the old names
    // shows that copies and row are undone together.
    EXPECT_EQ(storedCopies(), QStringList(5, QStringLiteral("kent")));
}

TEST_F(TeamDialogTest, ARefusedSaveThrowsForItsCommandAndShowsNothing) {
    const int before = teamCount();
    for (const char* name : {"X", " Q ", ""}) {
        TTeam team;
        prompts().clear();
        // Called without a dialog, the save throws the text and shows nothing; showing it is up to
        // the caller.
        try {
            SaveTeamFromDialog(team, 0, QString::fromUtf8(name), QStringLiteral("AB"), 0);
            ADD_FAILURE() << "'" << name << "' was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), kTooShort);
        }
        EXPECT_TRUE(prompts().records().isEmpty());
    }
    EXPECT_EQ(teamCount(), before);
}

TEST_F(TeamDialogTest, ListEditorStoresOneTeamPerSave) {
    const int before = teamCount();
    // The whole session runs inside ShowTeamEditor: each accepted Save stores one team while the
    // dialog stays open, and Done closes it.
    whenDialogShows([this, before](TfrmNewTeam& dlg) {
        EXPECT_EQ(dlg.cmdOk->text(), QStringLiteral("Done"));
        EXPECT_TRUE(dlg.cmdOk->isEnabled());
        EXPECT_FALSE(dlg.cmdCancel->isVisible());
        EXPECT_TRUE(dlg.cmdSave->isVisible());
        EXPECT_TRUE(dlg.cmdNew->isVisible());
        // Typing a short name alone never locks the dialog.
        QTest::keyClicks(dlg.txtShortName, QStringLiteral("a"));
        EXPECT_TRUE(dlg.cmdOk->isEnabled());

        fill(dlg, QStringLiteral("north east"), QStringLiteral("NE"), 1);
        dlg.cmdSave->click();
        EXPECT_EQ(dlg.stBar->currentMessage(), QStringLiteral("Last team added: North East"));
        EXPECT_TRUE(dlg.txtTeamName->text().isEmpty());
        EXPECT_TRUE(dlg.txtShortName->text().isEmpty());
        EXPECT_TRUE(prompts().records().isEmpty());

        fill(dlg, QStringLiteral("Q"), QStringLiteral("Q"));
        dlg.cmdSave->click();
        EXPECT_EQ(prompts().texts(), QStringList{kTooShort});
        EXPECT_EQ(dlg.txtTeamName->text(), QStringLiteral("Q"));
        EXPECT_EQ(teamCount(), before + 1);

        // A team that exists is edited: its kind changes, its division stays.
        fill(dlg, QStringLiteral("KENT"), QStringLiteral("KT"), 2);
        // "KENT" finds the stored Kent whatever the case, so the count stands still while name,
        // short name and kind are replaced.
        dlg.cmdSave->click();
        EXPECT_EQ(teamCount(), before + 1);
        dlg.cmdOk->click();
    });
    // Done gives true even though one save was refused; closing by reject gives false.
    EXPECT_TRUE(ShowTeamEditor());
    EXPECT_EQ(teamRow(kent), (QVariantList{QStringLiteral("KENT"), QStringLiteral("KT"), 2, 2}));
    const int ne = TTeam::FindIdByName(db, QStringLiteral("North East"));
    EXPECT_EQ(teamRow(ne), (QVariantList{QStringLiteral("North East"), QStringLiteral("NE"), 1, 0}));

    whenDialogShows([](TfrmNewTeam& dlg) { dlg.reject(); });
    EXPECT_FALSE(ShowTeamEditor());
}

TEST_F(TeamDialogTest, NewTeamNamesAreHandedBackUnsaved) {
    const int before = teamCount();
    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("New Club"), QStringLiteral("NC"), 2);
        dlg.cmdOk->click();
    });
    auto team = AskNewTeam();
    ASSERT_TRUE(team);
    EXPECT_EQ(team->FName, QStringLiteral("New Club"));
    EXPECT_EQ(team->FShortName, QStringLiteral("NC"));
    // Id 0 marks the team as not stored. The kind 2 chosen in the dialog is not handed back
    // either.
    EXPECT_EQ(team->FId, 0);
    EXPECT_EQ(team->FKind, 0);
    EXPECT_EQ(teamCount(), before);

    whenDialogShows([](TfrmNewTeam& dlg) {
        fill(dlg, QStringLiteral("Other"), QStringLiteral("OT"));
        dlg.cmdCancel->click();
    });
    // Cancel hands back a team as well, with empty names, so a caller has to look at the name to
    // tell the two apart.
    team = AskNewTeam();
    ASSERT_TRUE(team);
    EXPECT_TRUE(team->FName.isEmpty());
    EXPECT_TRUE(team->FShortName.isEmpty());
}
