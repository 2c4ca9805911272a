#pragma once
// The Delete key on a list of tournaments, the same in the tournament
// window and the match log: one question, then the tournament with every
// row that belongs to it, as one change.

#include <QString>

// Asks "Delete tournament "name" from database ?"; on Delete removes
// tournament `id` inside the command guard (a failure is shown once and
// nothing is deleted). True when it was deleted; then every open tournament
// window and the pool are told (TDrawChangeNotice, by the store).
bool AskAndDeleteTournament(int id, const QString& name);
