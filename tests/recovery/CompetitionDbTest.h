#pragma once
// The shared fresh competition database fixture, under this folder's old name.

#include "support/KsmCompetitionDbTest.h"

using CompetitionDbTest = KsmCompetitionDbTest;
