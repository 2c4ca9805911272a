// The windows that open the register: the main window's command and the
// launchers the wizard and the download window call.

#include "app/MainWindowFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"

#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/ui/drtListsUi.h"
#include "match/KmMessages.h"
#include "records/drtRegKinds.h"
#include "records/ui/drtRegPlayers.h"
#include "settings/keys/ProgramSettings.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {
class FakeWizard : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmConfigMatch"); }
    QString windowCaption() const override { return KmWizardCaption(); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        messages << m.msg;
        m.handled = true;
    }
    QList<int> messages;
};

QList<TfrmRegPl*> registersIn(QMdiArea* area) {
    QList<TfrmRegPl*> r;
    for (QMdiSubWindow* s : area->subWindowList())
        if (auto* reg = qobject_cast<TfrmRegPl*>(s->widget())) r << reg;
    return r;
}
}  // namespace

TEST_F(MainWindowTest, AddPlayersOpensTheRegisterOrAsksTheOpenWizard) {
    auto w = start();
    QAction* add = w->MenuItem(QStringLiteral("mnuSubAdd"));
    ASSERT_TRUE(add->isEnabled());
    drive::Trigger(add);
    auto registers = registersIn(w->mdiArea());
    ASSERT_EQ(registers.size(), 1);
    EXPECT_EQ(registers[0]->CallerWnd(), 0);
    EXPECT_EQ(registers[0]->Kind(), rkSingles);
    EXPECT_EQ(registers[0]->windowCaption(), QStringLiteral("Add players and teams"));
    EXPECT_EQ(registers[0]->parentWindow(), w->handle());

    {
        FakeWizard wizard;
        drive::Trigger(add);
        EXPECT_EQ(wizard.messages, QList<int>{KM_ADDPLAYERS});
        EXPECT_EQ(registersIn(w->mdiArea()).size(), 1);
    }
    // An empty register is offered for a new match; one with players is not.
    EXPECT_TRUE(w->OpenRegisterWhenEmpty());
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Before you can start a match you must add 2 or more players to the database."));
    EXPECT_EQ(registersIn(w->mdiArea()).size(), 2);
    SeedPlayer(SharedDb(), "A", "B", {.Team = 1});
    EXPECT_FALSE(w->OpenRegisterWhenEmpty());
    EXPECT_EQ(registersIn(w->mdiArea()).size(), 2);
    w->CloseChildWindows();
}

TEST_F(MainWindowTest, LaunchersPassTheirCallerKindAndSize) {
    auto w = start();
    const int before = CurrentPlayerType;
    CurrentPlayerType = -3;
    QPointer<TfrmRegPl> county = ShowPlayerRegister(w->mdiArea(), w->handle(), 2, rkCounty);
    EXPECT_EQ(CurrentPlayerType, 0);
    CurrentPlayerType = before;
    ASSERT_TRUE(county);
    EXPECT_EQ(county->CallerWnd(), w->handle());
    EXPECT_EQ(county->Kind(), rkCounty);
    EXPECT_EQ(county->PlayerType(), 2);
    EXPECT_EQ(county->spCounty->value(), 9);
    QPointer<TfrmRegPl> singles = ShowPlayerRegister(w->mdiArea(), 0, -1, -1);
    EXPECT_EQ(singles->Kind(), rkSingles);
    EXPECT_EQ(singles->PlayerType(), 0);
    // Its own Close takes its frame in the main window with it.
    const int frames = w->mdiArea()->subWindowList().size();
    drive::Trigger(county->cmdCloseA);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(county.isNull());
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), frames - 1);

    // The wizard's way: a tool window above the others, with its team size.
    QPointer<TfrmRegPl> onTop = OpenRegisterWindow(nullptr, 77, 0, 9, rkSuperLeague);
    ASSERT_TRUE(onTop);
    EXPECT_TRUE(onTop->isWindow());
    EXPECT_TRUE(onTop->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(onTop->spPlayers->value(), 9);
    EXPECT_EQ(onTop->CallerWnd(), 77);
    onTop->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(onTop.isNull());
    w->CloseChildWindows();
}

// The register opens at the size of its Singles page; the Pairs, County and
// Team-of-4 pages show more rows (the slots of the entry), and the window
// grows to hold them, so no combo box or field is squeezed below the height
// its text needs.
TEST_F(MainWindowTest, RegisterPagesOfMoreSlotsGrowTheWindowInsteadOfSqueezingIt) {
    // The main window at its usual size, as a first start without the
    // maximised setting places it.
    ksm::setting::StartMaximized.write(false);
    auto w = start();
    QApplication::processEvents();
    drive::Trigger(w->MenuItem(QStringLiteral("mnuSubAdd")));
    QApplication::processEvents();
    const QList<TfrmRegPl*> registers = registersIn(w->mdiArea());
    ASSERT_EQ(registers.size(), 1);
    TfrmRegPl* reg = registers[0];
    auto* frame = qobject_cast<QMdiSubWindow*>(reg->parentWidget());
    ASSERT_TRUE(frame);
    for (const char* kind : {"Pairs", "County", "Team of 4", "Singles"}) {
        SCOPED_TRACE(kind);
        drive::Choose(reg->cmdType, QString::fromLatin1(kind));
        QApplication::processEvents();
        EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
        EXPECT_GE(frame->width(), frame->minimumSizeHint().width());
        EXPECT_TRUE(w->mdiArea()->viewport()->rect().contains(frame->geometry())) << "the window stays in sight";
        for (QWidget* c : reg->tbEditor->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(reg) || !(qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
                                          qobject_cast<QLabel*>(c)))
                continue;
            // The editors inside a combo box or a spin box are sized by their box.
            if (qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
                continue;
            EXPECT_GE(c->height(), c->minimumSizeHint().height())
                << c->metaObject()->className() << " " << c->objectName().toStdString();
        }
    }
    w->CloseChildWindows();
}

// Ctrl+P: a read that takes longer than a step (a national register's, one
// step here) has the register painted whole at its first step, before its
// list has a line; a read within one step (a club's) is not held up by a
// paint before it: the register is first painted with its list whole.
TEST_F(MainWindowTest, TheRegisterIsPaintedAtItsReadsFirstStepOrWithItsListWhole) {
    auto w = start();
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        const int team = SeedTeam(db, {.Name = QStringLiteral("Club"), .Shortname = QStringLiteral("CLB"), .County = 0});
        for (int i = 0; i < 3; ++i)
            SeedPlayer(db, QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i),
                       {.Team = team, .PlayerType = 0, .Entry = i + 1});
    });
    struct Case {
        const char* read;
        int stepMs;
        int listedAtFirstPaint;
    };
    for (const Case& c : {Case{"longer than a step", 0, 0}, Case{"within a step", 60000, 3}}) {
        SCOPED_TRACE(c.read);
        TKsmProgressSteps::SetStepMs(c.stepMs);
        const auto restore = qScopeGuard([] { TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs); });
        struct FirstPaint : QObject {
            int listed = -1;
            bool eventFilter(QObject* o, QEvent* e) override {
                // A list paints on its viewport.
                auto* list = o->parent() ? qobject_cast<QAbstractScrollArea*>(o->parent()) : nullptr;
                if (listed != -1 || e->type() != QEvent::Paint || !list ||
                    list->objectName() != QStringLiteral("lstPlayers") || o != list->viewport())
                    return false;
                QWidget* p = list;
                while (p && !qobject_cast<TfrmRegPl*>(p)) p = p->parentWidget();
                if (auto* reg = qobject_cast<TfrmRegPl*>(p)) listed = reg->lstPlayers->count();
                return false;
            }
        } first;
        qApp->installEventFilter(&first);
        drive::Trigger(w->MenuItem(QStringLiteral("mnuSubAdd")));
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&first);
        const QList<TfrmRegPl*> registers = registersIn(w->mdiArea());
        ASSERT_EQ(registers.size(), 1);
        EXPECT_EQ(first.listed, c.listedAtFirstPaint);
        EXPECT_EQ(registers[0]->lstPlayers->count(), 3);
        w->CloseChildWindows();
        QCoreApplication::processEvents();
    }
}

// Ctrl+P on a large register: the window is shown with its bar before its
// players are read, the bar moves while they are and while their lines are
// made, and the list comes whole, in the order of the list's statement.
TEST_F(MainWindowTest, TheRegisterIsShownAndItsBarMovesWhileItsPlayersAreRead) {
    auto w = start();
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        const int team = SeedTeam(db, {.Name = QStringLiteral("Club"), .Shortname = QStringLiteral("CLB"), .County = 0});
        for (int i = 0; i < 1500; ++i)
            SeedPlayer(db, QStringLiteral("First%1").arg(i % 37), QStringLiteral("Last%1").arg((i * 7919) % 401),
                       {.Team = team, .PlayerType = 0, .Entry = i + 1});
    });
    TKsmProgressSteps::SetStepMs(0);
    const auto restore = qScopeGuard([] { TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs); });
    struct Seen {
        int value, maximum, listed;
        bool shown;
    };
    std::vector<Seen> seen;
    // The register's bar is made with the window: watched from its first paint on.
    struct BarWatch : QObject {
        std::function<void(QProgressBar*)> painted;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("prgStatus"))
                if (auto* bar = qobject_cast<QProgressBar*>(o)) painted(bar);
            return false;
        }
    } watch;
    watch.painted = [&](QProgressBar* bar) {
        QWidget* p = bar;
        while (p && !qobject_cast<TfrmRegPl*>(p)) p = p->parentWidget();
        auto* reg = qobject_cast<TfrmRegPl*>(p);
        // A bar put back at rest after the read shows no position.
        if (!reg || bar->value() < bar->minimum()) return;
        seen.push_back({bar->value(), bar->maximum(), reg->lstPlayers->count(), reg->isVisible()});
    };
    QAction* add = w->MenuItem(QStringLiteral("mnuSubAdd"));
    EXPECT_EQ(add->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    qApp->installEventFilter(&watch);
    drive::Trigger(add);
    qApp->removeEventFilter(&watch);
    const QList<TfrmRegPl*> registers = registersIn(w->mdiArea());
    ASSERT_EQ(registers.size(), 1);
    TfrmRegPl* reg = registers[0];
    // The players of its list, as the list's one statement gives them.
    KsmSmallPlayerItems expected;
    FillPlayersFiltered(expected, reg->FSearchField, PlayerListPosition(rkSingles, reg->PlayerType()), QString(),
                        PlayerTeamFilter(rkSingles, reg->cmbTType->currentIndex(), reg->cmbDiv->currentIndex()));
    ASSERT_GE(expected.size(), 1500);
    ASSERT_FALSE(seen.empty()) << "the bar is painted while the register opens";
    std::set<int> moving;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].shown);
        if (i > 0) {
            EXPECT_GE(seen[i].value, seen[i - 1].value) << "the bar never goes back";
        }
        if (seen[i].value > 0 && seen[i].value < seen[i].maximum) moving.insert(seen[i].value);
    }
    EXPECT_GT(moving.size(), 5u);
    // It moves before the list has a line, and while the lines are made.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.listed == 0 && s.value > 0; }));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [&](const Seen& s) { return s.listed > 0 && s.listed < int(expected.size()); }));
    // The whole list, and the bar gone.
    ASSERT_EQ(reg->lstPlayers->count(), expected.size());
    for (int i = 0; i < reg->lstPlayers->count(); ++i) {
        ASSERT_EQ(reg->lstPlayers->item(i)->text(), expected[i].text) << i;
        ASSERT_EQ(reg->lstPlayers->item(i)->data(Qt::UserRole).value<TKsmPlayerSmall>(), expected[i].object) << i;
    }
    EXPECT_FALSE(reg->prgStatus->isVisible());
    EXPECT_EQ(StatusPanel(reg->stBar, 0)->text(), CountText(int(expected.size()), QStringLiteral("player"),
                                                           QStringLiteral("players")));
    w->CloseChildWindows();
}
