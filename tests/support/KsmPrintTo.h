#pragma once
// Readable texts in GoogleTest's failure messages: "Ann" instead of the
// bytes of a QString.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
