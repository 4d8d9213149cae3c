#pragma once

#include <cstdint>
#include <typeinfo>

namespace core {

// Base of a tooltip's data object, TTooltipData being the concrete data class: two objects are
// equal only when they are of the same concrete class (a class derived from TTooltipData is
// another one) and EqualsImpl says so. Hashes fold in uint32_t; equal objects hash equally.
template <class TTooltipData>
class TooltipDataBase {
 public:
  virtual ~TooltipDataBase() = default;

  // False for none and for an object of another concrete class.
  virtual bool Equals(const TooltipDataBase* other) const {
    if (other == nullptr || typeid(*this) != typeid(*other)) return false;
    return EqualsImpl(static_cast<const TTooltipData&>(*other));
  }
  virtual int32_t GetHashCode() const { return GetHashCodeImpl(); }

  friend bool operator==(const TooltipDataBase& a, const TooltipDataBase& b) {
    return a.Equals(&b);
  }

 protected:
  TooltipDataBase() = default;
  TooltipDataBase(const TooltipDataBase&) = default;
  TooltipDataBase& operator=(const TooltipDataBase&) = default;

  virtual bool EqualsImpl(const TTooltipData& other) const = 0;
  virtual int32_t GetHashCodeImpl() const = 0;
};

}  // namespace core
