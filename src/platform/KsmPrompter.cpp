/*
 * Keeps the current prompter in a slot that is never null, starting with a quiet one that never
 * waits for a user. Passing null to setPrompter() puts a fresh quiet one back.
 */
#include "platform/KsmPrompter.h"

#include <cstdio>

namespace ksm {
namespace {

class QuietPrompter : public Prompter {
public:
    int message(BoxIcon, const QString& caption, const QString& text, const QStringList&, int defaultButton,
                int) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
        return defaultButton;
    }
    bool inputText(const QString&, const QString&, QString&, int, bool) override { return false; }
    QString fileDialog(const FileDialogRequest&) override { return {}; }
    // No one to ask: the dialog is cancelled untouched (QDialog::Rejected).
    int runDialog(QDialog&) override { return 0; }
};

std::unique_ptr<Prompter>& currentPrompter() {
    static std::unique_ptr<Prompter> current = std::make_unique<QuietPrompter>();
    return current;
}

} // namespace

Prompter& prompter() { return *currentPrompter(); }

std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p) {
    if (!p) p = std::make_unique<QuietPrompter>();
    // The swap leaves the old prompter in `p`, so a caller can put it back later with a second
    // call.
    std::swap(currentPrompter(), p);
    return p;
}

} // namespace ksm
