#pragma once
// System libraries that the program loads when it first uses them instead of
// at its start (the archive and workbook libraries, with the crypto and
// compression libraries they bring): a start that opens neither maps none
// of them.
//
// A user of such a library keeps a table of the functions it calls (a
// struct with one KSM_LATE_MEMBER per function) and fills it once with
// loadLateTable: every function is looked up before any is called, and a
// library that lacks one is not used at all (its user says why), as a null
// function would crash the program at its first call.

#include <QString>

class QLibrary;

namespace ksm {

// The library `name` of ABI `version` ("zip", 4 is libzip.so.4), loaded on
// the first call and kept for the run; null when it cannot be loaded, and
// then `why` (when given) says why.
QLibrary* lateLibrary(const char* name, int version, QString* why = nullptr);

// Looks up the functions of one late library; the first it lacks is named.
class LateFunctions {
public:
    LateFunctions(const char* name, int version);
    template <typename F>
    void bind(F& target, const char* symbol) {
        target = reinterpret_cast<F>(resolve(symbol));
    }
    // Every function bound so far was found.
    bool ok() const { return m_why.isEmpty(); }
    // "libzip has no function zip_open", or why the library did not load.
    QString why() const { return m_why; }

private:
    void* resolve(const char* symbol);

    QByteArray m_name;
    QLibrary* m_library = nullptr;
    QString m_why;
};

// A table of functions filled by loadLateTable: usable only when `ok`.
template <typename Table>
struct LateTable {
    Table fn{};
    bool ok = false;
    QString why;
};

// Loads the library and has `bindAll(functions, table)` bind each function
// of the table.
template <typename Table, typename BindAll>
LateTable<Table> loadLateTable(const char* name, int version, BindAll bindAll) {
    LateTable<Table> t;
    LateFunctions functions(name, version);
    bindAll(functions, t.fn);
    t.ok = functions.ok();
    t.why = functions.why();
    return t;
}

} // namespace ksm

// A member of a function table: the function `f` as the library's header
// declares it.
#define KSM_LATE_MEMBER(f) decltype(&::f) f = nullptr;
