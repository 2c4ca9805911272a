// The pages "Shortcuts - Printing", "Extended settings" and "Menu and
// background" of the "Options" window, with the F-key presets of table Fkeys.
#include "settings/ui/drtPrefs.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtFunctionKeys.h"
#include "data/ui/KsmColorButton.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/drtRules.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "reports/Xcanvas.h"
#include "reports/ui/KsmPrintRunner.h"
#include "settings/KsmPrefs.h"
#include "settings/ui/drtPrefs_Apply.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The key codes run on from here, so F12 is 112 + 11 = 123.
constexpr int kVirtualKeyF1 = 112;
const QString kQuote = QStringLiteral("\"");

// The format is fixed to plain text because a QLabel otherwise guesses, and could take a caption
// for rich text.
QLabel* fixedText(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// The form is created without a parent. The caller has to hand it to addLayout() or setLayout(),
// which then takes ownership; the margins set here may be overridden afterwards.
QFormLayout* compactForm() {
    auto* f = new QFormLayout;
    f->setContentsMargins(6, 2, 6, 4);
    f->setVerticalSpacing(3);
    f->setHorizontalSpacing(6);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return f;
}

} // namespace

// ---- page "Shortcuts - Printing" --------------------------------------------------

void TfrmPrefs::buildShortcutsPage() {
    auto* page = new QVBoxLayout(tb2);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);
    page->addWidget(fixedText(QStringLiteral("Click boxes to edit keyboard shortcut values"), tb2));
    const QString groups[] = {QStringLiteral("Function key pressed"), QStringLiteral("Function key + shift key pressed")};
    // The outer pass picks the group, 0 for plain keys and 1 for Shift, and the inner pass its
    // twelve columns, with the key's name in row 0 above its box in row 1.
    for (int shift = 0; shift < 2; ++shift) {
        auto* group = new QGroupBox(groups[shift], tb2);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(4, 2, 4, 4);
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(0);
        for (int i = 0; i < 12; ++i) {
            const int fkey = kVirtualKeyF1 + i;
            auto* key = fixedText(QStringLiteral("F%1").arg(i + 1), group);
            key->setAlignment(Qt::AlignCenter);
            grid->addWidget(key, 0, i);
            auto* box = new QPushButton(group);
            // The name joins key code and Shift state, so F1 alone is "F112_0" and Shift+F12 is
            // "F123_1".
            box->setObjectName(QStringLiteral("F%1_%2").arg(fkey).arg(shift));
            // EditFunctionKey reads these two properties back to learn which preset it is editing,
            // so their names and meaning must stay the same in both places.
            box->setProperty("Tag", fkey);
            box->setProperty("Shift", shift);
            box->setFixedSize(32, 22);
            // The box is captured by value because the local pointer ends with this pass of the
            // loop, while the connection lives on.
            connect(box, &QPushButton::clicked, this, [this, box] { EditFunctionKey(box); });
            grid->addWidget(box, 1, i);
            // The plain keys fill slots 0 to 11 and the Shift keys 12 to 23: Shift+F5 has shift 1
            // and i 4, which gives slot 16. FunctionKeyBox relies on this same order.
            FKeyBoxes[static_cast<size_t>(shift * 12 + i)] = box;
        }
        page->addWidget(group);
    }
    page->addWidget(fixedText(QStringLiteral("When game shot, you can presse the ") + kQuote + QStringLiteral("END") +
                                  kQuote + QStringLiteral(" key instead of entering the score"),
                              tb2));
    cmdPrintTemplate = new QPushButton(QStringLiteral("Print template"), tb2);
    cmdPrintTemplate->setObjectName(QStringLiteral("cmdPrintTemplate"));
    connect(cmdPrintTemplate, &QPushButton::clicked, this, &TfrmPrefs::cmdPrintTemplateClick);
    page->addWidget(cmdPrintTemplate, 0, Qt::AlignLeft);

    auto* bdo = new QGroupBox(QStringLiteral("Matchlog - BDO styled printout"), tb2);
    auto* grid = new QGridLayout(bdo);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setVerticalSpacing(3);
    // The five settings of this group have no entry in kRules, so ApplyToOpenWindows does nothing
    // for their names.
    cmbWbdo = newCombo(bdo, "cmbWbdo",
                       {QStringLiteral("Print both score and points left"), QStringLiteral("Print only scores")});
    chkAuto = newCheck(bdo, "chkAuto", QStringLiteral("Automatic"));
    // The limit moves in steps of three darts, 30, 33 and so on up to 63, which is 10 to 21 full
    // turns.
    vsMlogBDO = newSpin(bdo, "vsMlogBDO", 30, 63, 3);
    spMaxLegs = newSpin(bdo, "spMaxLegs", 1, 60, 1);
    chkLeft = newCheck(bdo, "chkLeft", QStringLiteral("Print from left to right in BICC games"));
    grid->addWidget(cmbWbdo, 0, 0, 1, 2);
    grid->addWidget(chkAuto, 0, 2, 1, 2);
    grid->addWidget(fixedText(QStringLiteral("Max no. of darts pr. leg"), bdo), 1, 0);
    grid->addWidget(vsMlogBDO, 1, 1);
    grid->addWidget(fixedText(QStringLiteral("Max no. of legs pr. page"), bdo), 1, 2);
    grid->addWidget(spMaxLegs, 1, 3);
    grid->addWidget(chkLeft, 2, 0, 1, 4);
    page->addWidget(bdo);
    // This box is placed in no layout, so it has to stay hidden; shown, it would sit at the top
    // left corner of the page over other controls.
    chkFullName = new QCheckBox(QStringLiteral("Show full name in Pairs Round Robin"), tb2);
    chkFullName->setObjectName(QStringLiteral("chkFullName"));
    chkFullName->setVisible(false);
    page->addStretch(1);
}

// Key and Shift state are checked before the index is formed, so a pair outside the range gives
// null and not a read past the array. Within it, F6 with Shift gives 1 * 12 + 117 - 112 = 17. The
// result is also null until buildShortcutsPage has run.
QPushButton* TfrmPrefs::FunctionKeyBox(int fkey, int shiftNumber) const {
    if (fkey < kVirtualKeyF1 || fkey >= kVirtualKeyF1 + 12 || shiftNumber < 0 || shiftNumber > 1) return nullptr;
    return FKeyBoxes[static_cast<size_t>(shiftNumber * 12 + fkey - kVirtualKeyF1)];
}

void TfrmPrefs::LoadFunctionKeyBoxes() {
    // The boxes are cleared first because the table may have no row for some keys, and an old text
    // would otherwise remain. The page must have been built, since the pointers are used
    // unchecked.
    for (QPushButton* box : FKeyBoxes) box->setText(QString());
    // Without a database (or its Fkeys table) the boxes stay empty.
    ReadQuietly([&] {
        // A row with a key outside F1 to F12 finds no box and is skipped. If two rows name the
        // same key, the later one is shown.
        for (const TFunctionKeyRow& row : ReadFunctionKeyRows(SharedDb()))
            if (QPushButton* box = FunctionKeyBox(row.fkey, row.shift ? 1 : 0)) box->setText(row.value);
    });
}

// The template is made from the texts now shown in the boxes, not from a fresh read of the table.
// Both lists hold twelve entries in key order, with empty texts kept so that the positions still
// match the keys.
void TfrmPrefs::cmdPrintTemplateClick() {
    QStringList plain, shifted;
    for (int i = 0; i < 12; ++i) {
        plain << FunctionKeyBox(kVirtualKeyF1 + i, 0)->text();
        shifted << FunctionKeyBox(kVirtualKeyF1 + i, 1)->text();
    }
    // The lists are captured by reference, so the callback must run before this method returns.
    // The printer is checked inside it, that is, when the device is about to be drawn on.
    PrintAfterDialog(true, [&](KsmReportDevice& device) {
        if (ksm::printServices().printerInstalled()) PrintFunctionKeyTemplate(device, plain, shifted);
    });
}

// The box's present text is passed in as the starting value, and the same variable brings back the
// answer. When the prompt returns false, neither the box nor the table is touched.
void TfrmPrefs::EditFunctionKey(QPushButton* box) {
    QString text = box->text();
    if (!ksm::prompter().inputText(ProgramTitle, QStringLiteral("Enter new value"), text, 3, true)) return;
    box->setText(text);
    StoreFunctionKey(text, box->property("Tag").toInt(), box->property("Shift").toInt());
}

void TfrmPrefs::StoreFunctionKey(const QString& text, int fkey, int shiftNumber) {
    // A text that is no number presets 0.
    bool ok = false;
    // Blanks around the number are ignored, so " 60 " gives 60, while an empty text fails the
    // conversion and ends up as 0.
    int value = text.trimmed().toInt(&ok);
    if (!ok) value = 0;
    // The second argument lets 0 through; without it the 0 made from an empty text could not be
    // stored.
    if (!IsValidScore(value, true)) return;
    bool stored = false;
    // The flag starts as false and is set only by a finished store, so the windows are not told to
    // reload otherwise. The leading :: picks the free function; without it the name would find
    // this method itself.
    GuardCommand([&] { stored = ::StoreFunctionKey(SharedDb(), fkey, shiftNumber == 1, value); });
    if (!stored) return;
    // This comes after the store because the windows read their presets from the table again.
    ksm::prefs::ReloadFunctionKeys();
}

// ---- page "Extended settings" -----------------------------------------------------

void TfrmPrefs::buildExtendedPage() {
    // The page has two columns: score grid colours and averages on the left, area backgrounds,
    // sound prefixes and player names on the right.
    auto* page = new QHBoxLayout(tb3);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    page->addLayout(left);
    auto* grids = compactForm();
    grids->setContentsMargins(0, 0, 0, 0);
    left->addLayout(grids);
    // The last argument, false, turns off the colour's name beside the box, unlike on the menu
    // page, which keeps the default of true.
    clDivider = newColour(tb3, "clDivider", {}, false);
    cmbDivider = newCombo(tb3, "cmbDivider", {QStringLiteral("Show"), QStringLiteral("Hide")});
    cmbDivider->setMinimumContentsLength(5);
    clScores = newColour(tb3, "clScores", {}, false);
    clLeft = newColour(tb3, "clLeft", {}, false);
    spRows = newSpin(tb3, "spRows", 4, 8, 1);
    clTons = newColour(tb3, "clTons", {}, false);
    clMax = newColour(tb3, "clMax", QStringLiteral("Set the colour for scores from the value in the box to the right"),
                      false);
    // The top of the range is the highest score three darts can make, 3 * 60 = 180. With 140 set
    // here, scores from 140 up take the clMax colour.
    spMax = newSpin(tb3, "spMax", 101, 180, 1);
    spMax->setToolTip(QStringLiteral("Set the from value for the colour"));
    clBorder = newColour(tb3, "clBorder",
                         QStringLiteral("The colour of the border surrounding the score sheet when a sheet is active"),
                         false);
    // One handler for the grid colours picks the value by the box's Tag.
    TKsmColorButton* const tagged[] = {clDivider, clScores, clTons, clLeft, clMax};
    // The tags follow the array, not the rows on screen: clTons gets 2 and clLeft 3, though clLeft
    // is shown first. Rows may be moved freely, but a new order in the array changes the tags.
    for (int i = 0; i < 5; ++i) tagged[i]->SetTag(i);
    grids->addRow(QStringLiteral("Divider colour"), clDivider);
    grids->addRow(QStringLiteral("Divider"), cmbDivider);
    grids->addRow(QStringLiteral("Scores colour"), clScores);
    grids->addRow(QStringLiteral("Points left colour"), clLeft);
    grids->addRow(QStringLiteral("Visible rows in scoresheet"), spRows);
    grids->addRow(QStringLiteral("Tons colour"), clTons);
    // A form row has one field, so the colour and its starting score are put in a layout of their
    // own to share the row.
    auto* max = new QHBoxLayout;
    max->setSpacing(4);
    max->addWidget(clMax);
    max->addWidget(spMax);
    grids->addRow(QStringLiteral("Maximum(s) colour"), max);
    grids->addRow(QStringLiteral("Border colour"), clBorder);

    auto* averages = new QGroupBox(QStringLiteral("Averages"), tb3);
    auto* avForm = compactForm();
    averages->setLayout(avForm);
    cmbAveSize = newCombo(averages, "cmbAveSize", {QStringLiteral("Small"), QStringLiteral("Large")});
    cmbAveSize->setMinimumContentsLength(6);
    avForm->addRow(QStringLiteral("Size"), cmbAveSize);
    left->addWidget(averages);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    page->addLayout(right);
    auto* backs = compactForm();
    backs->setContentsMargins(0, 0, 0, 0);
    right->addLayout(backs);
    clBackTop = newColour(tb3, "clBackTop", {}, false);
    clBackM = newColour(tb3, "clBackM", {}, false);
    clBackL = newColour(tb3, "clBackL", {}, false);
    clBackR = newColour(tb3, "clBackR", {}, false);
    // Captions and boxes are paired by index, so both arrays must change together: index 2 joins
    // "Left background" with clBackL and gives it tag 2.
    const QString backCaptions[] = {QStringLiteral("Top background"), QStringLiteral("Middle background"),
                                    QStringLiteral("Left background"), QStringLiteral("Right background")};
    TKsmColorButton* const backBoxes[] = {clBackTop, clBackM, clBackL, clBackR};
    for (int i = 0; i < 4; ++i) {
        backBoxes[i]->SetTag(i);
        backs->addRow(backCaptions[i], backBoxes[i]);
    }
    auto* sound = new QGroupBox(QStringLiteral("Sound"), tb3);
    auto* soundForm = compactForm();
    sound->setLayout(soundForm);
    txtScPre = newText(sound, "txtScPre");
    txtOpre = newText(sound, "txtOpre");
    txtLeg = newText(sound, "txtLeg");
    txtSet = newText(sound, "txtSet");
    txtGsm = newText(sound, "txtGsm");
    const QString soundCaptions[] = {QStringLiteral("Score prefix"), QStringLiteral("Outshot prefix"),
                                     QStringLiteral("Leg end prefix"), QStringLiteral("Set end prefix"),
                                     QStringLiteral("Match end prefix")};
    // The order has to match soundCaptions, since the loop below pairs the two by position.
    QLineEdit* const prefixes[] = {txtScPre, txtOpre, txtLeg, txtSet, txtGsm};
    for (int i = 0; i < 5; ++i) {
        prefixes[i]->setFixedWidth(56);
        soundForm->addRow(soundCaptions[i], prefixes[i]);
    }
    right->addWidget(sound);
    auto* names = new QGroupBox(QStringLiteral("Main screen player names"), tb3);
    auto* namesForm = compactForm();
    names->setLayout(namesForm);
    // Neither this choice nor the sound prefixes above have an entry in kRules, so
    // ApplyToOpenWindows leaves the X01 windows alone for them.
    cmbNames = newCombo(names, "cmbNames", {QStringLiteral("Firstname Lastname"), QStringLiteral("Lastname")});
    cmbNames->setMinimumContentsLength(10);
    namesForm->addRow(QStringLiteral("Show"), cmbNames);
    right->addWidget(names);
    right->addStretch(1);
}

// ---- page "Menu and background" ---------------------------------------------------

void TfrmPrefs::buildMenuPage() {
    auto* page = compactForm();
    tbMenu->setLayout(page);
    page->setContentsMargins(6, 6, 6, 4);
    const QString captions[] = {QStringLiteral("Item background"), QStringLiteral("Separator background"),
                                QStringLiteral("Separator"),       QStringLiteral("Font"),
                                QStringLiteral("Font disabled"),   QStringLiteral("Gutter"),
                                QStringLiteral("Gradient start"),  QStringLiteral("Gradient end"),
                                QStringLiteral("Main screen background")};
    // The names count from 1 but the arrays from 0, so clM9 is kept in slot 8 and takes the last
    // caption, "Main screen background".
    for (int n = 1; n <= 9; ++n) {
        // The byte array is held in a local because constData() points into it; the pointer is
        // good only until this pass of the loop ends.
        const QByteArray name = "clM" + QByteArray::number(n);
        TKsmColorButton* box = newColour(tbMenu, name.constData());
        MenuColourBoxes[static_cast<size_t>(n - 1)] = box;
        page->addRow(captions[n - 1], box);
    }
}

// The object name given in buildMenuPage is the link to the setting, so that page has to be built
// first. A box whose name has no setting keeps its colour. The stored value is passed on as an
// integer, without going through ReadColour.
void TfrmPrefs::LoadMenuColourBoxes() {
    for (TKsmColorButton* box : MenuColourBoxes)
        if (const ksm::prefs::Setting* s = ksm::prefs::Find(box->objectName()))
            box->SetColorValue(ksm::prefs::Read(*s).toInt());
}
