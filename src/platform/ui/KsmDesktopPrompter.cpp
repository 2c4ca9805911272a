/*
 * Shows modal dialogs and turns their outcome into plain values: a button's index, a line of text
 * or a path. The two text inputs share one builder and differ only in the flags they pass it,
 * while message boxes and file dialogs are set up from their arguments before they run. Each
 * dialog made here lives on the stack with the active window as its parent, and the call returns
 * when the dialog closes.
 */
#include "platform/ui/KsmDesktopPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ksm {

// The result is the clicked button's place in `buttons`, or -1 when none of them was clicked; an
// empty list gives a single OK with index 0. A default or escape index outside the list is
// ignored.
int DesktopPrompter::message(BoxIcon icon, const QString& caption, const QString& text, const QStringList& buttons,
                             int defaultButton, int escapeButton) {
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<QPushButton*> made;
    const QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    for (const QString& c : captions) made.append(box.addButton(c, QMessageBox::ActionRole));
    if (defaultButton >= 0 && defaultButton < made.size()) box.setDefaultButton(made[defaultButton]);
    if (escapeButton >= 0 && escapeButton < made.size()) box.setEscapeButton(made[escapeButton]);
    box.exec();
    return made.indexOf(static_cast<QPushButton*>(box.clickedButton()));
}

bool DesktopPrompter::inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                                bool digitsOnly) {
    return askLine(caption, label, value, maxLength, digitsOnly, false);
}

bool DesktopPrompter::inputSecret(const QString& caption, const QString& label, QString& value) {
    return askLine(caption, label, value, 0, false, true);
}

bool DesktopPrompter::askLine(const QString& caption, const QString& label, QString& value, int maxLength,
                              bool digitsOnly, bool secret) {
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(caption);
    auto* lay = new QVBoxLayout(&dlg);
    auto* lab = new QLabel(label, &dlg);
    lab->setTextFormat(Qt::PlainText);
    lay->addWidget(lab);
    auto* edit = new QLineEdit(value, &dlg);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    if (digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // The text given (a match's title, a table's title) shows whole, from
    // its start, selected so that typing replaces it: the edit is as wide as
    // the text, up to most of the screen, and the cursor stands at the start.
    const QFontMetrics fm(edit->font());
    // A line edit's size hint holds 17 times the width of an 'x', so what remains is its frame and
    // margins.
    const int chrome = edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    const QScreen* screen = dlg.screen();
    const int most = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
    // With an 'x' of 8 pixels and a hint of 150, chrome is 150 - 136 = 14; a text 400 wide asks
    // for 418, and one 900 wide asks for 918 but gets 800 on a screen 1200 wide.
    edit->setMinimumWidth(std::min(std::max(edit->sizeHint().width(), fm.horizontalAdvance(value) + chrome + 4), most));
    // The negative length selects backwards: for 12 characters the anchor is at 12 and the cursor
    // at 0.
    edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
    lay->addWidget(edit, 0, Qt::AlignHCenter);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(bb);
    edit->setFocus();
    const bool ok = dlg.exec() == QDialog::Accepted;
    value = edit->text();
    return ok;
}

QString DesktopPrompter::fileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(QApplication::activeWindow(), r.caption, r.directory, r.filter);
    switch (r.kind) {
    case FileDialogKind::Open:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!r.confirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
    const QStringList filters = r.filter.split(QStringLiteral(";;"));
    // The index counts from 1: 2 picks filters[1], and 0 or a number past the end leaves the
    // dialog's own choice.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (r.suffixFollowsFilter) {
        // "Text file (*.txt)" -> "txt": a name typed without one gets the chosen type's extension.
        const auto follow = [&dlg](const QString& filter) {
            // For "Logs (*.log *.txt)" the pattern is "*.log *.txt" and the suffix "log"; "All
            // files (*)" yields "*", which sets nothing, so the suffix set before stays.
            const QString pattern = filter.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
            const QString suffix = pattern.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), -1);
            if (!suffix.contains(QLatin1Char('*'))) dlg.setDefaultSuffix(suffix);
        };
        // filterSelected tells only of later changes, so the filter selected at the start is
        // applied by hand; this must follow selectNameFilter.
        follow(dlg.selectedNameFilter());
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, follow);
    }
    if (!r.fileName.isEmpty() && !r.fileName.contains(QLatin1Char('*'))) dlg.selectFile(r.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    // Counts from 1 like filterIndex; a filter not found in the list gives -1 + 1 = 0. A cancelled
    // dialog leaves it untouched.
    if (r.chosenFilter) *r.chosenFilter = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return dlg.selectedFiles().first();
}

int DesktopPrompter::runDialog(QDialog& dialog) { return dialog.exec(); }

int ModalDialogsPrompter::runDialog(QDialog& dialog) { return dialog.exec(); }

} // namespace ksm
