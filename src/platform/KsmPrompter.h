#pragma once
// The one service through which the program asks and tells the user.
// The desktop prompter shows real dialogs; tests install a scripted one that
// records every text and hands back the answers the test set.

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;

namespace ksm {

enum class BoxIcon { None, Error, Information, Warning, Question };

// What a file dialog is for; the caller gives the caption, folder and filter.
enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString directory;
    QString fileName;       // proposed name (save) or pattern
    QString filter;         // Qt filter text: "Kestrum DB (*.ksm);;All files (*)"
    QString defaultSuffix;  // appended by the dialog when the name has none
    bool confirmOverwrite = true;
    int filterIndex = 1;               // the filter (from 1) chosen when the dialog opens
    bool suffixFollowsFilter = false;  // the default suffix becomes the chosen filter's extension
    int* chosenFilter = nullptr;       // when set, receives the filter (from 1) the user chose
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box. Returns the 0-based index of the button pressed, or -1 when
    // the box was closed without a button (callers treat that as the last
    // "negative" button, see the wrappers in drtUtils).
    virtual int message(BoxIcon icon, const QString& caption, const QString& text, const QStringList& buttons,
                        int defaultButton, int escapeButton) = 0;

    // A one-line text input. Returns true for OK. `value` comes back with the
    // edit's text whatever the answer. `maxLength` 0 means no limit; with
    // `digitsOnly` only 0-9 can be typed.
    virtual bool inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                           bool digitsOnly) = 0;

    // A one-line input whose text is never shown (passwords). Returns true
    // for OK with the text in `value`. A prompter that cannot hide the text
    // asks nothing and returns false.
    virtual bool inputSecret(const QString& caption, const QString& label, QString& value) {
        (void)caption;
        (void)label;
        (void)value;
        return false;
    }

    // A file or folder dialog. Returns the chosen path, or an empty text when cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;

    // Runs one of the program's modal dialogs, set up by its caller, and
    // returns its result (QDialog::Accepted, QDialog::Rejected or the code
    // the dialog closed with). The caller then reads the dialog's values
    // through its getters. Every modal dialog runs through here, so a test
    // answers a dialog as it answers a box.
    virtual int runDialog(QDialog& dialog) = 0;
};

// The installed prompter. Before one is installed a quiet one answers with the
// default button and logs the text to stderr (so a core-only program never blocks).
Prompter& prompter();
// Installs a prompter (ownership taken); returns the previous one.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p);

} // namespace ksm
