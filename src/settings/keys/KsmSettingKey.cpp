/*
 * Each read or write makes its own short-lived settings file object, so no value is cached between
 * calls. Flags, numbers and colours are read through storedInteger, and the public read functions
 * put the default in place of its empty result. Texts go straight to the file, with the default
 * passed along.
 */
#include "settings/keys/KsmSettingKey.h"

#include "platform/KsmSettings.h"

#include <algorithm>

namespace ksm::setting {

namespace {

// The stored whole number, or none when the value is missing or no number.
std::optional<int> storedInteger(const Entry& e) {
    const SettingsFile file;
    if (!file.contains(e.sectionName(), e.identName())) return std::nullopt;
    int v = 0;
    if (!parseWholeInt(file.readString(e.sectionName(), e.identName()), v)) return std::nullopt;
    return v;
}

void writeInteger(const Entry& e, int value) { SettingsFile().writeInteger(e.sectionName(), e.identName(), value); }

} // namespace

// With the range 4 to 8, a 9 becomes 8 under Clamp; with 0 to 2 and Outside::Default, a 3 becomes
// the default.
int Entry::bounded(int value) const {
    if (min == max || (value >= min && value <= max)) return value;
    return outside == Outside::Default ? def : std::clamp(value, min, max);
}

bool Flag::read() const { return storedInteger(entry).value_or(entry.def) != 0; }
void Flag::write(bool value) const { SettingsFile().writeBool(entry.sectionName(), entry.identName(), value); }

int Number::read() const { return stored().value_or(entry.def); }
std::optional<int> Number::stored() const {
    const std::optional<int> v = storedInteger(entry);
    return v ? std::optional<int>(entry.bounded(*v)) : std::nullopt;
}
int Number::write(int value) const {
    const int v = entry.bounded(value);
    writeInteger(entry, v);
    return v;
}

QString Text::read() const { return SettingsFile().readString(entry.sectionName(), entry.identName(), def()); }
QString Text::write(const QString& value) const {
    QString t = value;
    // Only writing cuts: a longer text already in the file is read whole.
    if (entry.maxLength > 0) t.truncate(entry.maxLength);
    SettingsFile().writeString(entry.sectionName(), entry.identName(), t);
    return t;
}

int Colour::read() const { return stored().value_or(entry.def); }
std::optional<int> Colour::stored() const {
    const std::optional<int> v = storedInteger(entry);
    // Writing does not filter -1, so storing it makes read() return the default again.
    return v && *v != -1 ? v : std::nullopt;
}
void Colour::write(int value) const { writeInteger(entry, value); }

} // namespace ksm::setting
