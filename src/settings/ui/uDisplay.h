#pragma once
// The "Working....." pop-up shown while a long operation runs. Callers make
// it, start `aProg`, set `labTxt`, show it without blocking, do the work, and
// close it in a final step that runs whatever happens (WorkingPopup does it).

#include <QDialog>
#include <memory>

class QLabel;
class KsmCircularProgress;

class TfrmDisp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDisp(QWidget* owner);

    KsmCircularProgress* aProg = nullptr;
    QLabel* labTxt = nullptr;
};

// Shows the pop-up with `text` for as long as it lives.
class WorkingPopup {
public:
    WorkingPopup(QWidget* owner, const QString& text);
    ~WorkingPopup();
    WorkingPopup(const WorkingPopup&) = delete;
    WorkingPopup& operator=(const WorkingPopup&) = delete;
    TfrmDisp* window() const { return m_disp.get(); }

private:
    std::unique_ptr<TfrmDisp> m_disp;
};
