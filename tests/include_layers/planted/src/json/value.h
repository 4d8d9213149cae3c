#pragma once

#include "core/system/text.h"
#include "json/readers/reader.h"
#include "logging/log.h"
