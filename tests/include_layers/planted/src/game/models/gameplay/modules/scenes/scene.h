#pragma once
// Planted: an include of the assembly floor.
#include "game/models/gameplay/assembly/assembly.h"
