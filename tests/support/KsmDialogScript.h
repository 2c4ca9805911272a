#pragma once
// Answers to the program's modal dialogs, which run through the prompter:
// a test's script gets the dialog of the kind it expects, fills its controls
// and presses its buttons as a person does (the dialog's own result is then
// handed back), or returns the result itself.
//
//   prompts().answerDialog(AnswerDialog<TfrmPages>([](TfrmPages& d) { ...; drive::Click(d.cmdSave); }));
//   AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });

#include "platform/KsmScriptedPrompter.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <type_traits>

namespace dialogscript {

template <class D, class F>
int Run(QDialog& dialog, F& script) {
    auto* d = dynamic_cast<D*>(&dialog);
    if (!d) return ksm::ScriptedPrompter::FallThrough;
    if constexpr (std::is_void_v<std::invoke_result_t<F&, D&>>) {
        script(*d);
        return d->result();
    } else {
        return script(*d);
    }
}

}  // namespace dialogscript

// The answer to the next dialog, which must be a D (another kind fails the
// test and is cancelled).
template <class D, class F>
ksm::ScriptedPrompter::DialogScript AnswerDialog(F script) {
    return [script](QDialog& dialog) mutable {
        const int r = dialogscript::Run<D>(dialog, script);
        if (r != ksm::ScriptedPrompter::FallThrough) return r;
        ADD_FAILURE() << "a dialog of another kind ran: " << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    };
}

// A standing answer to every D (set as the prompter's onDialog); other
// dialogs are left to the queued answers.
template <class D, class F>
ksm::ScriptedPrompter::DialogScript EveryDialog(F script) {
    return [script](QDialog& dialog) mutable { return dialogscript::Run<D>(dialog, script); };
}

// Adds a standing answer to every D in front of the prompter's standing
// answers (a later one for the same kind wins); other dialogs go on to the
// earlier standing answers, then to the queue.
template <class D, class F>
void AnswerEveryDialog(ksm::ScriptedPrompter& prompter, F script) {
    prompter.onDialog = [script, previous = prompter.onDialog](QDialog& dialog) mutable {
        const int r = dialogscript::Run<D>(dialog, script);
        if (r != ksm::ScriptedPrompter::FallThrough || !previous) return r;
        return previous(dialog);
    };
}

// The scripted prompter a test runs with (KsmTestBase installs one).
inline ksm::ScriptedPrompter& ScriptedPrompts() {
    auto* p = dynamic_cast<ksm::ScriptedPrompter*>(&ksm::prompter());
    if (!p) {
        ADD_FAILURE() << "no scripted prompter installed";
        return ksm::installScriptedPrompter();
    }
    return *p;
}

// The answer to the next dialog, a D shown as the desktop shows it: `act`
// gets it on screen; a dialog it leaves open is cancelled.
template <class D, class F>
void WhenDialogShows(F act) {
    ScriptedPrompts().answerDialog(AnswerDialog<D>([act](D& dialog) mutable {
        dialog.show();
        act(dialog);
        if (dialog.isVisible()) dialog.reject();
    }));
}
