#include "app/drtMdiMain.h"

#include "data/KsmConnection.h"

#include <QMdiArea>

TfrmMDImain::TfrmMDImain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_conn(std::make_unique<KsmConnection>(QStringLiteral("ksm_main"))) {
    Q_UNUSED(arguments);
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    setWindowTitle(QStringLiteral("Kestrum"));
}

TfrmMDImain::~TfrmMDImain() {
    if (SharedConnection() == m_conn.get()) SetSharedConnection(nullptr);
}

void TfrmMDImain::dispatchMessage(ksm::WindowMessage& m) { Q_UNUSED(m); }
