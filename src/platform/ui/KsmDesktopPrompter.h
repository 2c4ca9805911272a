#pragma once
#include "platform/KsmPrompter.h"

namespace ksm {

// Real dialogs: message boxes show every text as plain text, never as markup.
class DesktopPrompter : public Prompter {
public:
    int message(BoxIcon icon, const QString& caption, const QString& text, const QStringList& buttons,
                int defaultButton, int escapeButton) override;
    bool inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                   bool digitsOnly) override;
    bool inputSecret(const QString& caption, const QString& label, QString& value) override;
    QString fileDialog(const FileDialogRequest& request) override;
    int runDialog(QDialog& dialog) override;

private:
    static bool askLine(const QString& caption, const QString& label, QString& value, int maxLength,
                        bool digitsOnly, bool secret);
};

// Scripted runs of the program (KSM_NONINTERACTIVE): boxes, inputs and file
// dialogs go to `boxes` (the quiet prompter), while the program's own
// dialogs (the splash among them) still show modally for whoever drives the run.
class ModalDialogsPrompter : public Prompter {
public:
    explicit ModalDialogsPrompter(std::unique_ptr<Prompter> boxes) : m_boxes(std::move(boxes)) {}
    int message(BoxIcon icon, const QString& caption, const QString& text, const QStringList& buttons,
                int defaultButton, int escapeButton) override {
        return m_boxes->message(icon, caption, text, buttons, defaultButton, escapeButton);
    }
    bool inputText(const QString& caption, const QString& label, QString& value, int maxLength,
                   bool digitsOnly) override {
        return m_boxes->inputText(caption, label, value, maxLength, digitsOnly);
    }
    bool inputSecret(const QString& caption, const QString& label, QString& value) override {
        return m_boxes->inputSecret(caption, label, value);
    }
    QString fileDialog(const FileDialogRequest& request) override { return m_boxes->fileDialog(request); }
    int runDialog(QDialog& dialog) override;

private:
    std::unique_ptr<Prompter> m_boxes;
};

} // namespace ksm
