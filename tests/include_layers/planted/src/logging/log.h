#pragma once

#include "core/system/text.h"
