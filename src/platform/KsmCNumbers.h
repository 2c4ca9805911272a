#pragma once
// The C library's numbers with "." whatever the desktop's locale.

#include <locale.h>

namespace ksm {

// While it lives, the C library formats and reads numbers on this thread as
// the "C" locale does ("." the decimal mark, no grouping), whatever locale
// the desktop gave the program: for a library that writes a file format
// through printf (the workbook library), where "30,36" would make the file
// unreadable. Everything else of the locale stays, and the program's own
// texts keep the user's locale (they go through QLocale).
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    locale_t m_numbers = locale_t(0);
    locale_t m_previous = locale_t(0);
};

} // namespace ksm
