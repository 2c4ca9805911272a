/*
 * Builds the preferences window and keeps its controls in step with the stored settings. A
 * control's object name is the key: the maker functions set it and connect the change signal, so
 * that a user's edit reaches storeValue, is written to the settings and is then applied to open
 * windows. Loading runs the other way, from the table of settings to the child widget that bears
 * the name. Filling a control can fire the same signals as an edit, so m_loading is set meanwhile
 * to keep loaded values from being stored again. The pages must be built before the first load,
 * which looks the controls up by name.
 */
#include "settings/ui/drtPrefs.h"

#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/ui/KsmColorButton.h"
#include "platform/KsmPrompter.h"
#include "records/ui/drtShow.h"
#include "settings/KsmPrefs.h"
#include "settings/ui/drtPrefs_Apply.h"

#include <QFontMetrics>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString quote = QStringLiteral("\"");

// The divider box shows "Show" first; the sound box its second item for
// "robotic speech".
bool comboMeansTrue(const QComboBox* box, int index) {
    // An empty selection, which Qt reports as index -1, counts as false for both kinds of box.
    return box->objectName() == QLatin1String("cmbDivider") ? index == 0 : index == 1;
}
// The inverse of comboMeansTrue, and the two must stay in agreement: for cmbSound, true gives
// index 1, and index 1 reads back as true.
int comboIndexOf(const QComboBox* box, bool on) {
    return box->objectName() == QLatin1String("cmbDivider") ? ksm::prefs::DividerIndex(on) : (on ? 1 : 0);
}

// Plain text keeps Qt from guessing that a caption is rich text.
QLabel* smallLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

// Qt::Window makes this a top-level window even though it has a parent, so `over` still owns it
// and destroys it when it goes. `over` may be null; the window is then not moved.
TfrmPrefs::TfrmPrefs(QWidget* over) : QWidget(over, Qt::Window | Qt::WindowStaysOnTopHint) {
    // Closing deletes the object, so it has to be created with new, and a pointer kept by the
    // caller dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kestrum preferences"));
    // The pages are laid out for 466 x 375 pixels: a larger desktop font is
    // brought down to 8 points here.
    QFont small = font();
    // A font set in pixels reports a point size of -1, fails this test and keeps its size.
    if (small.pointSizeF() > 8.0) small.setPointSizeF(8.0);
    setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(16, 16));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* close = tbMain->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    tbMain->setStyleSheet(QStringLiteral("QToolBar { padding: 0px; spacing: 0px; }"));
    layout->addWidget(tbMain);
    pg1 = new QTabWidget(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    pg1->setDocumentMode(true);
    layout->addWidget(pg1);
    // Each entry holds the address of a page member, so the loop below both creates the page and
    // fills the member. The order here is the order of the tabs.
    const struct {
        QWidget** page;
        const char* name;
        const char* caption;
    } pages[] = {{&tb1, "tb1", "Prefs"},
                 {&tb2, "tb2", "Shortcuts - Printing"},
                 {&tb3, "tb3", "Extended settings"},
                 {&tbMenu, "tbMenu", "Menu and background"}};
    for (const auto& p : pages) {
        *p.page = new QWidget(pg1);
        (*p.page)->setObjectName(QString::fromLatin1(p.name));
        pg1->addTab(*p.page, QString::fromLatin1(p.caption));
    }
    // The builders use the page widgets as parents, so they come after the loop above.
    // LoadSettings comes after all four, because it finds the controls by name and reads chkAuto
    // directly.
    buildPrefsPage();
    buildShortcutsPage();
    buildExtendedPage();
    buildMenuPage();
    LoadSettings();
    pg1->setCurrentIndex(0);
    // Connected last, so that tab changes made during the building, such as the first addTab
    // making page 0 current, do not reach pageShown.
    connect(pg1, &QTabWidget::currentChanged, this, [this](int index) { pageShown(index); });
    resize(466, 375);
    // Needs the size set just above, as rect() supplies half the window's own extent. With `over`
    // at (100, 100) and 800 x 600 in size, its centre is (499, 399); less (232, 187), the window
    // goes to (267, 212).
    if (over) move(over->geometry().center() - rect().center());
}

// ---- control makers -------------------------------------------------------------

QCheckBox* TfrmPrefs::newCheck(QWidget* page, const char* name, const QString& caption, const QString& tip) {
    // `name` has to equal the control name in the settings table, as loading finds the widget by
    // it. The toggled signal also fires when code changes the box, which is why storeValue tests
    // m_loading.
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) { storeValue(box, on); });
    return box;
}

QComboBox* TfrmPrefs::newCombo(QWidget* page, const char* name, const QStringList& items) {
    auto* box = new QComboBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // The width follows the 12 characters set below, not the longest item, so a long entry does
    // not widen the page.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    // Connected after addItems: the first item added moves the index from -1 to 0, and that change
    // must not be stored as a choice of the user.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { storeCombo(box); });
    return box;
}

TKsmColorButton* TfrmPrefs::newColour(QWidget* page, const char* name, const QString& tip, bool showName) {
    auto* box = new TKsmColorButton(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    box->SetShowName(showName);
    // The chosen colour is stored as the same int that showStored later hands to SetColorValue.
    connect(box, &TKsmColorButton::colorChosen, this, [this, box](int value) { storeValue(box, value); });
    return box;
}

TValueSpinEdit* TfrmPrefs::newSpin(QWidget* page, const char* name, int min, int max, int step) {
    auto* s = new TValueSpinEdit(page);
    s->setObjectName(QString::fromLatin1(name));
    s->setMinValue(min);
    s->setMaxValue(max);
    s->setIncrement(step);
    // Three characters at most, so a maximum above 999 could not be typed.
    s->setMaxLength(3);
    s->setFixedWidth(56);
    // Stores at each change of the text, not when editing ends: typing 120 into an empty box calls
    // storeValue three times.
    connect(s, &QLineEdit::textChanged, this, [this, s] { storeValue(s, s->AsInteger()); });
    return s;
}

QLineEdit* TfrmPrefs::newText(QWidget* page, const char* name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    // The object name must be set before this lookup. A setting without a positive maxLength, or a
    // name without a setting, leaves Qt's default limit in place.
    if (const ksm::prefs::Setting* s = ksm::prefs::Find(e->objectName()); s && s->maxLength > 0)
        e->setMaxLength(s->maxLength);
    connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) { storeValue(e, t); });
    return e;
}

// ---- page "Prefs" ---------------------------------------------------------------

void TfrmPrefs::buildPrefsPage() {
    auto* page = new QVBoxLayout(tb1);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);

    auto* checks = new QGridLayout;
    checks->setVerticalSpacing(0);
    checks->setHorizontalSpacing(4);
    page->addLayout(checks);
    chkAve3 = newCheck(tb1, "chkAve3", QStringLiteral("Show 3 dart average"));
    chkShowAve = newCheck(tb1, "chkShowAve", QStringLiteral("Show averages in score sheet"));
    chkStartmax = newCheck(tb1, "chkStartmax", QStringLiteral("Start program maximized"));
    chkSound = newCheck(tb1, "chkSound", QStringLiteral("Enable sound"));
    chkBull = newCheck(tb1, "chkBull",
                       QStringLiteral("Show ") + quote + QStringLiteral("Throw for bull") + quote +
                           QStringLiteral(" in final leg"));
    chkRegDbl = newCheck(tb1, "chkRegDbl", QStringLiteral("Register darts on doubles"));
    chkShowscmax = newCheck(tb1, "chkShowscmax", QStringLiteral("Start score sheet maximized"));
    chkShowTip = newCheck(tb1, "chkShowTip", QStringLiteral("Show outshot tip in score sheet"));
    chkShowStats = newCheck(tb1, "chkShowStats", QStringLiteral("Show stats after match end"));
    chkTotalwon = newCheck(tb1, "chkTotalwon", QStringLiteral("BICC - Show total games won"));
    chkFloat = newCheck(tb1, "chkFloat", QStringLiteral("Show floating window"));
    chkDunk = newCheck(tb1, "chkDunk",
                       QStringLiteral("Enable the ") + quote + QStringLiteral("dunk") + quote +
                           QStringLiteral(" in autoplay"));
    chkInd = newCheck(tb1, "chkInd", QStringLiteral("Individual stats in SL and County"),
                      QStringLiteral("Show individual stats in Super League") + crlf +
                          QStringLiteral("and BICC County matches."));
    chk177 = newCheck(tb1, "chk177", QStringLiteral("170-180 as a max in Super League"),
                      QStringLiteral("Let all scores from 170 be counted for after the + in the tons column") + crlf +
                          QStringLiteral("in Super League and BICC ") + quote + QStringLiteral("BDO styled printout") +
                          quote);
    chkTie = newCheck(tb1, "chkTie", QStringLiteral("Show tie-break in leg matches"),
                      QStringLiteral("Singles only.") + crlf + QStringLiteral("The match must be won by two clear legs."));
    chkFloatAlign = newCheck(tb1, "chkFloatAlign", QStringLiteral("Left align floating data"));
    // An explicit hide outlasts the showing of the parent, so the box stays out of sight when the
    // page appears, yet findChild can still reach it by name.
    chkFloatAlign->setVisible(false);
    // The position in each list is the grid row, so reordering a list moves the boxes on the page
    // without touching their settings.
    const QList<QCheckBox*> left{chkAve3, chkShowAve, chkStartmax, chkSound, chkBull, chkRegDbl, chkShowscmax, chkShowTip};
    const QList<QCheckBox*> right{chkShowStats, chkTotalwon, chkFloat, chkDunk, chkInd, chk177, chkTie};
    for (int i = 0; i < left.size(); ++i) checks->addWidget(left[i], i, 0);
    for (int i = 0; i < right.size(); ++i) checks->addWidget(right[i], i, 1);
    // The hidden box shares the last cell of the right column with the sound type.
    cmbSound = newCombo(tb1, "cmbSound",
                        {QStringLiteral("Sound from the ZeZ game"), QStringLiteral("Robotic speech (XP only)")});
    auto* sound = new QHBoxLayout;
    sound->setSpacing(4);
    sound->addWidget(smallLabel(QStringLiteral("Sound type"), tb1));
    sound->addWidget(cmbSound, 1);
    sound->addWidget(chkFloatAlign);
    // The right column has seven boxes in rows 0 to 6, so the sound type lands in row 7, beside
    // the eighth box of the left column. A box added on the right pushes it down by itself.
    checks->addLayout(sound, right.size(), 1);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(10);
    page->addLayout(lower);
    auto* boxes = new QFormLayout;
    boxes->setRowWrapPolicy(QFormLayout::WrapAllRows);
    boxes->setVerticalSpacing(1);
    lower->addLayout(boxes, 1);
    cmbAlign = newCombo(tb1, "cmbAlign",
                        {QStringLiteral("Default alignment"), QStringLiteral("Center align"),
                         QStringLiteral("Hide stats panels")});
    cmbWallpaper = newCombo(tb1, "cmbWallpaper",
                            {QStringLiteral("Tiled"), QStringLiteral("Center"), QStringLiteral("Stretched")});
    boxes->addRow(QStringLiteral("Stats panels"), cmbAlign);
    boxes->addRow(QStringLiteral("Wallpaper option"), cmbWallpaper);

    // The wallpaper box is a command list, not a value: it always shows its
    // first line again.
    cmbSetWall = new QComboBox(tb1);
    // Not made with newCombo, which would connect the box to storeCombo and treat a command as a
    // value.
    cmbSetWall->setObjectName(QStringLiteral("cmbSetWall"));
    cmbSetWall->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSetWall->setMinimumContentsLength(12);
    cmbSetWall->addItems({QStringLiteral("<select wallpaper option>"), QStringLiteral("Set wallpaper"),
                          QStringLiteral("Remove wallpaper")});
    const QIcon icons[] = {QIcon(), style()->standardIcon(QStyle::SP_DialogOpenButton),
                           style()->standardIcon(QStyle::SP_TrashIcon)};
    // The icons run parallel to the items, so a new command needs an entry in both. Rows 0 and 2
    // are white, row 1 is grey.
    for (int i = 0; i < cmbSetWall->count(); ++i) {
        cmbSetWall->setItemData(i, i % 2 == 0 ? QColor(Qt::white) : QColor(233, 233, 233), Qt::BackgroundRole);
        if (i > 0) cmbSetWall->setItemIcon(i, icons[i]);
    }
    connect(cmbSetWall, &QComboBox::activated, this, [this](int index) { setWallClick(index); });
    boxes->addRow(cmbSetWall);
    txtWallpaper = new QLabel(tb1);
    txtWallpaper->setObjectName(QStringLiteral("txtWallpaper"));
    txtWallpaper->setTextFormat(Qt::PlainText);
    txtWallpaper->setMinimumWidth(10);
    // The Ignored policy leaves the text's width out of the layout, so a long path is cut off
    // instead of widening the window.
    txtWallpaper->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    boxes->addRow(txtWallpaper);

    // The label colours: one column per group with its preview on top.
    auto* colours = new QGridLayout;
    colours->setVerticalSpacing(2);
    colours->setHorizontalSpacing(4);
    lower->addLayout(colours);
    auto preview = [this](const char* name, const QString& header, const QString& caption) {
        auto* l = new THLabel(tb1);
        l->setObjectName(QString::fromLatin1(name));
        l->SetHeader(header);
        l->SetCaption(caption);
        l->SetAlignment(Qt::AlignCenter);
        // Wide enough for its header: the preview shows the header whole.
        const int headerNeed = QFontMetrics(l->HeaderFont()).boundingRect(header).width() + 8;
        // The larger width wins: a header of 70 pixels needs 78 and gets it, one of 40 needs 48
        // and gets 56.
        l->setMinimumSize(std::max(56, headerNeed), 34);
        return l;
    };
    labLs = preview("labLs", QStringLiteral("Legs/sets"), QStringLiteral("2"));
    labStats = preview("labStats", QStringLiteral("Stats"), QStringLiteral("45"));
    colours->addWidget(labLs, 0, 1);
    colours->addWidget(labStats, 0, 2);
    clLegset = newColour(tb1, "clLegset", {}, false);
    clFontHls = newColour(tb1, "clFontHls", {}, false);
    clBackLS = newColour(tb1, "clBackLS", {}, false);
    clFontLs = newColour(tb1, "clFontLs", {}, false);
    clHstats = newColour(tb1, "clHstats", {}, false);
    clFontStats = newColour(tb1, "clFontStats", {}, false);
    clBackStats = newColour(tb1, "clBackStats", {}, false);
    clStatFont = newColour(tb1, "clStatFont", {}, false);
    // Both arrays follow the order of the captions, since one index picks the caption and both
    // buttons of a row.
    TKsmColorButton* const legs[] = {clLegset, clFontHls, clBackLS, clFontLs};
    TKsmColorButton* const stats[] = {clHstats, clFontStats, clBackStats, clStatFont};
    const QString captions[] = {QStringLiteral("Header background"), QStringLiteral("Font colour"),
                                QStringLiteral("Background"), QStringLiteral("Font colour")};
    // Row 0 holds the previews, so entry i goes to row i + 1: i = 2 puts "Background" in row 3
    // beside clBackLS and clBackStats.
    for (int i = 0; i < 4; ++i) {
        colours->addWidget(smallLabel(captions[i], tb1), i + 1, 0);
        colours->addWidget(legs[i], i + 1, 1);
        colours->addWidget(stats[i], i + 1, 2);
        // The group tags: 0 to 3 in the order of the captions.
        legs[i]->SetTag(i);
        stats[i]->SetTag(i);
    }
    page->addStretch(1);
}

// ---- loading --------------------------------------------------------------------

void TfrmPrefs::LoadSettings() {
    // Set for the whole load: setChecked, setCurrentIndex and setText fire the connected signals,
    // and storeValue returns at once while the flag is up.
    m_loading = true;
    for (const ksm::prefs::Setting& s : ksm::prefs::AllSettings()) {
        if (ksm::prefs::IsMenuColour(s)) continue;  // read when their page shows
        const QString name = QString::fromLatin1(s.control);
        // The search covers all nested children. A setting without a control in this window is
        // passed over.
        if (QWidget* w = findChild<QWidget*>(name)) showStored(s, w);
    }
    // storeValue ignored the toggling of chkAuto during the load, so the state that depends on it
    // is set here. The same goes for the previews below, which need the colour buttons filled
    // first.
    if (vsMlogBDO) vsMlogBDO->setEnabled(ksm::prefs::DartsBoxEnabled(chkAuto->isChecked()));
    showLabelPreviews();
    m_loading = false;
}

// Shows the stored value of `s` in `w`, choosing the setter by the widget's class. Callers set
// m_loading first, or the setter's change signal would store the value again.
void TfrmPrefs::showStored(const ksm::prefs::Setting& s, QWidget* w) {
    const QVariant v = ksm::prefs::Read(s);
    // The order of the casts matters: TValueSpinEdit is itself a QLineEdit, so it has to be tried
    // before the plain line edit. Combo boxes of kind Bool go through comboIndexOf; for other
    // kinds the stored number is the index.
    if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(v.toBool());
    else if (auto* b = qobject_cast<QComboBox*>(w))
        b->setCurrentIndex(s.kind == ksm::prefs::Kind::Bool ? comboIndexOf(b, v.toBool()) : v.toInt());
    else if (auto* cb = qobject_cast<TKsmColorButton*>(w)) cb->SetColorValue(v.toInt());
    else if (auto* sp = qobject_cast<TValueSpinEdit*>(w)) sp->setAsInteger(v.toInt());
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v.toString());
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(v.toString());
}

void TfrmPrefs::showLabelPreviews() {
    const struct {
        THLabel* label;
        TKsmColorButton *header, *headerFont, *back, *font;
    } groups[] = {{labLs, clLegset, clFontHls, clBackLS, clFontLs},
                  {labStats, clHstats, clFontStats, clBackStats, clStatFont}};
    // The colours come from the buttons, not from the settings, so the buttons must already show
    // the current values.
    for (const auto& g : groups) {
        g.label->SetHeaderColor(g.header->Color());
        g.label->SetHeaderFontColor(g.headerFont->Color());
        g.label->SetColor(g.back->Color());
        g.label->SetFontColor(g.font->Color());
    }
}

void TfrmPrefs::pageShown(int index) {
    // Pages are compared by pointer, so the tabs can be reordered without a change here. Index -1
    // gives a null page, which matches neither.
    QWidget* page = pg1->widget(index);
    if (page == tb2) LoadFunctionKeyBoxes();
    else if (page == tbMenu) LoadMenuColourBoxes();
}

// ---- storing --------------------------------------------------------------------

void TfrmPrefs::storeValue(QWidget* control, const QVariant& value) {
    // The common end of the change signals. The value is stored first, and only a successful store
    // goes on to the open windows, the viewers and the dependent controls.
    if (m_loading) return;
    const QString name = control->objectName();
    if (!ksm::prefs::Store(name, value).isValid()) {
        // Not stored (the settings file told the user why): the control
        // shows what the file still holds.
        if (const ksm::prefs::Setting* s = ksm::prefs::Find(name)) {
            // Putting the old value back fires the change signal again; without the flag that
            // would call storeValue from within itself and try another store. The flag was false
            // on entry, so clearing it afterwards is right.
            m_loading = true;
            showStored(*s, control);
            m_loading = false;
        }
        // A value that was not stored is not applied to open windows either.
        return;
    }
    ksm::prefs::ApplyToOpenWindows(name);
    ApplyToViewers();
    // Both previews are redrawn after a change of any colour button, with no test of which group
    // it belongs to.
    if (qobject_cast<TKsmColorButton*>(control)) showLabelPreviews();
    if (control == chkAuto) vsMlogBDO->setEnabled(ksm::prefs::DartsBoxEnabled(chkAuto->isChecked()));
    // The main window may have come forward when its state changed.
    if (control == chkStartmax) raise();
}

void TfrmPrefs::storeCombo(QComboBox* box) {
    // The kind of the setting decides what is stored: for Bool the meaning of the chosen item, so
    // item 1 of a box other than cmbDivider gives true; otherwise the index, so the third item
    // gives 2. A box without a setting stores nothing.
    const ksm::prefs::Setting* s = ksm::prefs::Find(box->objectName());
    if (!s) return;
    if (s->kind == ksm::prefs::Kind::Bool) storeValue(box, comboMeansTrue(box, box->currentIndex()));
    else storeValue(box, box->currentIndex());
}

void TfrmPrefs::setWallClick(int index) {
    // Index 0 is the prompt line and matches neither command.
    if (index == 1) {
        ksm::FileDialogRequest r;
        r.kind = ksm::FileDialogKind::Open;
        r.caption = QStringLiteral("Select wallpaper");
        r.filter = QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)");
        const QString file = ksm::prompter().fileDialog(r);
        // A cancelled dialog changes nothing.
        if (!file.isEmpty()) {
            // A label sends no change signal, so the path is stored by an explicit call. The label
            // is set first; if the store fails, storeValue puts the old path back.
            txtWallpaper->setText(file);
            storeValue(txtWallpaper, file);
        }
    } else if (index == 2) {
        txtWallpaper->clear();
        storeValue(txtWallpaper, QString());
    }
    // Reached on each path, a cancelled dialog included, so the box is ready for the next command.
    cmbSetWall->setCurrentIndex(0);
}
