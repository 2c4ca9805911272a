#pragma once
// The key a register name is found by without case: every letter folded
// (simple case folding, code point by code point), so "MÜLLER", "Müller"
// and "müller" share one key, as they are equal to QString's comparison
// without case. Players and teams keep it beside their name (NameKey), so a
// name is looked up through an index instead of by reading the register.

#include <QString>
#include <QStringView>
#include <QVariant>

// The folded name; never a null string, so that an empty name's key is
// stored as an empty text and not as no value.
QString KsmNameKey(QStringView name);

// The key stored beside a name bound as `name`: its folded text for a
// text, no value for anything else (no name, or a name bound as bytes or a
// number, which the lookup compares as it reads it).
QVariant KsmNameKeyValue(const QVariant& name);
