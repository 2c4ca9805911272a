#pragma once
// The dialogs of the round-robin records: a new round robin's settings, an
// existing one's settings, and "Enter match result" of a cross table. Each
// is created, run and freed inside its routine and hands back values; the
// callers store them.

#include <QDialog>

class QLabel;
class QPushButton;
class TKsmRoundRobin;
class TNumEdit;
struct TRoundRobinData;

// The settings dialog for a new round robin of `type` starting at
// `startFrom`; the settings come back with the dialog's result (1 OK, 2
// Cancel) in FModalResult.
TKsmRoundRobin NewRoundRobinDialog(int type, int startFrom);
// The settings dialog on a stored round robin: the type cannot change, a
// single round robin stays single and a multi-round one keeps 2 rounds or
// more. The values are copied back whatever the result; returns 1 for OK.
int EditRoundRobinData(TRoundRobinData& data, QString& title);

// "Enter match result": two result boxes whose maximum is bestOf div 2 + 1.
// OK closes only on a result the match's format makes possible (played best
// of when autoComplete is on, else every leg played); otherwise the message
// says why and the dialog stays open.
class TfrmMatchResult : public QDialog {
    Q_OBJECT
public:
    TfrmMatchResult(bool autoComplete, int first, int second, const QString& firstName, const QString& secondName,
                    int bestOf, QWidget* parent = nullptr);

    int Maximum() const { return m_max; }
    // Best of an even number: a draw is a result, nothing is completed.
    bool EvenBestOf() const { return m_even; }
    // Values out: the legs typed for each side.
    int First() const;
    int Second() const;
    void accept() override;

    QLabel* labMessage = nullptr;
    QLabel* labFirst = nullptr;
    QLabel* labSecond = nullptr;
    TNumEdit* L1 = nullptr;
    TNumEdit* L2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void KeyReleased(TNumEdit* edit);

    bool m_autoComplete = false;
    bool m_even = false;
    int m_max = 0;
    int m_bestOf = 0;
};

// Runs the dialog; the two values are written back whatever the result.
// Returns 1 for OK.
int EnterMatchResult(bool autoComplete, int& first, int& second, const QString& firstName,
                     const QString& secondName, int bestOf);
