#pragma once

// Tolerant comparisons of doubles and floats for the game rules, and rounding as the server does
// it. The tolerance is 0.001 (the float forms use the single-precision 0.001f). Note the bounds:
// IsLessThanZero means below +0.001, so 0 and small positive values count as "less than zero".

#include <cmath>
#include <cstdint>

namespace game {

// How a value exactly halfway between two neighbours rounds.
enum class MidpointRounding : int32_t { ToEven = 0, AwayFromZero = 1 };

inline constexpr double kDoubleTolerance = 0.001;
inline constexpr float kFloatTolerance = 0.001f;

inline bool IsEqualTo(double x, double y) { return std::fabs(x - y) < kDoubleTolerance; }
inline bool IsLessThanZero(double v) { return v < kDoubleTolerance; }
inline bool IsGreaterThanZero(double v) { return v > kDoubleTolerance; }
inline bool IsZero(double v) { return v == 0.0 || std::fabs(v) <= kDoubleTolerance; }
inline bool IsNonZero(double v) { return !IsZero(v); }

inline bool IsEqualTo(float x, float y) { return std::fabs(x - y) < kFloatTolerance; }
inline bool IsLessThanZero(float v) { return v < kFloatTolerance; }
inline bool IsGreaterThanZero(float v) { return v > kFloatTolerance; }
inline bool IsZero(float v) { return v == 0.0f || std::fabs(v) <= kFloatTolerance; }
inline bool IsNonZero(float v) { return !IsZero(v); }

// v rounded to a whole number by the midpoint rule, as a double. Explicit, so neither the
// floating-point rounding mode (std::nearbyint) nor std::round's fixed rule decides.
double RoundToWhole(double v, MidpointRounding midpoint);

// v rounded to a whole number, as a 32-bit integer through the checked conversion: a result
// outside int32 (and NaN) gives INT32_MIN.
int32_t Rounded(double v, MidpointRounding midpoint);

// v rounded to `digits` decimal digits (0 to 15; others throw ArgumentOutOfRangeException naming
// "digits") by scaling with the power of ten, rounding and scaling back; values of magnitude
// 1e16 and above are returned as they are.
double Rounded(double v, int32_t digits, MidpointRounding midpoint);

inline double Ceiling(double v) { return std::ceil(v); }
inline double Floor(double v) { return std::floor(v); }

}  // namespace game
