/*
 * Loads libcurl at run time and collects its functions in one table that all callers share. Load
 * runs once and its result is kept, failure included, so a failed load is not tried again.
 * loadCurl reports that result, while curl() returns the table without checking it.
 */
#include "net/KsmCurl.h"

#include <QLibrary>

namespace {

struct LoadedCurl {
    ksm::CurlApi api{};
    bool ok = false;
    QString why;
};

// Stores the function's address, or null if the library lacks it. Only the first missing name goes
// into why, as later ones find it filled.
template <typename F>
bool Resolve(QLibrary& lib, F& target, const char* name, QString& why) {
    target = reinterpret_cast<F>(lib.resolve(name));
    if (!target && why.isEmpty()) why = QStringLiteral("libcurl has no function %1").arg(QLatin1String(name));
    return target != nullptr;
}

LoadedCurl Load() {
    LoadedCurl c;
    // The ABI of libcurl.so.4 has held since 2006; the library stays loaded
    // for the rest of the run (transfers may still end while the program
    // closes).
    QLibrary lib(QStringLiteral("curl"), 4);
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib.load()) {
        c.why = QStringLiteral("the transfer library libcurl cannot be loaded (%1)").arg(lib.errorString());
        return c;
    }
    using GlobalInit = CURLcode (*)(long);
    GlobalInit globalInit = nullptr;
    ksm::CurlApi& a = c.api;
    bool ok = Resolve(lib, globalInit, "curl_global_init", c.why);
    // Resolve stands left of && so that it runs even after an earlier failure; one missing
    // function is enough to leave ok false.
    ok = Resolve(lib, a.easy_init, "curl_easy_init", c.why) && ok;
    ok = Resolve(lib, a.easy_cleanup, "curl_easy_cleanup", c.why) && ok;
    ok = Resolve(lib, a.easy_setopt, "curl_easy_setopt", c.why) && ok;
    ok = Resolve(lib, a.easy_perform, "curl_easy_perform", c.why) && ok;
    ok = Resolve(lib, a.easy_strerror, "curl_easy_strerror", c.why) && ok;
    ok = Resolve(lib, a.slist_append, "curl_slist_append", c.why) && ok;
    ok = Resolve(lib, a.slist_free_all, "curl_slist_free_all", c.why) && ok;
    ok = Resolve(lib, a.mime_init, "curl_mime_init", c.why) && ok;
    ok = Resolve(lib, a.mime_free, "curl_mime_free", c.why) && ok;
    ok = Resolve(lib, a.mime_addpart, "curl_mime_addpart", c.why) && ok;
    ok = Resolve(lib, a.mime_data, "curl_mime_data", c.why) && ok;
    ok = Resolve(lib, a.mime_filedata, "curl_mime_filedata", c.why) && ok;
    ok = Resolve(lib, a.mime_encoder, "curl_mime_encoder", c.why) && ok;
    ok = Resolve(lib, a.mime_type, "curl_mime_type", c.why) && ok;
    if (!ok) return c;
    // Once, before any handle, as libcurl asks.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.why = QStringLiteral("the transfer library libcurl cannot be started");
        return c;
    }
    c.ok = true;
    return c;
}

// C++ initialises a local static once even when several threads arrive together; the others wait
// for Load to finish.
const LoadedCurl& Loaded() {
    static const LoadedCurl c = Load();
    return c;
}

} // namespace

namespace ksm {

const CurlApi* loadCurl(QString* why) {
    const LoadedCurl& c = Loaded();
    if (!c.ok && why) *why = c.why;
    return c.ok ? &c.api : nullptr;
}

// After a failed load the pointers in this table may be null.
const CurlApi& curl() {
    return Loaded().api;
}

} // namespace ksm
