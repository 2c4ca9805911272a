#pragma once
// The table of every setting the program keeps, made from the constants of
// the topic headers, for listings and for checking the table as a whole.

#include "settings/keys/KsmSettingKey.h"

#include <QList>

namespace ksm::setting {

const QList<const Entry*>& AllEntries();

} // namespace ksm::setting
