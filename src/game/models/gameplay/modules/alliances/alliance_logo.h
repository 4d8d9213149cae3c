#pragma once

#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

// An alliance's emblem: the indices of the background shape, its colour, the symbol and its
// colour.
struct AllianceLogo final {
  int32_t BackgroundType = 0;
  int32_t BackgroundColor = 0;
  int32_t LogoType = 0;
  int32_t LogoColor = 0;

  int32_t CalcHash() const {
    return core::Hash::Of(BackgroundType).With(BackgroundColor).With(LogoType).With(LogoColor);
  }

  JSON_RECORD(AllianceLogo, JF(BackgroundType, "b"), JF(BackgroundColor, "n"), JF(LogoType, "v"),
              JF(LogoColor, "q"));
};

}  // namespace game
