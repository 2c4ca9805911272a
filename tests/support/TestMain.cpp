// main() of the test binaries that drive windows: offscreen platform, the
// program's application object (with its last-chance handler), the scripted
// prompter.
#include "app/KsmApplication.h"
#include "platform/KsmScriptedPrompter.h"

#include <gtest/gtest.h>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KsmApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::installScriptedPrompter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
