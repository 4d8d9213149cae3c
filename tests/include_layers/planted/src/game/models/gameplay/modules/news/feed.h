#pragma once
// Planted: an include of a module its row does not list.
#include "game/models/gameplay/modules/scenes/scene.h"
