#pragma once

#include "plugins/p.h"
