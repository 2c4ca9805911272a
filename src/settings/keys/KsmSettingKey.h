#pragma once
// One setting of the settings file: its section, value name, kind, default
// and, for a number, its range. Every setting the program keeps is one
// constant of these types in a topic header of this folder, so a section, a
// name and a default are written once and every reader and writer goes
// through the constant (scripts/check-layers refuses a raw read elsewhere).

#include <QString>
#include <optional>

namespace ksm::setting {

enum class Kind { Flag, Number, Text, Colour };

// What a number outside its range becomes: its nearest end, or, for an item
// of a list (a choice), the default.
enum class Outside { Clamp, Default };

// A colour value $00BBGGRR from its red, green and blue parts.
constexpr int Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// A row of the settings table.
struct Entry {
    const char* section;   // "Settings"
    const char* ident;     // "Indstats"
    Kind kind;
    int def;               // a flag's 0/1, a number, a colour ($00BBGGRR or a system colour)
    const char* defText;   // a text's default
    int min, max;          // a number's range (min == max: any)
    int maxLength;         // a text's longest kept length (0: any)
    Outside outside = Outside::Clamp;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString identName() const { return QString::fromLatin1(ident); }
    // A number brought into the range (unchanged when there is none).
    int bounded(int value) const;
};

// A yes/no value, stored as 1 or 0.
struct Flag {
    Entry entry;
    explicit constexpr Flag(const Entry& e) : entry(e) {}
    constexpr Flag(const char* section, const char* ident, bool def)
        : entry{section, ident, Kind::Flag, def ? 1 : 0, "", 0, 0, 0} {}
    bool def() const { return entry.def != 0; }
    bool read() const;
    void write(bool value) const;
};

// A whole number; a stored number outside the range is read as its nearest
// end (or as the default, for a choice) and a number written is brought into
// the range first.
struct Number {
    Entry entry;
    explicit constexpr Number(const Entry& e) : entry(e) {}
    constexpr Number(const char* section, const char* ident, int def, int min = 0, int max = 0,
                     Outside outside = Outside::Clamp)
        : entry{section, ident, Kind::Number, def, "", min, max, 0, outside} {}
    int def() const { return entry.def; }
    int read() const;
    // The stored number, or none when nothing (or no number) is stored: for
    // values whose missing state means "leave as it is" or "the window's own
    // size".
    std::optional<int> stored() const;
    int write(int value) const;  // returns the number as stored
};

// A text; one longer than its longest length is cut when written.
struct Text {
    Entry entry;
    explicit constexpr Text(const Entry& e) : entry(e) {}
    constexpr Text(const char* section, const char* ident, const char* def, int maxLength = 0)
        : entry{section, ident, Kind::Text, 0, def, 0, 0, maxLength} {}
    QString def() const { return QString::fromLatin1(entry.defText); }
    QString read() const;
    QString write(const QString& value) const;  // returns the text as stored
};

// A colour as a whole number: $00BBGGRR, or a system colour ($80xxxxxx);
// a stored -1 means no colour, so the default is read.
struct Colour {
    Entry entry;
    explicit constexpr Colour(const Entry& e) : entry(e) {}
    constexpr Colour(const char* section, const char* ident, int def)
        : entry{section, ident, Kind::Colour, def, "", 0, 0, 0} {}
    int def() const { return entry.def; }
    int read() const;
    // The stored colour, or none when nothing (or -1, no colour) is stored:
    // for colours applied only when the user chose one.
    std::optional<int> stored() const;
    void write(int value) const;
};

} // namespace ksm::setting
