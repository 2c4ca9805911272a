#pragma once
// System libraries that the program loads when it first uses them instead of
// at its start (the archive and workbook libraries, with the crypto and
// compression libraries they bring): a start that opens neither maps none
// of them.

#include <QString>

class QLibrary;

namespace ksm {

// The library `name` of ABI `version` ("zip", 4 is libzip.so.4), loaded on
// the first call and kept for the run; null when it cannot be loaded, and
// then `why` (when given) says why.
QLibrary* lateLibrary(const char* name, int version, QString* why = nullptr);
// The address of `symbol` in a library lateLibrary loads; null otherwise.
void* lateResolve(const char* name, int version, const char* symbol);

} // namespace ksm

// The function `f` of a library that lateLibrary loaded before, of the type
// its header declares (looked up once).
#define KSM_LATE_FUNCTION(name, version, f)                                                               \
    ([] {                                                                                               \
        static const auto fn = reinterpret_cast<decltype(&::f)>(::ksm::lateResolve(name, version, #f)); \
        return fn;                                                                                      \
    }())
