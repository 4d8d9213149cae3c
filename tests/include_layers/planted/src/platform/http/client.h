#pragma once

#include "base/text.h"
#include "json/value.h"
