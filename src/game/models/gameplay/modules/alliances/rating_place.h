#pragma once

// A place taken in a rating on a date, as the public records and the ratings carry it.

#include <cstdint>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct RatingPlace final {
  base::DateTime Date;
  int32_t Place = 0;

  int32_t CalcHash() const { return core::Hash::Of(Date).With(Place); }
  bool operator==(const RatingPlace&) const = default;

  JSON_RECORD(RatingPlace, JF(Date, "d"), JF(Place, "p"));
};

}  // namespace game
