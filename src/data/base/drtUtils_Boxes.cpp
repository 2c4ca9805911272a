/*
 * Puts the program's messages and questions to the user through ksm::prompter() and translates the
 * answer. The prompter reports a button by its index in the caption list, and the question
 * functions turn that into the mr... results callers compare with. The plain messages offer a
 * single OK button and ignore the answer.
 */
#include "data/base/drtUtils_Boxes.h"

#include "data/base/drtUtils_Program.h"
#include "platform/KsmPrompter.h"

// ---- boxes ------------------------------------------------------------------

void ShowError(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::Error, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

void ShowInfo(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::Information, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

void ShowMessage(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::None, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

int AskYesNo(const QString& yesCaption, const QString& noCaption, const QString& text, bool noIsDefault) {
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, ProgramTitle, text, {yesCaption, noCaption},
                                          noIsDefault ? 1 : 0, noIsDefault ? 1 : -1);
    // Any index other than 0 becomes mrNo, -1 included, so an answer that is not the first button
    // can't count as consent.
    return b == 0 ? mrYes : mrNo;
}

int AskThreeButtons(const QString& caption, const QString& yesCaption, const QString& noCaption,
                    const QString& cancelCaption, const QString& text) {
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, caption, text,
                                          {yesCaption, noCaption, cancelCaption}, 0, 2);
    if (b == 0) return mrYes;
    if (b == 1) return mrNo;
    // Index 2 and anything unexpected end here, so the order of the captions must match these
    // tests.
    return mrCancel;
}

int AskYesNoCancel(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                   const QString& text) {
    return AskThreeButtons(ProgramTitle, yesCaption, noCaption, cancelCaption, text);
}
