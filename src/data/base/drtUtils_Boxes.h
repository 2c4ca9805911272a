#pragma once
// Message and question boxes of the whole program, through the prompter
// service, and the modal results they hand back.

#include <QString>

// ---- modal results ----------------------------------------------------------
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// ---- message and question boxes ---------------------------------------------
void ShowError(const QString& text);
void ShowInfo(const QString& text);
// A plain message box (no icon) with an OK button.
void ShowMessage(const QString& text);
// mrYes for the first button; mrNo for the second and for a closed box.
int AskYesNo(const QString& yesCaption, const QString& noCaption, const QString& text, bool noIsDefault = false);
// mrYes, mrNo or mrCancel (a closed box counts as Cancel).
int AskThreeButtons(const QString& caption, const QString& yesCaption, const QString& noCaption,
                    const QString& cancelCaption, const QString& text);
// AskThreeButtons under the program title.
int AskYesNoCancel(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                   const QString& text);
