#pragma once

#include "core/view_models/handler.h"
#include "game/models/beta/b.h"
#include "json/value.h"
