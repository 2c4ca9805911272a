#pragma once
// A prompter for tests: records every box and answers from a queue.

#include "platform/KsmPrompter.h"

#include <QList>
#include <QVariant>
#include <functional>

namespace ksm {

struct PromptRecord {
    enum Kind { Message, Input, File } kind = Message;
    BoxIcon icon = BoxIcon::None;
    QString caption;
    QString text;
    QStringList buttons;
    int defaultButton = 0;
    int escapeButton = -1;
    FileDialogRequest file;
};

class ScriptedPrompter : public Prompter {
public:
    static constexpr int Closed = -1;  // the box closed without a button

    // Answers are taken in order; with none queued a message gets its default
    // button, an input is cancelled and a file dialog cancelled.
    void answerButton(int index) { m_buttons.append(index); }
    void answerClosed() { m_buttons.append(Closed); }
    void answerInput(bool ok, const QString& value) { m_inputs.append({ok, value}); }
    void answerFile(const QString& path) { answerFile(path, 0); }
    // The path with the filter (from 1) the user chose; 0 keeps the one the
    // dialog opened with.
    void answerFile(const QString& path, int filterIndex) {
        m_files.append(path);
        m_fileFilters.append(filterIndex);
    }
    // Called for every message box before the queue is read (may return -2 to fall through).
    std::function<int(const PromptRecord&)> onMessage;

    // A test's part in a modal dialog: it may fill the dialog's controls as
    // a person does and press its buttons, and returns the dialog's result
    // (QDialog::Accepted, QDialog::Rejected; a standing answer may give
    // FallThrough to leave the dialog to the queue).
    using DialogScript = std::function<int(QDialog&)>;
    static constexpr int FallThrough = -2;
    // Answers for the coming dialogs, in order: a script, or a bare result
    // given without touching the dialog (as a box is answered). With none
    // queued a dialog is cancelled untouched.
    void answerDialog(DialogScript script) { m_dialogs.append(std::move(script)); }
    void answerDialog(int result) {
        m_dialogs.append([result](QDialog&) { return result; });
    }
    // Called for every dialog before the queue is read (a fixture's standing
    // answer to one kind of dialog; FallThrough leaves others to the queue).
    DialogScript onDialog;
    // Dialogs run so far (they leave no record: records() holds the boxes).
    int dialogsRun() const { return m_dialogsRun; }

    const QList<PromptRecord>& records() const { return m_records; }
    QStringList texts() const;
    QString lastText() const { return m_records.isEmpty() ? QString() : m_records.last().text; }
    void clear();

    int message(BoxIcon icon, const QString& caption, const QString& text, const QStringList& buttons,
                int defaultButton, int escapeButton) override;
    bool inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                   bool digitsOnly) override;
    // Answered from the same queue as inputText; the answer is not recorded.
    bool inputSecret(const QString& caption, const QString& label, QString& value) override;
    QString fileDialog(const FileDialogRequest& request) override;
    int runDialog(QDialog& dialog) override;

private:
    QList<PromptRecord> m_records;
    QList<int> m_buttons;
    QList<QPair<bool, QString>> m_inputs;
    QStringList m_files;
    QList<int> m_fileFilters;
    QList<DialogScript> m_dialogs;
    int m_dialogsRun = 0;
};

// Installs a fresh scripted prompter and returns it (owned by the prompter slot).
ScriptedPrompter& installScriptedPrompter();

} // namespace ksm
