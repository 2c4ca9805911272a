#pragma once
// The main multiple-document window: owns the shared database connection.

#include "platform/KsmMessages.h"

#include <QMainWindow>
#include <memory>

class QMdiArea;
class KsmConnection;

class TfrmMDImain : public QMainWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    explicit TfrmMDImain(const QStringList& arguments, QWidget* parent = nullptr);
    ~TfrmMDImain() override;

    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi = nullptr;
    std::unique_ptr<KsmConnection> m_conn;
};
