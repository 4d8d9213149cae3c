#pragma once

// An amount of the game's two currencies: the player's balance, a price or a currency reward. A
// small mutable record; the in-place operations change the receiver.

#include <array>
#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct Resources final {
  double Crystals = 0;
  double SoftCurrency = 0;

  static Resources OfCrystals(double value) {
    Resources amount;
    amount.Crystals = value;
    return amount;
  }
  static Resources OfSoftCurrency(double value) {
    Resources amount;
    amount.SoftCurrency = value;
    return amount;
  }

  // A new amount with the same fields.
  Resources Clone() const { return *this; }

  // Every currency at least that of `other`; a plain comparison, no tolerance.
  bool IsEnough(const Resources& other) const {
    for (const auto field : kFields) {
      if (!(this->*field >= other.*field)) return false;
    }
    return true;
  }
  void Add(const Resources& other) {
    for (const auto field : kFields) this->*field += other.*field;
  }
  // May go below zero: the account's rules decide whether a subtraction is allowed.
  void Subtract(const Resources& other) {
    for (const auto field : kFields) this->*field -= other.*field;
  }

  int32_t CalcHash() const { return core::Hash::Of(Crystals).With(SoftCurrency); }

  JSON_RECORD(Resources, JF(Crystals, "g"), JF(SoftCurrency, "t"));

 private:
  // The currencies in their fixed order; every element-wise operation walks this list.
  static constexpr std::array<double Resources::*, 2> kFields = {&Resources::Crystals,
                                                                 &Resources::SoftCurrency};
};

}  // namespace game
