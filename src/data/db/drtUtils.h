#pragma once
// Every helper routine of the program in one include. New code includes the
// narrow header of the topic it needs instead.

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Constants.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/drtUtils_Query.h"
