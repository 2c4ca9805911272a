#pragma once
// A fresh competition database with a row writer for the draw list tests.

#include "support/KsmCompetitionDbTest.h"

class DrawListDbTest : public KsmCompetitionDbTest {
protected:
};
