#pragma once

// An amount of the game's two currencies: the player's balance, a price or a currency reward. A
// small mutable record; the in-place operations change the receiver, the operations named in the
// past tense (and Ceiling, Floor) leave it as it is and return a changed copy.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/extensions/double_extensions.h"
#include "json/record.h"

namespace game {

struct Resources final {
  // Write access to one currency of an amount.
  using Field = double& (*)(Resources&);
  // An action that sets fields of a new amount (With).
  using Setter = std::function<void(Resources&)>;

  double Crystals = 0;
  double SoftCurrency = 0;

  // The currencies in their fixed order (crystals, then soft currency); every element-wise
  // operation walks this list.
  static const std::array<Field, 2> Fields;

  static Resources Empty() { return {}; }
  template <typename TSet>
  static Resources With(TSet&& set) {
    Resources amount = Empty();
    std::forward<TSet>(set)(amount);
    return amount;
  }
  static Resources OfCrystals(double value) {
    return With([value](Resources& amount) { amount.Crystals = value; });
  }
  static Resources OfSoftCurrency(double value) {
    return With([value](Resources& amount) { amount.SoftCurrency = value; });
  }

  // A new amount with the same fields.
  Resources Clone() const { return *this; }

  // Every currency zero within the shared tolerance (0.001).
  bool IsEmpty() const {
    Resources self = *this;
    for (const auto field : Fields) {
      if (!IsZero(field(self))) return false;
    }
    return true;
  }
  // Every currency at least that of `other`; a plain comparison, no tolerance.
  bool IsEnough(const Resources& other) const {
    Resources self = *this;
    Resources required = other;
    for (const auto field : Fields) {
      if (!(field(self) >= field(required))) return false;
    }
    return true;
  }

  void Add(const Resources& other) {
    Resources added = other;
    for (const auto field : Fields) field(*this) += field(added);
  }
  // May go below zero: the account's rules decide whether a subtraction is allowed.
  void Subtract(const Resources& other) {
    Resources subtracted = other;
    for (const auto field : Fields) field(*this) -= field(subtracted);
  }
  void Multiply(double value) {
    Map([value](double amount) { return amount * value; });
  }
  // Each currency to a whole number; `rounding` decides the halves.
  void Round(MidpointRounding rounding) {
    Map([rounding](double amount) { return RoundToWhole(amount, rounding); });
  }
  template <typename TOperation>
  void Map(TOperation&& operation) {
    for (const auto field : Fields) field(*this) = operation(field(*this));
  }

  [[nodiscard]] Resources Added(const Resources& other) const {
    return Immutable([&other](Resources& copy) { copy.Add(other); });
  }
  [[nodiscard]] Resources Subtracted(const Resources& other) const {
    return Immutable([&other](Resources& copy) { copy.Subtract(other); });
  }
  [[nodiscard]] Resources Multiplied(double value) const {
    return Immutable([value](Resources& copy) { copy.Multiply(value); });
  }
  [[nodiscard]] Resources Rounded(MidpointRounding rounding) const {
    return Immutable([rounding](Resources& copy) { copy.Round(rounding); });
  }
  template <typename TOperation>
  [[nodiscard]] Resources Mapped(TOperation&& operation) const {
    return Immutable([&operation](Resources& copy) { copy.Map(operation); });
  }
  // Each currency rounded up to the next whole number.
  [[nodiscard]] Resources Ceiling() const {
    return Mapped([](double amount) { return game::Ceiling(amount); });
  }
  // Each currency rounded down to the previous whole number.
  [[nodiscard]] Resources Floor() const {
    return Mapped([](double amount) { return game::Floor(amount); });
  }

  // A clone with `operation` applied to it.
  template <typename TOperation>
  [[nodiscard]] Resources Immutable(TOperation&& operation) const {
    Resources copy = Clone();
    std::forward<TOperation>(operation)(copy);
    return copy;
  }

  int32_t CalcHash() const { return core::Hash::Of(Crystals).With(SoftCurrency); }

  JSON_RECORD(Resources, JF(Crystals, "g"), JF(SoftCurrency, "t"));
};

inline constexpr std::array<Resources::Field, 2> Resources::Fields = {
    [](Resources& amount) -> double& { return amount.Crystals; },
    [](Resources& amount) -> double& { return amount.SoftCurrency; },
};

}  // namespace game
