#pragma once
// The program's locale set for one test and put back after it: lists of
// names and numbers read as a user of that language reads them.

#include <QLocale>

class KsmLocaleScope {
public:
    explicit KsmLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~KsmLocaleScope() { QLocale::setDefault(m_old); }
    KsmLocaleScope(const KsmLocaleScope&) = delete;
    KsmLocaleScope& operator=(const KsmLocaleScope&) = delete;

private:
    QLocale m_old;
};
