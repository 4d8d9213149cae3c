#include "extras/tool.h"
