#pragma once
// The three small dialogs of a match box: the action menu "What to do...",
// the "Board and board time" editor and the "Edit result..." editor. They
// hand back what was chosen or typed; the sheet applies it.

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TNumberEdit;

// The action menu. Answer() gives the action number of the chosen item.
class TfrmMatchMenu : public QDialog {
    Q_OBJECT
public:
    static constexpr int ItemCount = 6;
    static constexpr int CancelAnswer = 5;

    // `matchtype` 4 (teams of four) offers "Print match sheet" as last item.
    TfrmMatchMenu(int matchtype, const QString& matchText, const QString& entryText, QWidget* parent = nullptr);

    // The action number of item `item` (0 .. 5).
    static int ActionOfItem(int item);
    static QString ItemText(int item, int matchtype);
    int Answer() const;

    QGroupBox* grpActions = nullptr;  // caption: the entry text
    std::array<QRadioButton*, ItemCount> rbItems{};
    QLabel* labMatch = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Board and time of a match.
class TfrmBoardTime : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 10;
    TfrmBoardTime(const QString& board, const QString& time, QWidget* parent = nullptr);
    QString Board() const;
    QString Time() const;

    QLabel* labBoard = nullptr;
    QLineEdit* txtBoard = nullptr;
    QLabel* labTime = nullptr;
    QLineEdit* txtTime = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// The legs (sets in set play) of both sides; focusSide 1 starts on the
// lower side's value. OK closes only on a result the match's format makes
// possible; otherwise the message says why and the dialog stays open.
class TfrmEditResult : public QDialog {
    Q_OBJECT
public:
    // `name1` and `name2` stand beside the upper and the lower side's value.
    TfrmEditResult(const QString& name1, const QString& name2, int legs1, int legs2, int focusSide, int bestOfLegs,
                   int bestOfSets, QWidget* parent = nullptr);
    int Legs1() const;
    int Legs2() const;
    void accept() override;

    QLabel* labResult = nullptr;
    QLabel* labName1 = nullptr;
    QLabel* labName2 = nullptr;
    TNumberEdit* numLegs1 = nullptr;
    TNumberEdit* numLegs2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    int m_bestOfLegs = 0;
    int m_bestOfSets = 0;
};
