#pragma once

#include <string>
#include "support/fake.h"
