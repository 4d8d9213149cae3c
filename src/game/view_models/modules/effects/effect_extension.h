#pragma once

// The text of a held effect's power, as the effect rows show it: "+ {0}" or "- {0}" with the
// value of the effect's part for its type (some scaled to percent), the number in general format
// of at most 15 significant digits; empty for the types that show no power.

#include <string>

namespace game {

struct Effect;

struct EffectExtension final {
  EffectExtension() = delete;

  static std::string GetEffectPowerString(const Effect& effect);
  static double Percent(double value) { return value * 100; }
};

}  // namespace game
