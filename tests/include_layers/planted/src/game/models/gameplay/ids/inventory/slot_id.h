#pragma once
// Planted: the id floor includes a module.
#include "game/models/gameplay/modules/scenes/scene.h"
