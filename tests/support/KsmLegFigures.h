#pragma once
// Legs a test writes by hand (their sides, visits, points and darts) given
// the figures the program derives from them, as its statistics rebuild
// writes them: the running visit classes of the legs, the checkout rows and
// the players' statistics rows. For a competition file a test builds as the
// source of a command (a replay's, an import's), whose matches must read as
// matches the program stored.

class KsmConnection;

namespace ksmtest {

// Derives the figures of every match of the database `conn` holds; a
// match the rebuild cannot derive fails the test.
void DeriveLegFigures(KsmConnection& conn);

} // namespace ksmtest
