#pragma once

// The properties of the common value kinds, each with its own difference rule.

#include <cmath>
#include <cstdint>

#include "core/view_models/property.h"

namespace core {

class BoolProperty : public Property<bool> {
 public:
  using Property::Property;

 protected:
  bool IsValueDifferent(const bool& value) const override { return value != Value(); }
};

class IntProperty : public Property<int32_t> {
 public:
  using Property::Property;

 protected:
  bool IsValueDifferent(const int32_t& value) const override { return value != Value(); }
};

class LongProperty : public Property<int64_t> {
 public:
  using Property::Property;

 protected:
  bool IsValueDifferent(const int64_t& value) const override { return value != Value(); }
};

// A change is a difference above 0.0001 in single precision. A NaN never is one; a stored NaN
// (from a view) is replaced by the next number, which no comparison with it would allow.
class FloatProperty : public Property<float> {
 public:
  using Property::Property;

 protected:
  bool IsValueDifferent(const float& value) const override {
    if (std::isnan(value)) return false;
    if (std::isnan(Value())) return true;
    return std::fabs(static_cast<float>(Value() - value)) > 0.0001f;
  }
};

// A change is a difference above 1e-6; NaN as for FloatProperty.
class DoubleProperty : public Property<double> {
 public:
  using Property::Property;

 protected:
  bool IsValueDifferent(const double& value) const override {
    if (std::isnan(value)) return false;
    if (std::isnan(Value())) return true;
    return std::fabs(Value() - value) > 1e-6;
  }
};

}  // namespace core
