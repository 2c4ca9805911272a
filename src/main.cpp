#include "app/KsmApplication.h"
#include "app/drtMdiMain.h"
#include "controls/KsmLateIconStyle.h"
#include "data/db/drtUtils.h"
#include "platform/KsmInstance.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "platform/ui/KsmDesktopPrompter.h"
#include "platform/ui/KsmKeychainSecrets.h"
#include "platform/ui/KsmMediaServices.h"
#include "platform/ui/KsmWindowTrace.h"
#include "match/ui/drtStatistics.h"
#include "reports/ui/KsmReportPrintServices.h"
#include "net/KsmTransfers.h"
#include "settings/ui/drtAbout.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Its last-chance handler shows what escapes an event handler and goes on.
    KsmApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    // The platform's style, with the pictures of a start it never shows read late.
    QApplication::setStyle(new KsmLateIconStyle);
    // KSM_NONINTERACTIVE=1 (scripted runs): every box takes its default
    // button and its text goes to standard error, as does each window's
    // first show; the program's dialogs still show.
    if (qEnvironmentVariableIntValue("KSM_NONINTERACTIVE") == 0) {
        ksm::setPrompter(std::make_unique<ksm::DesktopPrompter>());
        ksm::setPrintServices(std::make_unique<TReportPrintServices>());
        ksm::installMediaServices();
        ksm::setSecretStore(std::make_unique<ksm::KeychainSecretStore>());
        // The match end and "Current match statistics" show the full-screen
        // board (modal, so scripted runs keep the message instead).
        RegisterStatsBoard();
    } else {
        // The quiet prompter answers the boxes.
        ksm::setPrompter(std::make_unique<ksm::ModalDialogsPrompter>(ksm::setPrompter(nullptr)));
        ksm::installWindowTrace(app);
    }

    // 1. One running copy only.
    ksm::SingleInstance instance;
    if (!instance.acquire()) {
        // Only a running copy is "already running": a lock that cannot be
        // made says so, with the file and the reason.
        if (instance.heldByOther())
            ksm::prompter().message(ksm::BoxIcon::Error, QStringLiteral("Application already running"),
                                    QStringLiteral("Instance of this application is already running."),
                                    {QStringLiteral("OK")}, 0, 0);
        else
            ShowError(instance.errorText());
        return 1;
    }
    // 2. Supported platform.
    if (!ksm::isSupportedPlatform()) {
        ShowError(QStringLiteral("OS plattform not supported !"));
        return 1;
    }
    // 3.-4. The main window, the only window made at start (FormCreate).
    TfrmMDImain w(QApplication::arguments().mid(1));
    // 5. The about box as a splash; it closes itself.
    ShowAboutBox(true);
    // 6. Show: finds, creates and opens the database (FormShow).
    w.show();
    if (w.startFailed()) return 1;
    // 7. The version check; it asks only when the web site offers a newer version.
    w.CheckForUpdate();
    const int code = app.exec();
    // Uploads still waiting on a stuck server would hold the end of the run
    // for their time-outs: they are given 3 seconds, the live and draw pages
    // go again next time.
    ksm::AbandonTransfers(3000);
    return code;
}
