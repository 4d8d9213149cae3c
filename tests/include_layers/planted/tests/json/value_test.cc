#include "json/value.h"

#include <gtest/gtest.h>

#include "game/models/alpha/a.h"
#include "support/fake.h"
