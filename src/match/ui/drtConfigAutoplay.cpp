/*
 * Edits practice templates: a name, a list of scores and a highest checkout, kept in the database.
 * The template being edited lives in the widgets themselves: the "Tag" property of lstScore holds
 * its id, 0 when it has none yet, and the first status panel reads "New" while a new one is
 * unsaved. Double-clicking a template or pressing New fills the editor, the keys caught by
 * eventFilter change the lists, and a successful Save or delete empties the editor again. Database
 * calls run inside GuardCommand, and the load, save and delete handlers stop when it returns
 * false, leaving the editor as it was.
 */
#include "match/ui/drtConfigAutoplay.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/ui/drtUtilsUi.h"
#include "match/drtConfigAutoplay_Rules.h"
#include "match/drtRules.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// More than a caption: closeEvent and ScoreKey compare the first status panel with this text to
// learn whether a new template is open.
const QString kNew = QStringLiteral("New");
const QString kNoName = QStringLiteral("Enter description...");
constexpr int kDefaultCheckout = 60;
} // namespace

TfrmConfigAutoplay::TfrmConfigAutoplay(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConfigAutoplay"));
    setWindowTitle(QStringLiteral("Create or edit practice templates"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB4, 0xBA, 0xC5));
    setPalette(pal);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* tool = new QToolBar(this);
    tool->setObjectName(QStringLiteral("ToolBar1"));
    auto button = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, tool);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        tool->addWidget(b);
        return b;
    };
    cmdClose = button("cmdClose", QStringLiteral("Close"), QStringLiteral("Close window"));
    cmdNew = button("cmdNew", QStringLiteral("New"), QStringLiteral("New template..."));
    cmdSave = button("cmdSave", QStringLiteral("Save"), QStringLiteral("Save template..."));
    box->addWidget(tool);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 8, 8);
    txtSettingsName = new QLineEdit(this);
    txtSettingsName->setObjectName(QStringLiteral("txtSettingsName"));
    txtSettingsName->setMaxLength(50);
    lstScore = new QListWidget(this);
    lstScore->setObjectName(QStringLiteral("lstScore"));
    rxCheckout = new TValueSpinEdit(this);
    rxCheckout->setObjectName(QStringLiteral("rxCheckout"));
    rxCheckout->setValueType(vtInteger);
    rxCheckout->setDecimal(0);
    rxCheckout->setMinValue(20);
    rxCheckout->setMaxValue(170);
    rxCheckout->setEditorEnabled(false);
    rxCheckout->setToolTip(QStringLiteral("Maximum random checkout"));
    lstSavePractice = new QListWidget(this);
    lstSavePractice->setObjectName(QStringLiteral("lstSavePractice"));
    lstSavePractice->setToolTip(
        QStringLiteral("Doubleclick to edit a template.\r\nPress DELETE key to remove a template."));
    grid->addWidget(new QLabel(QStringLiteral("Template name"), this), 0, 0);
    grid->addWidget(txtSettingsName, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Random scores"), this), 2, 0);
    grid->addWidget(lstScore, 3, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Highest random checkout"), this), 6, 0);
    grid->addWidget(rxCheckout, 7, 0);
    grid->addWidget(new QLabel(QStringLiteral("Practice templates"), this), 0, 1);
    grid->addWidget(lstSavePractice, 1, 1, 4, 1);
    auto* help = new QLabel(QStringLiteral("Click the listbox and then....\r\n\r\nPress DELETE key to delete a score."
                                           "\r\n\r\nPress INSERT key to insert a new score"),
                            this);
    help->setWordWrap(true);
    grid->addWidget(help, 5, 1, 3, 1);
    box->addLayout(grid, 1);
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("stBar"));
    bar->setSizeGripEnabled(false);
    // Panel 0 carries the "New" mark, panel 1 the number of scores, and panel 2, which takes the
    // remaining width, the message about a loaded template.
    for (int i = 0; i < 3; ++i) {
        stPanels[i] = new QLabel(bar);
        bar->addWidget(stPanels[i], i == 2 ? 1 : 0);
    }
    box->addWidget(bar);
    resize(520, 420);

    connect(cmdClose, &QPushButton::clicked, this, &TfrmConfigAutoplay::cmdCloseClick);
    connect(cmdNew, &QPushButton::clicked, this, &TfrmConfigAutoplay::cmdNewClick);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
    connect(lstSavePractice, &QListWidget::itemDoubleClicked, this, [this] { lstSavePracticeDblClick(); });
    // The -1 here and the +1 below take back a step of one before NextCheckoutStep picks the
    // value. With 61 in the box after the upper arrow it is asked from 60 upwards; with 59 after
    // the lower arrow, from 60 downwards.
    connect(rxCheckout, &TValueSpinEdit::OnTopClick, this,
            [this] { rxCheckout->setAsInteger(NextCheckoutStep(rxCheckout->AsInteger() - 1, true)); });
    connect(rxCheckout, &TValueSpinEdit::OnBottomClick, this,
            [this] { rxCheckout->setAsInteger(NextCheckoutStep(rxCheckout->AsInteger() + 1, false)); });
    // The filter sees the keys before the widgets do, which is how Insert, Delete and F1 get their
    // meaning here without subclassing the lists or the edit.
    lstScore->installEventFilter(this);
    lstSavePractice->installEventFilter(this);
    txtSettingsName->installEventFilter(this);

    // Needs the status panels and the editor widgets to exist already. The name is set afterwards
    // because ResetEditor writes its own placeholder into it.
    ResetEditor();
    txtSettingsName->setText(QStringLiteral("Enter template name..."));
    FillTemplates();
}

int TfrmConfigAutoplay::TemplateId() const { return lstScore->property("Tag").toInt(); }

// The id travels in UserRole, so the other handlers do not depend on the visible text. The list is
// cleared before the guarded read, so a failed read leaves no old rows behind. Items built with
// the list as parent are appended to it and owned by it.
void TfrmConfigAutoplay::FillTemplates() {
    lstSavePractice->clear();
    GuardCommand([&] {
        for (const AutoplayTemplateItem& t : OpenAutoplayTemplates()) {
            auto* item = new QListWidgetItem(QStringLiteral("%1 - %2").arg(t.theDate, t.title), lstSavePractice);
            item->setData(Qt::UserRole, t.id);
        }
    });
}

// Leaves no template open: with the id at 0, the list empty and the "New" mark gone, ScoreKey
// refuses Insert and Delete, and closeEvent asks nothing.
void TfrmConfigAutoplay::ResetEditor() {
    txtSettingsName->setText(kNoName);
    txtSettingsName->setEnabled(false);
    cmdSave->setEnabled(false);
    lstScore->clear();
    lstScore->setProperty("Tag", 0);
    rxCheckout->setAsInteger(kDefaultCheckout);
    for (QLabel* p : stPanels) p->clear();
}

void TfrmConfigAutoplay::ShowScoreCount() { stPanels[1]->setText(QString::number(lstScore->count())); }

void TfrmConfigAutoplay::lstSavePracticeDblClick() {
    QListWidgetItem* item = lstSavePractice->currentItem();
    if (!item) return;
    const int id = item->data(Qt::UserRole).toInt();
    QStringList scores;
    int highest = 0;
    QString title;
    // Both reads go into local variables first, so a failure in the second one cannot leave the
    // editor with the scores of one template and the name of another.
    if (!GuardCommand([&] {
        LoadAutoplayScores(id, scores);
        LoadAutoplayTemplate(id, highest, title);
    }))
        return;
    lstScore->clear();
    lstScore->addItems(scores);
    // From here on Save passes this id to SaveAutoplayTemplate instead of 0.
    lstScore->setProperty("Tag", id);
    txtSettingsName->setText(title);
    rxCheckout->setAsInteger(highest);
    txtSettingsName->setEnabled(true);
    cmdSave->setEnabled(true);
    // Removes a "New" mark left from before; otherwise closing would ask about a new template
    // while a stored one is loaded.
    stPanels[0]->clear();
    stPanels[2]->setText(QStringLiteral("Loaded \"%1\" for editing..").arg(title));
    ShowScoreCount();
}

void TfrmConfigAutoplay::cmdNewClick() {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Create new autoplay template ?")) !=
        mrYes)
        return;
    txtSettingsName->setText(kNoName);
    txtSettingsName->setEnabled(true);
    txtSettingsName->setFocus();
    lstScore->clear();
    lstScore->setProperty("Tag", 0);
    rxCheckout->setAsInteger(kDefaultCheckout);
    stPanels[0]->setText(kNew);
    stPanels[2]->clear();
    ShowScoreCount();
    // The list was just emptied, so this switches Save off. ScoreKey turns it on once a first
    // score is in.
    cmdSave->setEnabled(lstScore->count() > 0);
}

// Returns false when the guarded write did not go through, and the editor then keeps its contents.
// On success ResetEditor also removes the "New" mark. Pass false for refill when the window is
// about to close and the template list is no longer needed.
bool TfrmConfigAutoplay::Save(bool refill) {
    QList<int> scores;
    for (int i = 0; i < lstScore->count(); ++i) scores << lstScore->item(i)->text().toInt();
    if (!GuardCommand([&] {
        SaveAutoplayTemplate(TemplateId(), txtSettingsName->text(), scores, rxCheckout->AsInteger());
    }))
        return false;
    if (refill) FillTemplates();
    ResetEditor();
    return true;
}

bool TfrmConfigAutoplay::cmdSaveClick() { return Save(true); }

// Goes through close() and not done(), so that closeEvent can ask about an unsaved new template.
void TfrmConfigAutoplay::cmdCloseClick() { close(); }

void TfrmConfigAutoplay::closeEvent(QCloseEvent* e) {
    // The order of the conditions matters: the question appears only for a new template, and Save
    // runs only after Yes. Answering No closes the window and drops the template.
    if (stPanels[0]->text() == kNew &&
        AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"),
                 QStringLiteral("The new template is not saved. Save template ?")) == mrYes &&
        !Save(false)) {
        e->ignore();  // keep the unsaved template rather than lose it
        return;
    }
    QDialog::closeEvent(e);
}

bool TfrmConfigAutoplay::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == lstScore) {
            // Called for any key, but Insert and Delete alone are swallowed afterwards; arrow keys
            // and the rest still reach the list for normal navigation.
            ScoreKey(key);
            if (key == Qt::Key_Insert || key == Qt::Key_Delete) return true;
        } else if (watched == lstSavePractice) {
            TemplateKey(key);
            if (key == Qt::Key_Delete) return true;
        } else if (watched == txtSettingsName && key == Qt::Key_F1) {
            ShowMessage(QStringLiteral("Enter the desciption of the template in this box.\r\nThe desciption will be "
                                       "the displayed name in the right hand listbox."));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmConfigAutoplay::ScoreKey(int key) {
    if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
        // Refuses when no template is open at all. A stored template whose scores were all deleted
        // still has its id, say 12, so Insert keeps working there.
        if (lstScore->count() == 0 && TemplateId() < 1 && stPanels[0]->text() != kNew) {
            ShowMessage(QStringLiteral(
                "No entries in list. Click the \"New\" button in the toolbar to create a new template"));
        } else if (key == Qt::Key_Insert) {
            QString value = QStringLiteral("60");
            if (InputNumberBox(value, QStringLiteral("Enter score"), ProductLine()) == mrOk) {
                bool ok = false;
                // Text that is not a number counts as 0 and then has to pass IsValidScore like any
                // other entry.
                int score = value.toInt(&ok);
                if (!ok) score = 0;
                if (IsValidScore(score, false)) {
                    const int row = lstScore->currentRow();
                    // The new score goes in front of the current row, or to the end when there is
                    // none. With 60, 45, 100 and row 1 current, entering 80 gives 60, 80, 45, 100.
                    lstScore->insertItem(row < 0 ? lstScore->count() : row, QString::number(score));
                }
            }
            ShowScoreCount();
        } else if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"), QStringLiteral("Delete this score ?")) ==
                   mrYes) {
            // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is
            // needed.
            if (QListWidgetItem* item = lstScore->currentItem()) delete item;
            ShowScoreCount();
        }
    }
    // Runs after other keys as well and keeps the rule that a template without scores cannot be
    // saved.
    cmdSave->setEnabled(lstScore->count() > 0);
}

void TfrmConfigAutoplay::TemplateKey(int key) {
    if (key != Qt::Key_Delete) return;
    // Keeps at least one template in the list: with two, one may go; with one, the message appears
    // instead.
    if (lstSavePractice->count() < 2) {
        ShowMessage(QStringLiteral("There must be more than 1 item in the list to delete a template"));
        return;
    }
    QListWidgetItem* item = lstSavePractice->currentItem();
    if (!item) return;
    if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"), QStringLiteral("Delete this template ?")) != mrYes)
        return;
    if (!GuardCommand([&] {
        DeleteAutoplayTemplate(item->data(Qt::UserRole).toInt());
    }))
        return;
    // The deleted template may be the one loaded, so the editor is emptied whichever it was;
    // otherwise Save could still use the deleted id. FillTemplates destroys the list items, so
    // item must not be used after it.
    ResetEditor();
    FillTemplates();
}

// The editor lives on the stack and ends with this call, so runDialog has to block until the
// window is closed.
void ShowAutoplayEditor(QWidget* parent) {
    TfrmConfigAutoplay editor(parent);
    ksm::prompter().runDialog(editor);
}
