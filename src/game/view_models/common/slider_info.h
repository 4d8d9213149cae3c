#pragma once

// A value shown against its maximum (a radial slider's fill).

namespace game {

struct SliderInfo {
  SliderInfo() = default;
  SliderInfo(double current, double max) : Current(current), Max(max) {}

  double Current = 0.0;
  double Max = 0.0;

  friend bool operator==(const SliderInfo&, const SliderInfo&) = default;
};

}  // namespace game
