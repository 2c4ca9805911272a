#pragma once
// The order of the register's player list made here instead of by the
// engine: by last name, then first name, each in the order of people's
// names (data/base/KsmNameOrder.h), then by id. It is the order of "ORDER BY
// LastName COLLATE PERSONNAME, FirstName COLLATE PERSONNAME, ID", values
// that are no text included as the engine places them: none first, then
// numbers, texts, and bytes last. The engine sorts a national register in
// one step before it hands the first row; this sort tells how far it has
// come as it goes.

#include "data/base/KsmSortInSteps.h"

#include <QVariant>

#include <vector>

struct TPersonNameSortKey {
    // As the engine gives them: none (an invalid QVariant), a number, a text or bytes.
    QVariant LastName;
    QVariant FirstName;
    qint64 Id = 0;
};

// The positions of `keys` in that order.
std::vector<int> PersonNameOrder(const std::vector<TPersonNameSortKey>& keys, const TSortSteps& steps = {});
