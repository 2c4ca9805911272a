// main() of the test binaries that need no windows: a QCoreApplication only,
// so these binaries prove the core runs without the widget library.
#include "platform/KsmScriptedPrompter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestrum"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::installScriptedPrompter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
