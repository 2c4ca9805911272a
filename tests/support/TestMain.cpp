// main() of the test binaries that drive windows: offscreen platform, a
// QApplication, the scripted prompter.
#include "platform/KsmScriptedPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::installScriptedPrompter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
