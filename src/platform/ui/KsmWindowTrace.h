#pragma once
// For scripted runs: every top-level window reports on standard error when it
// is first shown ("window shown: <class name>"), as the boxes of such a run
// report their texts there.

class QCoreApplication;

namespace ksm {

// Installs the report on the application; it lives as long as the application.
void installWindowTrace(QCoreApplication& app);

} // namespace ksm
