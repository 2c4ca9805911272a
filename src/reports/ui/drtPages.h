#pragma once
// TfrmPages: the modal "Pages" dialog in which the user picks the first and
// last page of a print (a knock-out draw sheet, a range of assignment
// cards). It is the desktop form of PrintServices::choosePageRange
// (platform/KsmPrintServices.h). The highest page is held in numTo's Tag;
// every key released in an edit pulls the two values back into 1 .. Tag
// with From never above To. The dialog has only "Ok": whatever closed it,
// its values are the answer.

#include <QDialog>

class QPushButton;
class TNumEdit;

class TfrmPages : public QDialog {
    Q_OBJECT
public:
    // From 1, To and its Tag the page count (at least 1).
    explicit TfrmPages(int pages, QWidget* parent = nullptr);

    TNumEdit* numFrom = nullptr;
    TNumEdit* numTo = nullptr;
    QPushButton* cmdSave = nullptr;

    // The key-release corrections of each edit.
    void numFromKeyUp();
    void numToKeyUp();

    // Runs the dialog through the prompter and returns the chosen range,
    // within 1 .. pages and From never above To.
    static void AskPages(int pages, int& from, int& to, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int LastPage() const;
};
