/*
 * Loads shared libraries on demand and keeps each outcome, success or failure, in one table under
 * a mutex, so a repeated request neither loads nor searches again. LateFunctions takes its library
 * from that table, resolves symbols from it and keeps the first reason for failure, which its ok()
 * tests.
 */
#include "platform/KsmLateLibrary.h"

#include <QHash>
#include <QLibrary>
#include <mutex>

namespace {

struct LateLoaded {
    QLibrary* library = nullptr;
    QString why;
};

std::mutex& LateMutex() {
    static std::mutex m;
    return m;
}

QHash<QByteArray, LateLoaded>& LateLibraries() {
    static QHash<QByteArray, LateLoaded> libraries;
    return libraries;
}

} // namespace

namespace ksm {

QLibrary* lateLibrary(const char* name, int version, QString* why) {
    const std::lock_guard lock(LateMutex());
    // The version is part of the key: "zip" with 4 is stored as "zip.4", apart from another
    // version of the same library.
    const QByteArray key = QByteArray(name) + '.' + QByteArray::number(version);
    auto it = LateLibraries().find(key);
    if (it == LateLibraries().end()) {
        LateLoaded loaded;
        auto* lib = new QLibrary(QString::fromLatin1(name), version);  // kept for the run
        lib->setLoadHints(QLibrary::PreventUnloadHint);
        if (lib->load()) {
            loaded.library = lib;
        } else {
            loaded.why = QStringLiteral("the library lib%1 cannot be loaded (%2)")
                             .arg(QString::fromLatin1(name), lib->errorString());
            delete lib;
        }
        it = LateLibraries().insert(key, loaded);
    }
    if (!it->library && why) *why = it->why;
    return it->library;
}

LateFunctions::LateFunctions(const char* name, int version) : m_name(name) {
    m_library = lateLibrary(name, version, &m_why);
}

void* LateFunctions::resolve(const char* symbol) {
    if (!m_library) return nullptr;
    void* f = reinterpret_cast<void*>(m_library->resolve(symbol));
    // Only the first missing function is named; later ones leave the earlier reason standing.
    if (!f && m_why.isEmpty())
        m_why = QStringLiteral("lib%1 has no function %2").arg(QString::fromLatin1(m_name), QLatin1String(symbol));
    return f;
}

} // namespace ksm
