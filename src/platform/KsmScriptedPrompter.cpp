/*
 * Answers prompts without a user, from queues filled in advance. A message or dialog asks its hook
 * first, then its queue, then falls back to the default button or a cancel; text and file prompts
 * have no hook. Boxes are recorded before the answer is worked out, so a message hook already
 * finds the current one in records().
 */
#include "platform/KsmScriptedPrompter.h"

namespace ksm {

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : m_records) out << r.text;
    return out;
}

// The hooks onMessage and onDialog stay set; only records, queued answers and the dialog count go.
void ScriptedPrompter::clear() {
    m_records.clear();
    m_buttons.clear();
    m_inputs.clear();
    m_files.clear();
    m_fileFilters.clear();
    m_dialogs.clear();
    m_dialogsRun = 0;
}

int ScriptedPrompter::message(BoxIcon icon, const QString& caption, const QString& text,
                              const QStringList& buttons, int defaultButton, int escapeButton) {
    PromptRecord r;
    r.kind = PromptRecord::Message;
    r.icon = icon;
    r.caption = caption;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.escapeButton = escapeButton;
    m_records.append(r);
    if (onMessage) {
        int a = onMessage(r);
        if (a != -2) return a;
    }
    if (!m_buttons.isEmpty()) return m_buttons.takeFirst();
    return defaultButton;
}

bool ScriptedPrompter::inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                                 bool digitsOnly) {
    PromptRecord r;
    r.kind = PromptRecord::Input;
    r.caption = caption;
    r.text = label;
    m_records.append(r);
    if (m_inputs.isEmpty()) return false;
    auto [ok, v] = m_inputs.takeFirst();
    // Letters go before the cut: "a12b3" with a limit of 2 gives "12", where cutting first would
    // leave only "1".
    if (digitsOnly) {
        QString d;
        for (QChar c : v)
            if (c.isDigit()) d += c;
        v = d;
    }
    if (maxLength > 0) v = v.left(maxLength);
    value = v;
    return ok;
}

bool ScriptedPrompter::inputSecret(const QString& caption, const QString& label, QString& value) {
    return inputText(caption, label, value, 0, false);
}

QString ScriptedPrompter::fileDialog(const FileDialogRequest& request) {
    PromptRecord r;
    r.kind = PromptRecord::File;
    r.caption = request.caption;
    r.file = request;
    m_records.append(r);
    if (m_files.isEmpty()) return QString();
    // answerFile() appends to both lists together, so one emptiness check covers both, and the two
    // takes must stay paired.
    const int filter = m_fileFilters.takeFirst();
    if (request.chosenFilter) *request.chosenFilter = filter > 0 ? filter : request.filterIndex;
    return m_files.takeFirst();
}

int ScriptedPrompter::runDialog(QDialog& dialog) {
    ++m_dialogsRun;
    if (onDialog) {
        const int a = onDialog(dialog);
        if (a != FallThrough) return a;
    }
    if (m_dialogs.isEmpty()) return 0;  // QDialog::Rejected: cancelled untouched
    // The script leaves the queue before it runs, so a dialog it opens in turn takes the next
    // answer.
    const int a = m_dialogs.takeFirst()(dialog);
    return a == FallThrough ? 0 : a;
}

ScriptedPrompter& installScriptedPrompter() {
    auto p = std::make_unique<ScriptedPrompter>();
    ScriptedPrompter& ref = *p;
    setPrompter(std::move(p));
    return ref;
}

} // namespace ksm
