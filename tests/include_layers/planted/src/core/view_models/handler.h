#pragma once

#include "logging/log.h"
