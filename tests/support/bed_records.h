#pragma once

// The value records of the "Scene.UseBed" exchange that the loopback servers answer: the bed
// slot sent ({"s":3}) and the rest given back ({"h":8}).

#include <cstdint>

#include "json/record.h"

namespace test_support {

struct BedDto {
  int32_t Slot = 0;
  JSON_RECORD(BedDto, JF(Slot, "s"));
};

struct RestDto {
  int32_t Hours = 0;
  JSON_RECORD(RestDto, JF(Hours, "h"));
};

}  // namespace test_support
