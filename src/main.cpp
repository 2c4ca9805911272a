#include "app/drtMdiMain.h"
#include "data/drtUtils.h"
#include "platform/KsmInstance.h"
#include "platform/KsmPrompter.h"
#include "platform/ui/KsmDesktopPrompter.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::setPrompter(std::make_unique<ksm::DesktopPrompter>());

    // 1. One running copy only.
    ksm::SingleInstance instance;
    if (!instance.acquire()) {
        ksm::prompter().message(ksm::BoxIcon::Error, QStringLiteral("Application already running"),
                                QStringLiteral("Instance of this application is already running."),
                                {QStringLiteral("OK")}, 0, 0);
        return 1;
    }
    // 2. Supported platform.
    if (!ksm::isSupportedPlatform()) {
        ShowError(QStringLiteral("OS plattform not supported !"));
        return 1;
    }
    TfrmMDImain w(QApplication::arguments().mid(1));
    w.show();
    return app.exec();
}
