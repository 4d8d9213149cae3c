#pragma once

#include "base/text.h"
#include "json/readers/reader.h"
#include "logging/log.h"
