#include "game/models/common/extensions/double_extensions.h"

#include <array>

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"

namespace game {

namespace {

constexpr double kRoundLimit = 1e16;
constexpr std::array<double, 16> kPowersOf10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

double RoundToWhole(double v, MidpointRounding midpoint) {
  if (!std::isfinite(v)) return v;
  if (midpoint == MidpointRounding::AwayFromZero) {
    // The difference to the truncation is exact (for |v| < 1 it is v, else both share a binade
    // or v is whole), so this is the split into whole and fraction without a library call.
    const double whole = std::trunc(v);
    const double fraction = v - whole;
    return std::fabs(fraction) >= 0.5 ? whole + std::copysign(1.0, fraction) : whole;
  }
  // To even. For |v| < 2^52 the difference to the floor is exact; larger values are whole.
  double floor = std::floor(v);
  double difference = v - floor;
  double whole = floor;
  if (difference > 0.5 || (difference == 0.5 && std::fmod(floor, 2.0) != 0.0)) whole += 1.0;
  return whole == 0.0 ? std::copysign(0.0, v) : whole;  // -0.3 rounds to -0, as the platform's
}

int32_t Rounded(double v, MidpointRounding midpoint) {
  return TruncateToInt32(RoundToWhole(v, midpoint));
}

double Rounded(double v, int32_t digits, MidpointRounding midpoint) {
  if (digits < 0 || digits >= static_cast<int32_t>(kPowersOf10.size()))
    throw base::ArgumentOutOfRangeException("digits",
                                            "Rounding digits must be between 0 and 15, inclusive.");
  if (std::fabs(v) < kRoundLimit) {
    double power = kPowersOf10[static_cast<size_t>(digits)];
    v *= power;
    v = RoundToWhole(v, midpoint);
    v /= power;
  }
  return v;
}

}  // namespace game
