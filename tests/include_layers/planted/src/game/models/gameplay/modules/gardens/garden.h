#pragma once
// Planted: a module without a row in the module table.
#include "game/models/gameplay/model.h"
