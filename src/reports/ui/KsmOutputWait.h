#pragma once
// A print's wait on the named pipe or device it goes to, where a program
// reads it slowly. The write stays in the window's thread and hands the
// program its turn between its steps, so every window is painted; a write
// that lasts more than a moment shows a box with the share taken so far and
// a Cancel that ends the print. The box is application modal: meanwhile the
// user's keys and clicks reach it alone, and nothing else starts.

#include "platform/KsmDurable.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

class KsmOutputWait {
public:
    static constexpr int kShowAfterMs = 400;

    // `target`: the file the print goes to, named in the box.
    explicit KsmOutputWait(const QString& target);
    ~KsmOutputWait();
    KsmOutputWait(const KsmOutputWait&) = delete;
    KsmOutputWait& operator=(const KsmOutputWait&) = delete;

    // The step ksm::WriteOutputFile calls while it waits: false once the
    // user cancelled. Valid while this lives.
    ksm::OutputStep step();

private:
    bool onStep(qint64 written, qint64 total);

    QString m_target;
    QElapsedTimer m_waiting;
    std::unique_ptr<QProgressDialog> m_box;
    bool m_cancelled = false;
};
