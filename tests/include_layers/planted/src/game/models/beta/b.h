#pragma once

#include "game/models/alpha/a.h"
