#pragma once
// Text helpers: captions, names, colours and formats. The stored visit
// scores of a leg are read by match/ScGridText.h.

#include <QColor>
#include <QString>
#include <QStringList>

// ---- text helpers -----------------------------------------------------------
// Every "&" doubled, for captions where one "&" marks an accelerator.
QString DoubleAmpersands(const QString& s);
// "J.Smith"; only the last name when there is no first name.
QString AbbreviateFirstName(const QString& firstName, const QString& lastName);
// The text without the digits 0-9, trimmed.
QString RemoveDigits(const QString& s);
// The first n characters (a letter outside the basic plane counts once and
// is never cut in half).
QString LeadingChars(const QString& s, int n);
// The text as a message may quote it: whole when it has at most n
// characters, else its first n followed by "...", so that a box that names
// a text from outside never runs off the screen.
QString TextPrefix(const QString& s, int n = 30);
// A colour as the settings and the database store it (blue-green-red bytes;
// 0x80xxxxxx is a system colour, taken from the application palette).
QColor ColorFromTColor(quint32 color);
// "#RRGGBB" in upper-case hex.
QString ColorToHtml(const QColor& color);
// "1 player", "2 players": a count with its noun in the number it takes.
QString CountText(qint64 n, const QString& singular, const QString& plural);
// "1 leg", "5 legs"; "1 set", "3 sets": the counts a match format names.
QString LegsText(int legs);
QString SetsText(int sets);
// "Best of 5 legs." / "Best of 5 sets, 3 legs."; empty for no legs or negative sets.
QString BestOfText(int legs, int sets);
// Game types as stored: legs 0, sets 1, team 2, county 3, six nations 4,
// super league 5, celtic cup 6, premier league 7.
QString MatchFormatText(int gameType, int bestOfLegs, int bestOfSets, int playerType);

// ---- file names ---------------------------------------------------------------
// A file name made safe from a text: no path separators, no control
// characters, nothing a file system refuses in a name.
QString SafeFileNamePart(const QString& text);
