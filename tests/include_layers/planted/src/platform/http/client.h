#pragma once

#include "core/system/text.h"
#include "json/value.h"
