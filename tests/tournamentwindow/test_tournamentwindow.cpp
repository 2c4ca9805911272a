// The tournament window on a fresh competition database, driven through its
// controls: first start and stored settings, creating a tournament through
// the set-up dialog (stored rows checked), opening it from the list,
// editing, renaming, re-dating and deleting it, loading stored rows, the
// wheel over the sheet and the leg-end notice.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrawRules.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "DrawPlayFixture.h"
#include "TournamentRows.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Util.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmSettings.h"
#include "support/KsmDialogScript.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/knockout/ui/drtConfigDraw.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/ui/drtDraw_List.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Drives TfrmDraw windows through their own buttons, lists and dialogs on a competition database,
// then compares stored rows, widget state and the boxes recorded by prompts(). The fixture holds
// the window list and the helpers that store tournaments, players and draw rows directly or go
// through the set-up dialog. Answers are queued before the click or key press that needs them,
// because the boxes open and close inside that call and the checks follow at once. Failing writes
// come from SQL triggers planted on one table, after which the tests compare the rows and the
// sheet with their earlier state.
const QString kNoTournament = QStringLiteral("<no tournament in database>");

class TournamentWindowTest : public KsmCompetitionDbTest {
protected:
    // QPointer turns null when a window is destroyed during a test, so TearDown then deletes a
    // null pointer, which does nothing. This lets a test close or delete its own window, or leave
    // it to a QMdiArea that dies with the test body.
    QList<QPointer<TfrmDraw>> windows;

    // The windows are deleted before the base class cleans up, so none of them is still alive
    // while the fixture's state is taken down.
    void TearDown() override {
        for (const QPointer<TfrmDraw>& w : windows) delete w.data();
        windows.clear();
        KsmCompetitionDbTest::TearDown();
    }
    // The tournament list is filled when the window is made. Settings and rows the window should
    // show must be stored before this call; tournaments stored later appear only after
    // FillTournamentList, as the wheel test shows.
    TfrmDraw* newWindow() {
        auto* w = new TfrmDraw;
        windows << w;
        w->show();
        return w;
    }
    static void pick(QComboBox* c, int index) { drive::Choose(c, index); }
    // A click on the sheet's title or description where it is drawn.
    static void clickCaption(TDrawSheet* sheet, const TDrawCaption& caption) {
        // CaptionRect is in the coordinates of the whole sheet, while the click needs viewport
        // coordinates, so the scroll offset comes off. A caption centred at (300, 20) on a sheet
        // scrolled by (100, 0) is clicked at (200, 20).
        const QPoint at = sheet->CaptionRect(caption).center() - sheet->ScrollOffset();
        // An ASSERT in a helper returns from the helper alone: the click is not sent, the test is
        // marked as failed, and the calling test still runs on to its next line.
        ASSERT_TRUE(sheet->viewport()->rect().contains(at)) << "the caption is out of sight";
        drive::ClickAt(sheet->viewport(), at);
    }
    // The set-up dialog answers with `fill` applied, then OK.
    void answerDialog(std::function<void(TfrmNewTournament&)> fill) {
        // The filler is captured by value because it runs later, inside the click that opens the
        // dialog. Locals that the filler itself captures by reference must therefore live until
        // that click. A filling that leaves OK disabled ends as Rejected, just as a person could
        // not press the button.
        AnswerEveryDialog<TfrmNewTournament>(prompts(), [fill](TfrmNewTournament& dlg) {
            fill(dlg);
            return dlg.cmdOk->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // cmdNew answered Yes, the dialog filled by `fill`.
    void createThroughDialog(TfrmDraw& w, std::function<void(TfrmNewTournament&)> fill) {
        // Both answers have to be in place before the click: cmdNew asks its question and runs the
        // dialog before click() returns, so callers can check the database on the next line.
        answerDialog(std::move(fill));
        prompts().answerButton(0);  // "Yes"
        w.cmdNew->click();
    }
    // A stored tournament of `drawType` with five-leg rounds (no window).
    int storeTournament(const QString& name, int drawType, int matchType = 0, int startfrom = 501) {
        // Writes through the store without telling any window, so an open window's list does not
        // change by itself. The returned ID is the TournamentId that addDrawRow and the queries
        // use.
        TKsmTournaments t(db);
        t.FName = name;
        t.FDescription = QStringLiteral("Stored");
        t.FDrawType = drawType;
        t.FMatchType = matchType;
        // One group for each 32 places, and at least one: a draw of 8 gives 8 / 32 = 0, raised to
        // 1, while 64 places give 2 and 128 give 4.
        t.FGroups = std::max(1, DrawSize(drawType) / 32);
        t.FSessions = 1;
        TRoundBestOf b;
        b.Legs.fill(5);
        TTournamentDbStore store(db);
        return store.CreateTournament(t, BuildRoundFormats(0, drawType, startfrom, b), {}, {});
    }
    int addPlayer(const QString& first, const QString& last) { return AddTestPlayer(db, first, last); }
    // Match numbers count from 0 here, as in GetMatchLabel, whereas the FormatFrom and FormatTo
    // columns count from 1. With the defaults the row is a placed player without match ID or legs.
    void addDrawRow(int tid, int matchNum, bool upper, int playerId, const QString& board = QStringLiteral("0"),
                    int matchId = 0, int legs = 0) {
        AddTestDrawRow(db, tid, matchNum, upper, playerId, board, matchId, legs);
    }
    void openFromList(TfrmDraw& w, const QString& name) { OpenListedTournament(w, name); }
    // Makes the line current without opening the tournament, which is what the Delete key and the
    // date command work on. Exactly one line must match, so names have to be unique within a test.
    void selectLine(TfrmDraw& w, const QString& name) {
        const QList<QListWidgetItem*> found = w.lstTournaments->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.lstTournaments->setCurrentItem(found.first());
    }
};

// ---- the window and its settings ---------------------------------------------------------

TEST_F(TournamentWindowTest, FirstStartWithEmptySettings) {
    TfrmDraw* w = newWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tournament mode"));
    EXPECT_EQ(w->windowClassName(), QStringLiteral("TfrmDraw"));
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(w->size(), QSize(876, 600));
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->minimumSize(), QSize(680, 400));
    EXPECT_EQ(w->cmbSingles->currentIndex(), 0);
    EXPECT_EQ(w->cmbPairs->currentIndex(), 0);
    // The settings are read while the window is still open, so these checks prove that a first
    // start writes its defaults at once and not just on closing.
    ksm::SettingsFile s;
    // Several expected values are 0, so the reads below fall back to -1: a missing key can then
    // not pass for a stored 0.
    const std::pair<const char*, int> want[] = {{"Dx", 0},  {"Dy", 0}, {"Dw", 876}, {"Dh", 600},
                                                {"Ws", 0}, {"SinglesDisplay", 0}, {"PairsDisplay", 0}};
    for (const auto& [name, value] : want) {
        EXPECT_TRUE(s.containsRoot(QString::fromLatin1(name))) << name;
        EXPECT_EQ(s.readRootInteger(QString::fromLatin1(name), -1), value) << name;
    }
    // Pages, the start state of the commands, the list without tournaments.
    QStringList tabs;
    for (int i = 0; i < w->pg1->count(); ++i) tabs << w->pg1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Tournaments"), QStringLiteral("Draw"),
                                 QStringLiteral("Tournament stats"), QStringLiteral("Round Robin"),
                                 QStringLiteral("WDF Draw"), QStringLiteral("Pentathlon"),
                                 QStringLiteral("WDF Tables")}));
    EXPECT_EQ(w->pg1->currentIndex(), 0);
    EXPECT_FALSE(w->drawPage->FinalsShown());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_TRUE(w->cmdClose->isEnabled());
    for (QToolButton* b : {w->cmdEdit, w->cmdAdd, w->cmdRandom, w->cmdClear, w->cmdRefresh, w->cmdTime,
                           w->cmdWdf, w->cmdList, w->cmdExportDraw, w->cmdSortPrint, w->cmdListe})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Needing no open tournament: printing (the dialog alone on a page with
    // nothing to print), the preview, an import and the search (which says
    // no draw is loaded).
    for (QToolButton* b : {w->cmdPrint, w->cmdPrintPrview, w->cmdImport, w->cmdSearch})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The publish menu uploads any file without one; its draw items wait.
    EXPECT_TRUE(w->cmdPub->isEnabled());
    EXPECT_FALSE(w->mnuSaveHtml->isEnabled());
    EXPECT_FALSE(w->mnuUp->isEnabled());
    EXPECT_FALSE(w->cmbGroup->isEnabled());
    // An empty database still gives one line, the placeholder, so a count of 1 alone does not mean
    // that a tournament exists. The text has to be checked too.
    ASSERT_EQ(w->lstTournaments->count(), 1);
    EXPECT_EQ(w->lstTournaments->item(0)->text(), kNoTournament);
    EXPECT_EQ(w->spBoxWidth->AsInteger(), 200);
    EXPECT_EQ(w->drawPage->drSheet->LabelWidth(), 200);
}

// ---- the tool bar and the list as a person sees them ----------------------------------------

namespace {

// Relative luminance and contrast ratio of two colours (1 to 21).
double Luminance(const QColor& c) {
    // Turns an 8-bit sRGB channel into linear light, with a straight piece near black and a power
    // curve above it: 0 gives 0, 255 gives 1 and 128 gives about 0.216, well below half.
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so black has luminance 0 and white has 1.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the two colours does not matter, since the lighter one always goes on top. Black
// and white give 1.05 / 0.05 = 21, and two equal colours give 1.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every command of the tool bar, left to right, with the "Go to" caption.
QList<QWidget*> ToolBarCommands(TfrmDraw& w) {
    QList<QWidget*> out{w.cmdClose,   w.cmdPrint,  w.cmdPrintPrview, w.cmdNew,    w.cmdAdd,    w.cmdRandom,
                        w.cmdRefresh, w.cmdExportDraw, w.cmdImport,  w.cmdClear,  w.cmdEdit,   w.cmdSortPrint,
                        w.cmdList,    w.cmdTime,   w.cmdListe,       w.cmdPub,    w.cmdSearch, w.cmdWdf};
    // The caption is found by its exact text, trailing space included. If the text changes, the
    // list comes out one short and the size check of the caller fails.
    for (QLabel* l : w.tBar->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Go to ")) out << l;
    out << w.cmbGroup << w.pgBarLoad;
    return out;
}

} // namespace

TEST_F(TournamentWindowTest, EveryToolBarCommandIsInSightAtAnyWidth) {
    TfrmDraw* w = newWindow();
    const QList<QWidget*> commands = ToolBarCommands(*w);
    // 18 buttons, the "Go to" caption, the group box and the load bar make 21. The check guards
    // the loops below against silently leaving out the caption.
    ASSERT_EQ(commands.size(), 21);
    // The design width, the narrowest width the window allows and a wide one. The narrowest is the
    // case in which commands are most likely to be pushed out of sight.
    for (const int width : {int(TfrmDraw::DesignWidth), w->minimumWidth(), 1500}) {
        SCOPED_TRACE(width);
        w->resize(width, TfrmDraw::DesignHeight);
        // Lets the tool bar lay itself out for the new width; without it the rectangles read below
        // could still be those of the previous size.
        QApplication::processEvents();
        QWidget* client = w->widget();
        // The pages and the commands have different parents, so both are mapped to the client
        // widget before their rectangles are compared.
        const QRect pages(w->pg1->mapTo(client, QPoint(0, 0)), w->pg1->size());
        for (QWidget* c : commands) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(c->isVisible());
            const QRect r(c->mapTo(client, QPoint(0, 0)), c->size());
            EXPECT_TRUE(client->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_FALSE(r.intersects(pages));  // the pages start below the commands
        }
        // No command waits behind an overflow button.
        for (QToolButton* more : w->tBar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(more->isVisible());
    }
}

TEST_F(TournamentWindowTest, DisabledCommandsStayReadable) {
    TfrmDraw* w = newWindow();
    QApplication::processEvents();
    const QColor back = w->widget()->palette().color(QPalette::Window);
    for (QToolButton* b : {w->cmdAdd, w->cmdEdit, w->cmdWdf}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Nothing is open in this window, so these commands must be disabled. If one were enabled,
        // the contrast of the wrong look would be measured.
        ASSERT_FALSE(b->isEnabled());
        // Grabbing renders the button as it is drawn now, disabled look included, so the test
        // measures real pixels and not the palette's intended colours.
        const QImage img = b->grab().toImage();
        // The caption's darkest pixel against the window's colour.
        QColor darkest = Qt::white;
        // The scan starts from white, the highest luminance, so any darker pixel replaces it. Text
        // edges are blended with the background, and the darkest pixel is therefore the nearest to
        // the caption's real colour.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Luminance(img.pixelColor(x, y)) < Luminance(darkest)) darkest = img.pixelColor(x, y);
        // On a white background a ratio of 3 lets the darkest pixel have a luminance of at most
        // 0.3, as 1.05 / 0.35 = 3.
        EXPECT_GE(Contrast(darkest, back), 3.0) << darkest.name().toStdString() << " on " << back.name().toStdString();
    }
}

TEST_F(TournamentWindowTest, TheLoadBarStaysStillUntilADrawLoads) {
    // One tournament with a placed player and one without any row, so the bar is checked after a
    // load with something to read and after an empty one.
    const int tid = storeTournament(QStringLiteral("Cup"), dr32);
    addDrawRow(tid, 0, true, addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer")));
    storeTournament(QStringLiteral("Empty"), dr16);
    TfrmDraw* w = newWindow();
    // A range of 0 to 0 is the busy animation of a progress bar.
    const auto still = [w] {
        // The first half rules out the busy animation, the second a bar left part-way after
        // loading.
        return w->pgBarLoad->minimum() < w->pgBarLoad->maximum() && w->pgBarLoad->value() == w->pgBarLoad->minimum();
    };
    EXPECT_TRUE(still());
    for (const QString& name : {QStringLiteral("Cup"), QStringLiteral("Empty")}) {
        SCOPED_TRACE(name.toStdString());
        // Opening a tournament switches to the draw page, so the second pass has to come back to
        // the list before its line can be clicked.
        w->pg1->setCurrentWidget(w->tbTour);
        const QList<QListWidgetItem*> found = w->lstTournaments->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = w->lstTournaments->visualItemRect(found.first()).center();
        // Mouse events of an item view arrive at its viewport, not at the view, and visualItemRect
        // is given in viewport coordinates as well.
        QTest::mouseClick(w->lstTournaments->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->lstTournaments->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(w->pg1->currentWidget(), w->tbDraw);
        EXPECT_TRUE(still());
    }
}

TEST_F(TournamentWindowTest, GoToIsOfferedForDrawsWithGroups) {
    struct Case {
        const char* name;
        int drawType, groups;
    };
    for (const Case c : {Case{"Small", dr32, 0}, Case{"Big", dr128, 4}}) storeTournament(QString::fromLatin1(c.name), c.drawType);
    TfrmDraw* w = newWindow();
    // The large draw is opened first on purpose: the small one must then empty the box of the four
    // groups and disable it. In the other order leftover entries would go unnoticed.
    for (const Case c : {Case{"Big", dr128, 4}, Case{"Small", dr32, 0}}) {
        SCOPED_TRACE(c.name);
        openFromList(*w, QString::fromLatin1(c.name));
        // The stored row of the small draw has one group (32 / 32 = 1), yet the box stays empty: a
        // single group leaves nowhere to go.
        EXPECT_EQ(w->cmbGroup->count(), c.groups);
        EXPECT_EQ(w->cmbGroup->isEnabled(), c.groups > 0);
    }
}

TEST(TournamentListLine, TheNameStartsAfterTheDate) {
    // A default-constructed QLocale copies the current default, which is put back once the
    // pictures have been measured.
    const QLocale before;
    // Fixes the form of the date text, so the width measured below does not depend on the
    // machine's regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TTournamentListDelegate delegate;
    // The invalid database handle is enough because the object only carries values here; no row is
    // loaded or stored through it.
    TKsmTournaments t{QSqlDatabase()};
    t.FId = 1;
    t.FName = QStringLiteral("Wimbledon");
    t.FDescription = QStringLiteral("Open");
    QStandardItemModel model;
    auto* item = new QStandardItem(t.FName);
    // The item holds a bare pointer, so t must outlive the painting. It also means that a date set
    // on t later is seen by the next paint call without touching the model.
    item->setData(QVariant::fromValue(static_cast<void*>(&t)), Qt::UserRole);
    model.appendRow(item);
    // The line's dark pixels, with the font a user may have chosen.
    const auto paint = [&](const QDateTime& date) {
        t.FTheDate = date;
        // Both pictures have the same size, font and item, so the only difference between them is
        // the date.
        QImage img(700, TTournamentListDelegate::LineHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = img.rect();
        option.font = QApplication::font();
        option.font.setPixelSize(14);
        option.palette = QApplication::palette();
        QPainter painter(&img);
        delegate.paint(&painter, option, model.index(0, 0));
        return img;
    };
    const QImage withDate = paint(QDateTime(QDate(2000, 12, 28), QTime(0, 0)));
    const QImage withoutDate = paint(QDateTime());
    // The picture at the left may have dark pixels too, and those would count as part of the name,
    // so the search starts to the right of it.
    const int textFrom = delegate.Image(0).width() + 1;  // right of the picture
    // Start values lie outside the picture. If no date pixel is found, dateRight stays at -1 and
    // the assertion below stops the test.
    int dateRight = -1, nameLeft = withDate.width();
    for (int x = textFrom; x < withDate.width(); ++x)
        for (int y = 0; y < withDate.height(); ++y) {
            // A pixel that is dark with the date and light without it belongs to the date; one
            // that is dark without the date belongs to the text that follows. Greys of 160 and
            // above, such as faint blended edges, count as background.
            const bool inDate = qGray(withDate.pixel(x, y)) < 160 && qGray(withoutDate.pixel(x, y)) >= 160;
            const bool inName = qGray(withoutDate.pixel(x, y)) < 160;
            if (inDate) dateRight = std::max(dateRight, x);
            if (inName) nameLeft = std::min(nameLeft, x);
        }
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the US
    // locale would stay set for the tests that follow.
    QLocale::setDefault(before);
    ASSERT_GT(dateRight, textFrom);
    EXPECT_GT(nameLeft, dateRight) << "the name starts at " << nameLeft << ", inside the date ending at " << dateRight;
}

TEST_F(TournamentWindowTest, StoredSettingsAreReadAndWrittenBack) {
    {
        // The block closes this settings object before the window is made and reads the same keys.
        ksm::SettingsFile s;
        s.writeRootInteger(QStringLiteral("Dx"), -20);
        s.writeRootInteger(QStringLiteral("Dy"), 15);
        s.writeRootInteger(QStringLiteral("Dw"), 900);
        s.writeRootInteger(QStringLiteral("SinglesDisplay"), 3);
        s.writeInteger(QStringLiteral("Settings"), QStringLiteral("Printfontsize"), 5);
        s.writeInteger(QStringLiteral("Settings"), QStringLiteral("Bwidth"), 150);
        s.writeBool(QStringLiteral("Settings"), QStringLiteral("Ownfont"), true);
    }
    TfrmDraw* w = newWindow();
    // The stored left edge of -20 is raised to 0, while the top of 15 is kept, so the window
    // cannot open beyond the left side.
    EXPECT_EQ(w->pos(), QPoint(0, 15));
    EXPECT_EQ(w->width(), 900);
    EXPECT_EQ(w->cmbSingles->currentIndex(), 3);
    // The stored print size of 5 is not taken over as it stands: the box shows 10.
    EXPECT_EQ(w->spFont->AsInteger(), 10);
    EXPECT_TRUE(w->spFont->isEnabled());
    // The stored width of 150 reaches the main sheet and the finals sheet alike; both have to be
    // kept in step.
    EXPECT_EQ(w->drawPage->drSheet->LabelWidth(), 150);
    EXPECT_EQ(w->drawPage->drFinals->LabelWidth(), 150);

    w->prPageH->setValue(200);
    // The slider's value is stored as soon as it moves. The window is still open here, so this
    // does not rely on closing.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("Bgpicposition"), 0), 200);
    EXPECT_EQ(w->labPosH->text(), QStringLiteral("200"));
    w->spBoxWidth->StepUp();
    // The setting keeps the odd value 151 as typed, while the sheet works with an even width, so
    // the two numbers differ after an odd step.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("Bwidth"), 0), 151);
    EXPECT_EQ(w->drawPage->drSheet->LabelWidth() % 2, 0); // the sheet keeps even widths

    w->move(40, 30);
    pick(w->cmbPairs, 2);
    // Position and display choices are read back after closing, through a new settings object, so
    // the checks see what the closed window left behind.
    w->close();
    QApplication::processEvents();
    ksm::SettingsFile s;
    EXPECT_EQ(s.readRootInteger(QStringLiteral("Dx"), -1), 40);
    EXPECT_EQ(s.readRootInteger(QStringLiteral("Dy"), -1), 30);
    EXPECT_EQ(s.readRootInteger(QStringLiteral("PairsDisplay"), -1), 2);
    // The display choice is kept in two places, at the root and in the Settings section, and both
    // must get the new value.
    EXPECT_EQ(s.readInteger(QStringLiteral("Settings"), QStringLiteral("PairsDisplay"), -1), 2);
}

// Closed while maximized in the main window's area, the window keeps its
// normal place and size: opened again it is maximized, and restored it comes
// back at that size. A size of nothing stored by an earlier version opens at
// the design size.
TEST_F(TournamentWindowTest, ClosedMaximizedKeepsItsNormalSize) {
    // The area is the parent of the windows made here and destroys those still alive at the end of
    // the test, so they are not added to the fixture's list.
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    // Compares captions with the ampersand removed, since a menu text may carry one to mark its
    // shortcut letter.
    const auto systemCommand = [](TfrmDraw* w, const QString& caption) {
        for (QAction* a : w->systemMenu()->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) return a;
        ADD_FAILURE() << "no " << caption.toStdString() << " in the window menu";
        // The cast gives both return statements the same type. A plain nullptr would make the
        // lambda's return type ambiguous and would not compile.
        return static_cast<QAction*>(nullptr);
    };
    auto* w = new TfrmDraw(&area);
    w->show();
    QApplication::processEvents();
    // This is the normal geometry that has to survive. It is set before maximizing and differs
    // from both the design size and the size of the area, so none of them can be mistaken for
    // another.
    w->setGeometry(30, 20, 1000, 700);
    drive::Trigger(systemCommand(w, QStringLiteral("Maximize")));
    QApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    w->close();
    QApplication::processEvents();
    {
        ksm::SettingsFile s;
        // The saved width and height are those of the normal state, not those of the maximized
        // window that was actually closed. Ws carries the maximized state separately, as 2, where
        // a first start writes 0.
        EXPECT_EQ(s.readRootInteger(QStringLiteral("Dw"), -1), 1000);
        EXPECT_EQ(s.readRootInteger(QStringLiteral("Dh"), -1), 700);
        EXPECT_EQ(s.readRootInteger(QStringLiteral("Ws"), -1), 2);
    }
    auto* again = new TfrmDraw(&area);
    again->show();
    QApplication::processEvents();
    EXPECT_TRUE(again->isMaximized());
    drive::Trigger(systemCommand(again, QStringLiteral("Restore")));
    QApplication::processEvents();
    EXPECT_FALSE(again->isMaximized());
    // Had the maximized size been stored, restoring would bring back a window that fills the area
    // instead of one of 1000 by 700.
    EXPECT_EQ(again->size(), QSize(1000, 700));
    again->close();
    QApplication::processEvents();

    {
        // Ws is set to 0 together with the sizes so that the window opens in its normal state and
        // its size can be compared with the design size.
        ksm::SettingsFile s;
        s.writeRootInteger(QStringLiteral("Dw"), 0);
        s.writeRootInteger(QStringLiteral("Dh"), 0);
        s.writeRootInteger(QStringLiteral("Ws"), 0);
    }
    auto* old = new TfrmDraw(&area);
    old->show();
    QApplication::processEvents();
    EXPECT_EQ(old->size(), QSize(876, 600));
    old->close();
    QApplication::processEvents();
}

TEST_F(TournamentWindowTest, BackgroundPictureIsStoredShownAndDeleted) {
    // The picture table is created before the first window, because a window shows the stored
    // picture's name when it opens.
    TKsmUtil::CreateGfxTable(db);
    TfrmDraw* w = newWindow();
    EXPECT_TRUE(w->txtBgPic->text().isEmpty());
    // A file that does not exist stores nothing.
    prompts().answerFile(tempPath(QStringLiteral("missing.png")));
    w->cmdOpenPic->click();
    EXPECT_EQ(prompts().records().last().file.caption, QStringLiteral("Open background picture"));
    EXPECT_TRUE(w->txtBgPic->text().isEmpty());

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The name contains a space, and the checks below expect the bare file name in the box and in
    // the database, without the folder.
    const QString file = tempPath(QStringLiteral("sheet back.png"));
    ASSERT_TRUE(picture.save(file));
    prompts().answerFile(file);
    w->cmdOpenPic->click();
    EXPECT_EQ(w->txtBgPic->text(), QStringLiteral("sheet back.png"));
    EXPECT_EQ(TKsmUtil::GetPictureName(TKsmUtil::kBackgroundPicture, db), QStringLiteral("sheet back.png"));
    TfrmDraw* again = newWindow();  // a new window shows the stored name
    EXPECT_EQ(again->txtBgPic->text(), QStringLiteral("sheet back.png"));

    w->cmdDelbg->click();
    EXPECT_TRUE(w->txtBgPic->text().isEmpty());
    EXPECT_TRUE(TKsmUtil::GetPictureName(TKsmUtil::kBackgroundPicture, db).isEmpty());
    w->chkBgPrint->click();
    // The stored value is compared with the box and not with a fixed value, so the check holds
    // whichever state the box had before the click.
    EXPECT_EQ(RegBool(true, QStringLiteral("Settings"), QStringLiteral("Bgpicdrawsheet"), true), w->chkBgPrint->isChecked());
}

TEST_F(TournamentWindowTest, MainWindowCommandOpensWindowsInItsArea) {
    QMdiArea area;
    // Goes through the function the main window's command uses, and not through newWindow, so the
    // windows become subwindows of the area.
    TfrmDraw* a = ShowTournamentWindow(&area);
    TfrmDraw* b = ShowTournamentWindow(&area);
    // Listed although the area owns them: the area is destroyed at the end of the test body, which
    // turns these pointers null before TearDown looks at them.
    windows << a << b;
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")).size(), 2);
    a->cmdClose->click();
    QApplication::processEvents();
    // The closed window is removed by a deferred delete, which processEvents does not deliver when
    // called outside an event loop. Without this line the window would still be in the area and in
    // the registry when they are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")).size(), 1);
}

TEST_F(TournamentWindowTest, WheelOverTheMainSheetScrollsItSidewaysWithShift) {
    TfrmDraw* w = newWindow();
    const int tid = storeTournament(QStringLiteral("Big"), dr512);
    (void)tid;
    // The tournament was stored after the window was made, so the list has to be refilled before
    // the line can be found.
    w->FillTournamentList();
    openFromList(*w, QStringLiteral("Big"));
    // A draw of 512 in a small window gives both scroll bars a range. The two assertions below
    // make sure of it, since a bar without range cannot move and the wheel checks would fail for
    // the wrong reason.
    w->resize(700, 450);
    QApplication::processEvents();
    QScrollBar* h = w->drawPage->drSheet->horizontalScrollBar();
    QScrollBar* v = w->drawPage->drSheet->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    const QPointF at(20, 20);
    // An angle of -120 is one notch of an ordinary wheel turned towards the user. The pixel delta
    // is left empty, as with a plain mouse wheel.
    QWheelEvent towards(at, w->drawPage->drSheet->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->drawPage->drSheet->viewport(), &towards);
    EXPECT_GT(h->value(), 0);
    // With Shift the turn must go to the horizontal bar alone; the vertical one has to stay where
    // it was.
    EXPECT_EQ(v->value(), 0);
    QWheelEvent down(at, w->drawPage->drSheet->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->drawPage->drSheet->viewport(), &down);
    EXPECT_GT(v->value(), 0);
    QWheelEvent up(at, w->drawPage->drSheet->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->drawPage->drSheet->viewport(), &up);
    // One notch up takes back one notch down, so the sheet is at its top again. The last check of
    // this test relies on that 0.
    EXPECT_EQ(v->value(), 0);

    // Over the tournament list the wheel keeps its ordinary effect.
    for (int i = 0; i < 60; ++i) storeTournament(QStringLiteral("T%1").arg(i), dr8);
    // Sixty more rows were stored behind the window's back; after this refill the list is long
    // enough to need a scroll bar.
    w->FillTournamentList();
    w->pg1->setCurrentWidget(w->tbTour);
    QApplication::processEvents();
    QScrollBar* list = w->lstTournaments->verticalScrollBar();
    ASSERT_GT(list->maximum(), 0);
    QWheelEvent overList(at, w->lstTournaments->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->lstTournaments->viewport(), &overList);
    EXPECT_GT(list->value(), 0);
    // The turn over the list must not reach the sheet on the other page as well.
    EXPECT_EQ(v->value(), 0);
}

TEST_F(TournamentWindowTest, EveryWindowHearsTheLegEndNotice) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    const int p1 = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int p2 = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    // The leg-end writer has stored the legs by entrant before it notifies.
    addDrawRow(tid, 0, true, p1, QStringLiteral("1"), 55, 2);
    // Both rows carry match ID 55, the number that the notice sends to say which match it means.
    addDrawRow(tid, 0, false, p2, QStringLiteral("1"), 55, 1);
    TfrmDraw* a = newWindow();
    TfrmDraw* b = newWindow();
    openFromList(*a, QStringLiteral("Cup"));
    openFromList(*b, QStringLiteral("Cup"));
    // The notice goes to each registered window of the class, with the match ID in the first
    // parameter and both leg counts packed into the second. The return value is the number of
    // windows reached.
    const int reached = ksm::SendMessageToAll(ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")),
                                              KM_DRAWRESULT, 55, ksm::MakeLParam(2, 1));
    EXPECT_EQ(reached, 2);
    for (TfrmDraw* w : {a, b}) {
        // Label 0 is the match both rows were stored for. Both windows have to show it, whichever
        // of them was opened last.
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).Legs1(), 2);
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).Legs2(), 1);
    }
}

// ---- creating ------------------------------------------------------------------------------

TEST_F(TournamentWindowTest, CreatingThroughTheDialogStoresTheTournament) {
    TfrmDraw* w = newWindow();
    createThroughDialog(*w, [this](TfrmNewTournament& d) {
        // The position in this box is the draw type itself, so the constant can be passed as the
        // index.
        pick(d.cmbNumPlayers, dr64);
        // The apostrophe is deliberate: it would end a text literal if the name were pasted into
        // the SQL statement, so the row proves that the name is stored as given.
        d.txtTourname->setText(QStringLiteral("O'Brien Open"));
        d.txtDesc->setText(QStringLiteral("Singles night"));
        d.spStartfrom->StepDown();  // 401
        d.spSessions->StepUp();
        // A draw of 64 has six rounds, which makes index 5 the final. One step goes from 5 to 7,
        // since a best-of number stays odd.
        d.lR[5]->StepUp();          // the final best of 7
        // Seven places get 20, 19 and so on down to 14, all different, so a value stored with the
        // wrong place shows up in the rows checked below.
        for (int n = 0; n < 7; ++n) d.spP[n]->setValue(20 - n);
    });
    // Stops the test unless there is exactly one row, because the ID and the columns are then read
    // without a condition.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 1);
    const int tid = ScalarSql(db, QStringLiteral("SELECT ID FROM Tournament")).toInt();
    // rows() gives each record as one text with the columns joined by spaces. The numbers after
    // the description are player type 0, match type 0, draw type 3, 2 groups and 2 sessions.
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Description, Playertype, MatchType, DrawType, Groups, Sessions "
                                  "FROM Tournament")),
              QStringList{QStringLiteral("O'Brien Open Singles night 0 0 3 2 2")});
    // Matches count from 1 through the rounds: 32 matches take 1 to 32, the next 16 take 33 to 48,
    // then 8, 4 and 2, and the final is 63. Only that last range has best of 7.
    EXPECT_EQ(rows(QStringLiteral("SELECT FormatFrom, FormatTo, Startfrom, BestOfLegs, BestOfSets FROM Tourformat "
                                  "WHERE TournamentId = ? ORDER BY FormatFrom"),
                   {tid}),
              (QStringList{QStringLiteral("1 32 401 5 0"), QStringLiteral("33 48 401 5 0"),
                           QStringLiteral("49 56 401 5 0"), QStringLiteral("57 60 401 5 0"),
                           QStringLiteral("61 62 401 5 0"), QStringLiteral("63 63 401 7 0")}));
    // The final has two rows, winner with 20 and loser with 19. Each other place is tied to the
    // first match of its round: 61, 57, 49, 33 and 1. Win is compared with 0, so the form in which
    // a true value is stored does not matter.
    EXPECT_EQ(rows(QStringLiteral("SELECT Matchnum, Win <> 0, PosPoints, RoundNum FROM WDFPoints "
                                  "WHERE TournamentId = ? ORDER BY ID"),
                   {tid}),
              (QStringList{QStringLiteral("63 1 20 6"), QStringLiteral("63 0 19 6"), QStringLiteral("61 0 18 5"),
                           QStringLiteral("57 0 17 5"), QStringLiteral("49 0 16 5"), QStringLiteral("33 0 15 5"),
                           QStringLiteral("1 0 14 5")}));
    // No byes were asked for, so creating the tournament must not place anything in the draw.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw")), 0);

    // The window shows it.
    EXPECT_EQ(prompts().records().size(), 2);  // the question, then the hint to add players
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Click on the \"Add players to draw....\" button on the menubar to "
                                                   "add players to the drawsheet"));
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, tid);
    EXPECT_EQ(w->drawPage->drSheet->DrawType(), dr64);
    EXPECT_EQ(w->drawPage->drSheet->Title(), QStringLiteral("O'Brien Open"));
    EXPECT_EQ(w->drawPage->drSheet->Bracket().Startfrom, 401);
    EXPECT_EQ(w->drawPage->drSheet->Groups(), 2);
    EXPECT_EQ(w->drawPage->drSheet->Sessions(), 2);
    // Labels count from 0, so label 62 is the match stored as 63, the final set to best of 7 in
    // the dialog.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(62).BestOfLegs, 7);
    EXPECT_TRUE(w->drawPage->FinalsShown());
    EXPECT_EQ(w->drawPage->drFinals->Bracket().TournamentId, tid);
    EXPECT_EQ(w->drawPage->drFinals->Title(), QStringLiteral("The Finals - O'Brien Open"));
    // The finals sheet is a draw of 32 with 31 matches, so its final is label 30. It must show the
    // same length as label 62 of the main sheet.
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(30).BestOfLegs, 7);
    EXPECT_EQ(w->cmbGroup->count(), 2);
    EXPECT_TRUE(w->cmbGroup->isEnabled());  // a draw of 64 goes to its groups
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    EXPECT_EQ(w->pg1->currentWidget(), w->tbDraw);
    // Nobody called FillTournamentList here: the window itself replaces the placeholder line after
    // creating.
    ASSERT_EQ(w->lstTournaments->count(), 1);
    EXPECT_EQ(w->lstTournaments->item(0)->text(), QStringLiteral("O'Brien Open"));
}

TEST_F(TournamentWindowTest, ByesOfANewDrawAreStoredAndShown) {
    // The matches listed are the first-round matches, counted from 0, in which a bye is expected.
    // Two byes spread evenly over 32 places land in the first and the last of the 16 matches, 0
    // and 15.
    struct Case {
        const char* what;
        int drawType, byes;
        bool onTop;
        std::vector<int> matches;
    } cases[] = {
        {"16 places from the top whatever the switches", dr16, 3, true, {0, 1, 2}},
        {"32 places evenly", dr32, 2, false, {0, 15}},
        // The dialog's most: every first-round match gets its bye.
        {"16 places at the dialog's most", dr16, 8, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"32 places evenly at the dialog's most", dr32, 16, false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        // Each case gets its own window, and the ID is read from that window's sheet, so
        // tournaments left by earlier cases do not enter the comparison.
        TfrmDraw* w = newWindow();
        createThroughDialog(*w, [&](TfrmNewTournament& d) {
            // The size is chosen before the byes, because the number of byes that the dialog's
            // arrows allow depends on it: 8 for 16 places.
            pick(d.cmbNumPlayers, c.drawType);
            // A click toggles a box. The other branch therefore clicks the evenly box only when it
            // is not checked yet, or it would switch off what the case needs.
            if (c.onTop) d.chkOnTop->click();
            else if (!d.chkEvenly->isChecked()) d.chkEvenly->click();
            d.spBye->setText(QString::number(c.byes));
        });
        const int tid = w->drawPage->drSheet->Bracket().TournamentId;
        ASSERT_GT(tid, 0) << c.what;
        QStringList want;
        // The bye takes the upper side, Playerpos 1, in each of these matches and is stored under
        // the player ID 999999.
        for (int m : c.matches) want << QStringLiteral("%1 1 999999").arg(m);
        EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? "
                                      "ORDER BY MatchNum"),
                       {tid}),
                  want)
            << c.what;
        for (int m : c.matches)
            EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(m).Player1(), QStringLiteral("bye")) << c.what;
    }
}

TEST_F(TournamentWindowTest, MoreByesThanADrawTakesCreateNothing) {
    TfrmDraw* w = newWindow();
    createThroughDialog(*w, [](TfrmNewTournament& d) {
        // The dialog is shown and the fields get the focus because real key presses are sent here.
        // Setting the values directly would not go the way a typing person does.
        d.show();
        d.cmbNumPlayers->setFocus();
        QTest::keyClick(d.cmbNumPlayers, Qt::Key_Up);  // 32 places to 16
        // Returns from this filler alone if the size is wrong; the dialog is then still answered,
        // and the checks after it run as well.
        ASSERT_EQ(d.cmbNumPlayers->currentIndex(), int(dr16));
        d.spBye->setFocus();
        // Selects the old number so that the typed 9 replaces it and is not added to it.
        d.spBye->selectAll();
        QTest::keyClicks(d.spBye, QStringLiteral("9"));  // typed beyond the arrows' limit of 8
    });
    // Half of the places can take a bye, one for each first-round match: 16 places have 8 matches,
    // so the ninth bye finds no room. The whole creation is refused rather than cut down to 8.
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Only 8 of the 9 byes can be placed in a draw of 16 places. The tournament was not "
                             "created."));
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw")), 0);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, 0);
}

TEST_F(TournamentWindowTest, TheLargestDrawStoresElevenRoundsAndTenPlaces) {
    TfrmDraw* w = newWindow();
    createThroughDialog(*w, [this](TfrmNewTournament& d) { pick(d.cmbNumPlayers, dr2048); });
    const int tid = w->drawPage->drSheet->Bracket().TournamentId;
    // 2048 is 2 to the power of 11, so there are 11 rounds with one format row each. The places
    // with points stop at 10.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tourformat WHERE TournamentId = ?"), {tid}), 11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WDFPoints WHERE TournamentId = ?"), {tid}), 10);
    // count() returns the first value of the query, so it can read a stored number too. The
    // expected groups are 2048 / 32 = 64.
    EXPECT_EQ(count(QStringLiteral("SELECT Groups FROM Tournament WHERE ID = ?"), {tid}), 64);
}

TEST_F(TournamentWindowTest, CancelledOrFailedCreationStoresNothing) {
    TfrmDraw* w = newWindow();
    prompts().answerButton(1);  // "Cancel" to the question
    w->cmdNew->click();
    // Second way out: the question is answered Yes, and the dialog that follows is cancelled. Like
    // the cancelled question above, this must leave no row.
    AnswerEveryDialog<QDialog>(prompts(), [](QDialog&) { return int(QDialog::Rejected); });
    prompts().answerButton(0);
    w->cmdNew->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 0);

    // A statement failing half-way (the formats) leaves no row behind.
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_formats BEFORE INSERT ON Tourformat "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    // Drops the boxes recorded so far, so that the count of 2 below covers this attempt alone: the
    // question and the error.
    prompts().clear();
    createThroughDialog(*w, [this](TfrmNewTournament& d) {
        pick(d.cmbNumPlayers, dr16);
        // Byes are asked for so that the tournament, its formats, its points and its draw rows all
        // belong to this attempt. The checks then show that the failing formats take everything
        // else with them.
        d.spBye->setText(QStringLiteral("2"));
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WDFPoints")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw")), 0);
    ASSERT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("the disk is full")));
    // The sheet must not take over a tournament whose rows were withdrawn, so its ID stays 0.
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, 0);
    EXPECT_EQ(w->lstTournaments->item(0)->text(), kNoTournament);
}

// ---- opening ---------------------------------------------------------------------------------

TEST_F(TournamentWindowTest, DoubleClickWithoutTournamentsOnlyShowsTheDraw) {
    TfrmDraw* w = newWindow();
    // The only line is the placeholder, which has no tournament behind it. The double click may
    // switch the page but must not load anything.
    drive::DoubleClickItem(w->lstTournaments, w->lstTournaments->item(0));
    EXPECT_EQ(w->pg1->currentWidget(), w->tbDraw);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, 0);
    EXPECT_FALSE(w->cmdEdit->isEnabled());
}

// Namesakes in a draw read apart on the sheet (and so on its prints, its
// previews and its web page, which draw the sheet's boxes): Klaus Weiß beside
// Klaus Weiß II, Hans-Peter Müller sen. beside jun., in every name format.
TEST_F(TournamentWindowTest, NamesakesOnTheSheetAreToldApartByTheirSuffix) {
    const int tid = storeTournament(QStringLiteral("Köln Open"), dr8);
    const int weiss = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"));
    const int weiss2 = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"));
    const int sen = addPlayer(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"));
    const int jun = addPlayer(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"));
    // The suffix is set by a separate update because addPlayer takes just a first and a last name.
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'II' WHERE ID = ?"), {weiss2});
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'sen.' WHERE ID = ?"), {sen});
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'jun.' WHERE ID = ?"), {jun});
    addDrawRow(tid, 0, true, weiss);
    addDrawRow(tid, 0, false, weiss2);
    addDrawRow(tid, 1, true, sen);
    addDrawRow(tid, 1, false, jun);
    TfrmDraw* w = newWindow();
    // The name format is chosen before the tournament is opened, so the labels are filled with it
    // from the start.
    drive::Choose(w->cmbSingles, int(snLastFirstShort));
    openFromList(*w, QStringLiteral("Köln Open"));
    const TDrawLabel& m0 = w->drawPage->drSheet->GetMatchLabel(0);
    const TDrawLabel& m1 = w->drawPage->drSheet->GetMatchLabel(1);
    // The namesake without a suffix gets the bare name, with nothing added after it; the pair is
    // told apart by the other one's II.
    EXPECT_EQ(m0.Player1(), QStringLiteral("Weiß, Klaus"));
    EXPECT_EQ(m0.Player2(), QStringLiteral("Weiß, Klaus II"));
    EXPECT_EQ(m1.Player1(), QStringLiteral("Müller, Hans-Peter sen."));
    EXPECT_EQ(m1.Player2(), QStringLiteral("Müller, Hans-Peter jun."));
    w->close();
}

TEST_F(TournamentWindowTest, OpeningLoadsStoredRowsWithoutAdvancing) {
    // Announces that the mismatch below is intended: the two rows of match 2 carry boards 4 and 5.
    AllowUnsoundDrawInThisTest("a match planted with two boards, to show which row the sheet reads");
    const int tid = storeTournament(QStringLiteral("Club night"), dr16, 0, 301);
    // A second stored tournament shows that the line with the given name is opened, not simply the
    // only one there is.
    storeTournament(QStringLiteral("Other"), dr8);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    const int cy = addPlayer(QStringLiteral("Cy"), QStringLiteral("Day"));
    addDrawRow(tid, 0, true, ann, QStringLiteral("3"));     // a match of one upper row
    addDrawRow(tid, 1, false, bo, QStringLiteral("7"));     // one lower row, the second row read
    addDrawRow(tid, 2, true, cy, QStringLiteral("4"), 9, 2);
    addDrawRow(tid, 2, false, kByeId, QStringLiteral("5"), 9);
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Club night"));

    EXPECT_EQ(w->pg1->currentWidget(), w->tbDraw);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, tid);
    EXPECT_EQ(w->drawPage->drSheet->DrawType(), dr16);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().Startfrom, 301);
    EXPECT_EQ(w->drawPage->drSheet->Title(), QStringLiteral("Club night"));
    EXPECT_FALSE(w->drawPage->FinalsShown());
    EXPECT_FALSE(w->drawPage->drSheet->Bracket().Loading);
    EXPECT_TRUE(w->isEnabled());
    // Checked together with the loading flag and the enabled window: all three belong to the state
    // of a load and must be back to normal once the list has opened the draw.
    EXPECT_EQ(w->pgBarLoad->value(), w->pgBarLoad->minimum());
    const TDrawLabel& m0 = w->drawPage->drSheet->GetMatchLabel(0);
    EXPECT_EQ(m0.PlayerId1, ann);
    EXPECT_EQ(m0.Player1(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(m0.Board(), QStringLiteral("3"));
    const TDrawLabel& m1 = w->drawPage->drSheet->GetMatchLabel(1);
    EXPECT_EQ(m1.PlayerId2, bo);
    EXPECT_EQ(m1.Board(), QStringLiteral("7"));
    const TDrawLabel& m2 = w->drawPage->drSheet->GetMatchLabel(2);
    EXPECT_EQ(m2.PlayerId1, cy);
    EXPECT_EQ(m2.Player2(), QStringLiteral("bye"));
    EXPECT_EQ(m2.Legs1(), 2);
    EXPECT_EQ(m2.MatchId, 9);
    // The rows disagree, 4 on the upper and 5 on the lower, and the sheet shows the board of the
    // upper row.
    EXPECT_EQ(m2.Board(), QStringLiteral("4"));
    // Beside a bye, yet still in round 1: stored rows place, they do not advance.
    const TDrawLabel& next = w->drawPage->drSheet->GetMatchLabel(9);
    // In a draw of 16 the first round is matches 0 to 7 and the second starts at 8, so match 2
    // feeds 8 + 2 / 2 = 9. Player IDs are positive, so a sum of 0 means that both sides are empty.
    EXPECT_EQ(next.PlayerId1 + next.PlayerId2, 0);
    // Still the four rows planted above: opening a draw reads and does not write.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}), 4);
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).BestOfLegs, 5);
}

TEST_F(TournamentWindowTest, OpeningALargeDrawShowsItsFinals) {
    const int tid = storeTournament(QStringLiteral("Open 128"), dr128, 0, 701);
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Open 128"));
    EXPECT_TRUE(w->drawPage->FinalsShown());
    EXPECT_EQ(w->drawPage->drSheet->Groups(), 4);
    EXPECT_EQ(w->cmbGroup->count(), 4);
    EXPECT_EQ(w->cmbGroup->itemText(3), QStringLiteral("Group 4"));
    EXPECT_EQ(w->drawPage->drFinals->Bracket().TournamentId, tid);
    // The finals sheet has 32 places whatever the size of the main draw, here 128. It takes over
    // the start score and the title, the title with a prefix.
    EXPECT_EQ(w->drawPage->drFinals->DrawType(), dr32);
    EXPECT_EQ(w->drawPage->drFinals->Bracket().Startfrom, 701);
    EXPECT_EQ(w->drawPage->drFinals->Title(), QStringLiteral("The Finals - Open 128"));
    EXPECT_FALSE(w->drawPage->drFinals->Bracket().AcceptDrops);
}

TEST_F(TournamentWindowTest, PlacedEntryOfTheSheetIsStoredAsItsDrawRow) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Cup"));
    // Dragged from the pool onto the lower side of box 2, as a person drops it.
    std::unique_ptr<QMimeData> data(ksm::MakeDragMimeData({ksm::DragKind::PoolEntry, ann, 0, {}}));
    // The drop goes through the sheet with the same kind of payload as a drag from the pool, so
    // the row checked next is written by the window's own handling.
    ASSERT_TRUE(DropOnLowerSide(*w->drawPage->drSheet, 2, *data));
    // In the stored row 2 is the match counted from 0, and Playerpos 0 is the lower side; the
    // upper side is 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ?"), {tid}),
              QStringList{QStringLiteral("2 0 %1").arg(ann)});
}

// ---- editing, renaming, dating, deleting -----------------------------------------------------

TEST_F(TournamentWindowTest, EditingOnlyTheTitleKeepsStartScoreAndFormats) {
    TfrmDraw* w = newWindow();
    createThroughDialog(*w, [](TfrmNewTournament& d) {
        d.txtTourname->setText(QStringLiteral("Before"));
        d.spStartfrom->StepUp();  // 601
        d.chkS[4]->click();       // the final in sets
        d.spP[0]->setValue(9);
    });
    const int tid = w->drawPage->drSheet->Bracket().TournamentId;
    // Taken before the edit as the reference: the dialog is opened and accepted again, and storing
    // its unchanged fields must give the same rows.
    const QStringList formats = rows(QStringLiteral("SELECT FormatFrom, FormatTo, Startfrom, BestOfLegs, BestOfSets "
                                                    "FROM Tourformat WHERE TournamentId = ? ORDER BY FormatFrom"),
                                     {tid});
    // The checks run inside the dialog's handler, and the flag carries their result out. It starts
    // as false, so the test also fails if the edit command never opens the dialog.
    bool sawLocks = false;
    answerDialog([&](TfrmNewTournament& d) {
        // The fields that fix the shape of the draw must be locked, and the rest must show the
        // stored values. Index 4 is the final of a draw of 32, which has five rounds, here
        // switched to sets.
        sawLocks = !d.cmbPlayerType->isEnabled() && !d.cmbNumPlayers->isEnabled() && !d.cmdMatchtype->isEnabled() &&
                   !d.spBye->isEnabled() && d.Tag() == tid && d.chkS[4]->isChecked() &&
                   d.sR[4]->AsInteger() == 5 && d.spStartfrom->AsInteger() == 601 && d.spP[0]->AsInteger() == 9;
        d.txtTourname->setText(QStringLiteral("After"));
    });
    w->cmdEdit->click();
    EXPECT_TRUE(sawLocks);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QStringLiteral("After"));
    EXPECT_EQ(rows(QStringLiteral("SELECT FormatFrom, FormatTo, Startfrom, BestOfLegs, BestOfSets FROM Tourformat "
                                  "WHERE TournamentId = ? ORDER BY FormatFrom"),
                   {tid}),
              formats);
    // Reads the points of the winner's row, not a number of rows: 9 is the value entered for the
    // first place.
    EXPECT_EQ(count(QStringLiteral("SELECT PosPoints FROM WDFPoints WHERE TournamentId = ? AND Win <> 0"), {tid}), 9);
    EXPECT_EQ(w->drawPage->drSheet->Title(), QStringLiteral("After"));
    EXPECT_EQ(w->drawPage->drSheet->Bracket().Startfrom, 601);
    EXPECT_EQ(w->lstTournaments->item(0)->text(), QStringLiteral("After"));
}

TEST_F(TournamentWindowTest, EditingTheGroupsReloadsTheDraw) {
    const int tid = storeTournament(QStringLiteral("Groups"), dr64);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addDrawRow(tid, 5, true, ann);
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Groups"));
    ASSERT_EQ(w->drawPage->drSheet->Groups(), 2);
    // Index 1 of the groups box stands for 4 groups in a draw of 64, one step up from the 2 it was
    // stored with.
    answerDialog([this](TfrmNewTournament& d) { pick(d.cmbGroups, 1); });  // 4 groups
    w->cmdEdit->click();
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Groups FROM Tournament WHERE ID = ?"), {tid}).toInt(), 4);
    EXPECT_EQ(w->drawPage->drSheet->Groups(), 4);
    EXPECT_EQ(w->cmbGroup->count(), 4);
    // The sheet is built anew for the new number of groups, so the placed player has to come back
    // from the stored row.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(5).PlayerId1, ann);
}

TEST_F(TournamentWindowTest, RenamingStoresTheTypedTextAndShowsAFailure) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Cup"));
    prompts().answerInput(true, QStringLiteral("O'Brien Open"));
    // The answer is queued first, because the click on the caption opens the input box and returns
    // only once it is closed.
    clickCaption(w->drawPage->drSheet, w->drawPage->drSheet->TitleLabel());
    EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Tournament title"));
    EXPECT_EQ(prompts().records().last().text, QStringLiteral("Enter tournament title:"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QStringLiteral("O'Brien Open"));
    EXPECT_EQ(w->drawPage->drSheet->Title(), QStringLiteral("O'Brien Open"));

    // Quotation marks and an ampersand have meaning in SQL or markup, so the text must come back
    // from the database exactly as typed.
    prompts().answerInput(true, QStringLiteral("Darts & \"more\""));
    clickCaption(w->drawPage->drSheet, w->drawPage->drSheet->DescriptionLabel());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Description FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QStringLiteral("Darts & \"more\""));

    // The box takes at most the row's 60 characters.
    prompts().answerInput(true, QString(61, QLatin1Char('x')));
    // 61 characters were offered, and 60 arrive, both in the row and on the sheet.
    clickCaption(w->drawPage->drSheet, w->drawPage->drSheet->TitleLabel());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QString(60, QLatin1Char('x')));
    // A failing write is shown; the sheet keeps the stored title.
    ExecSql(db, QStringLiteral("CREATE TRIGGER no_rename BEFORE UPDATE ON Tournament "
                               "BEGIN SELECT RAISE(ABORT, 'locked by another user'); END"));
    prompts().clear();
    prompts().answerInput(true, QStringLiteral("Refused"));
    clickCaption(w->drawPage->drSheet, w->drawPage->drSheet->TitleLabel());
    // Two boxes: the input and then the error. The sheet must not show the refused title, or it
    // would differ from the row.
    ASSERT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("locked by another user")));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QString(60, QLatin1Char('x')));
    EXPECT_EQ(w->drawPage->drSheet->Title(), QString(60, QLatin1Char('x')));
    // Cancelled: nothing.
    prompts().answerInput(false, QStringLiteral("Never"));
    clickCaption(w->drawPage->drSheet, w->drawPage->drSheet->TitleLabel());
    EXPECT_EQ(w->drawPage->drSheet->Title(), QString(60, QLatin1Char('x')));
}

TEST_F(TournamentWindowTest, ChangingTheDateStoresMidnightAndRefusesAnInvalidDate) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    // Kept as text to prove that the refused input leaves the stored date untouched, time of day
    // included.
    const QString before = ScalarSql(db, QStringLiteral("SELECT TheDate FROM Tournament WHERE ID = ?"), {tid}).toString();
    TfrmDraw* w = newWindow();
    selectLine(*w, QStringLiteral("Cup"));
    prompts().answerInput(false, QString());
    drive::Trigger(w->mnuChangeDate);
    EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Kestrum v.2.7 - www.kestrum.example"));
    EXPECT_EQ(prompts().records().last().text, QStringLiteral("Set new date:"));

    prompts().answerInput(true, QStringLiteral("not a date"));
    drive::Trigger(w->mnuChangeDate);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT TheDate FROM Tournament WHERE ID = ?"), {tid}).toString(), before);

    // The date is typed in the form the program itself uses for short dates, so the input is valid
    // under any regional setting.
    prompts().answerInput(true, ShortDateText(QDate(2025, 3, 4)));
    drive::Trigger(w->mnuChangeDate);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT TheDate FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QStringLiteral("2025-03-04 00:00:00"));
    // The object behind the list line must be updated along with the row, as the line is drawn
    // from it.
    EXPECT_EQ(w->SelectedTournament()->FTheDate.date(), QDate(2025, 3, 4));
}

TEST_F(TournamentWindowTest, DeletingWithTheKeyAsksAndResetsTheOpenTournament) {
    const int open = storeTournament(QStringLiteral("Open one"), dr64);
    const int other = storeTournament(QStringLiteral("Other"), dr8);
    // This row matters for the refused deletion: a row trigger fires only when there is a row to
    // delete, so without it the planted trigger on Draw would never stop anything.
    addDrawRow(other, 0, true, kByeId);
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Open one"));

    // Cancelled: nothing goes.
    selectLine(*w, QStringLiteral("Other"));
    prompts().answerButton(1);
    QTest::keyClick(w->lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete tournament \"Other\" from database ?"));
    EXPECT_EQ(prompts().records().last().buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 2);

    // Refused by the database: the error once, nothing deleted, the list kept.
    ExecSql(db, QStringLiteral("CREATE TRIGGER keep_draw BEFORE DELETE ON Draw BEGIN "
                               "SELECT RAISE(ABORT, 'the file is locked'); END"));
    prompts().answerButton(0);
    QTest::keyClick(w->lstTournaments, Qt::Key_Delete);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("the file is locked")));
    // The row in Draw is refused, and the tournament and its formats must still be there as well:
    // the deletion goes as a whole or not at all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {other}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {other}), 1);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Tourformat WHERE TournamentId = ?"), {other}), 0);
    EXPECT_EQ(w->lstTournaments->count(), 2);
    // The trigger has to go before the next attempt. The line is still selected after the refusal,
    // so the key can be pressed again without selecting it anew.
    ExecSql(db, QStringLiteral("DROP TRIGGER keep_draw"));

    // Another tournament: its rows go, the sheets stay.
    prompts().answerButton(0);
    QTest::keyClick(w->lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {other}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {other}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tourformat WHERE TournamentId = ?"), {other}), 0);
    // The deleted tournament was merely selected in the list. The sheets belong to the open one
    // and must not be reset.
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, open);
    EXPECT_EQ(w->drawPage->drSheet->DrawType(), dr64);
    EXPECT_EQ(w->lstTournaments->count(), 1);

    // The open one: both sheets back to an empty 32-draw.
    selectLine(*w, QStringLiteral("Open one"));
    prompts().answerButton(0);
    QTest::keyClick(w->lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament")), 0);
    // Both sheets are checked, since deleting the open tournament must not leave its ID or texts
    // behind on the finals sheet, which is hidden again.
    for (TDrawSheet* s : {w->drawPage->drSheet, w->drawPage->drFinals}) {
        EXPECT_EQ(s->Bracket().TournamentId, 0);
        EXPECT_EQ(s->DrawType(), dr32);
        EXPECT_EQ(s->Title(), QStringLiteral("Tournament title"));
        EXPECT_EQ(s->Description(), QStringLiteral("Tournament description"));
    }
    EXPECT_FALSE(w->drawPage->FinalsShown());
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    // The open draw of 64 had two groups in this box; they must go with it.
    EXPECT_EQ(w->cmbGroup->count(), 0);
    EXPECT_EQ(w->lstTournaments->item(0)->text(), kNoTournament);
    // The placeholder line is not deleted.
    prompts().clear();
    QTest::keyClick(w->lstTournaments, Qt::Key_Delete);
    EXPECT_TRUE(prompts().records().isEmpty());
}

} // namespace

// ---- the pool and the random redraw from the window ----------------------------------------

TEST_F(TournamentWindowTest, ThePoolServesTheOpenTournamentAndGoesWithIt) {
    storeTournament(QStringLiteral("Cup"), dr8);
    storeTournament(QStringLiteral("Plate"), dr8);
    addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    TfrmDraw* w = newWindow();
    // Adding players and the random draw need an open tournament, so both stay disabled until one
    // is opened from the list.
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_FALSE(w->cmdRandom->isEnabled());
    openFromList(*w, QStringLiteral("Cup"));
    ASSERT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->cmdRandom->isEnabled());

    w->cmdAdd->click();
    ASSERT_NE(TournamentPool(), nullptr);
    // Another tournament: the pool of the first one must not fill its sheet.
    openFromList(*w, QStringLiteral("Plate"));
    // TournamentPool() gives the one pool there is, or null. Opening another tournament closes it,
    // since it was made for the first one, and the next click on cmdAdd makes a new one.
    EXPECT_EQ(TournamentPool(), nullptr);

    w->cmdAdd->click();
    ASSERT_NE(TournamentPool(), nullptr);
    // Taken off the fixture's list because the test deletes this window itself, to show that the
    // pool does not outlive its window.
    windows.removeAll(w);
    delete w;
    EXPECT_EQ(TournamentPool(), nullptr);
}

TEST_F(TournamentWindowTest, ARandomRedrawWhosePlacementFailsChangesNothing) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    QList<int> players;
    for (int i = 0; i < 8; ++i) {
        players << addPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("Last%1").arg(i));
        // Fills the four first-round matches in order: i = 0 is the upper side of match 0, i = 1
        // its lower side, and i = 5 the lower side of match 2.
        addDrawRow(tid, i / 2, i % 2 == 0, players.last());
    }
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Cup"));
    // The rows are ordered by match and side, so that both readings can be compared as lists.
    const QStringList before = rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? "
                                                   "ORDER BY MatchNum, Playerpos"),
                                    {tid});
    // The window stores each placement; one refused placement must fail the
    // whole redraw, the delete of the old rows included.
    ExecSql(db, QStringLiteral("CREATE TRIGGER nope BEFORE INSERT ON Draw WHEN NEW.PlayerId = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(players[5]));
    // The handler works the dialog as a person would: draw, then insert, with the answer to the
    // question of the insert queued just before it. All eight players are redrawn, so the refused
    // one comes up whatever order chance gives.
    AnswerEveryDialog<TfrmAutoDraw>(prompts(), [&](TfrmAutoDraw& d) {
        d.cmdDraw->click();
        prompts().answerButton(0);
        d.cmdInsert->click();
        return d.result();
    });
    w->pg1->setCurrentWidget(w->tbDraw);
    w->cmdRandom->click();
    // By the time the one insert is refused, old rows may be deleted and others written. Equal
    // lists prove that all of it was taken back.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? "
                                  "ORDER BY MatchNum, Playerpos"),
                   {tid}),
              before);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("refused")));
    // The sheet has to show the stored draw again, not the part of the new one placed before the
    // refusal.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).PlayerId1, players[0]);
}

// A drag from the pool onto the sheet whose row the store refuses: the box
// shows what is stored, the entry stays in the pool, and the box says in
// words what was not saved and why, without the statement.
TEST_F(TournamentWindowTest, ARefusedDropFromThePoolKeepsTheEntryListed) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    // The pool lists the players of a team.
    const int team = SeedTeam(db, {.Name = "Club", .Shortname = "CL", .County = 0});
    const int ann = SeedPlayer(db, QStringLiteral("Ann"), QStringLiteral("Lee"), {.Team = team, .PlayerType = 0});
    TfrmDraw* w = newWindow();
    openFromList(*w, QStringLiteral("Cup"));
    w->cmdAdd->click();
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_NE(pool, nullptr);
    pool->chkRem->setChecked(true);
    // The row is looked up by player ID, so the test does not depend on how the pool sorts its
    // list; -1 means that the player is not listed.
    int row = -1;
    for (int i = 0; i < pool->EntryCount(); ++i)
        if (pool->EntryId(i) == ann) row = i;
    ASSERT_GE(row, 0);
    // The length before the drop is the reference for the check that a refused entry stays in the
    // list.
    const int listed = pool->EntryCount();
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Draw BEGIN SELECT RAISE(ABORT, 'disk "
                               "quota exceeded'); END"));
    // Clears what was recorded while opening, so the count of 1 below means that the refusal is
    // reported once and not by both the sheet and the pool.
    prompts().clear();

    TDrawSheet& sheet = *w->drawPage->drSheet;
    // The pool's own list makes the payload, so the sheet receives the same data as in a real drag
    // of this row.
    std::unique_ptr<QMimeData> data(pool->lstPlayers->EntryMimeData(row));
    const bool dropped = DropOnLowerSide(sheet, 2, *data);
    pool->lstPlayersEndDrag(row, dropped);  // the drag ends as the list's drag reports it

    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(sheet.GetMatchLabel(2).PlayerId2, 0);
    EXPECT_EQ(pool->EntryCount(), listed);
    // The entry must also keep its row; an equal count alone would not show that it was removed
    // and another one added.
    EXPECT_EQ(pool->EntryId(row), ann);
    ASSERT_EQ(prompts().records().size(), 1);
    const QString said = prompts().lastText();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The player was not placed; nothing was saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("disk quota exceeded"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("INSERT"))) << said.toStdString();
}
