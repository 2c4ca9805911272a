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

private:
    static bool askLine(const QString& caption, const QString& label, QString& value, int maxLength,
                        bool digitsOnly, bool secret);
};

} // namespace ksm
