#pragma once

#include "game/models/gameplay/model.h"
