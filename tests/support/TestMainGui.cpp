// main() of the test binaries that draw (fonts, images, PDF files) but drive
// no window: a QGuiApplication on the offscreen platform, so these binaries
// still link the core alone.
#include "platform/KsmScriptedPrompter.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kestrum"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::installScriptedPrompter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
