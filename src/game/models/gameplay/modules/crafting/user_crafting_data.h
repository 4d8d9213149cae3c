#pragma once

// The player's data part of the crafting orders (UserCraftingData, a part of UserGameData).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "json/record.h"

namespace game {

class SpUserWrapper;
struct StaticData;
struct ItemRecipe;

enum class OrderState : int32_t {
  Waiting = 1,  // waits to start its next iteration
  Active = 2,   // an iteration is running
};

struct CraftingOrder {
  int32_t Id = 0;
  int32_t RecipeId = 0;
  double ProcessedSeconds = 0;  // spent on the running iteration
  OrderState State = OrderState::Waiting;
  // Iterations still to start; none means as many as the ingredients allow (bench orders).
  std::optional<int32_t> PendingCount;
  int32_t CraftedCount = 0;
  // The bench's scene object id; none for hero crafting.
  std::optional<int32_t> BenchId;

  // Waiting with no iteration left to start.
  bool IsFinished() const noexcept {
    return State == OrderState::Waiting && (!PendingCount || *PendingCount == 0);
  }
  // Moves the order to the bench with that scene object id; returns the order.
  CraftingOrder& OnBench(int32_t benchId) noexcept {
    BenchId = benchId;
    return *this;
  }
  // The recipe of RecipeId in the static data, or null.
  std::shared_ptr<const ItemRecipe> Recipe(const StaticData& staticData) const;
  int32_t CalcHash() const;

  JSON_RECORD(CraftingOrder, JF(Id, "i"), JF(RecipeId, "r"), JF(ProcessedSeconds, "o"),
              JF(State, "s"), JF(PendingCount, "t"), JF(CraftedCount, "c"), JF(BenchId, "b"));
};

struct UserCraftingData final {
  std::vector<std::shared_ptr<CraftingOrder>> Orders;  // insertion order
  std::vector<int32_t> Blueprints;                     // the learnt blueprint ids

  // Takes the orders and the learnt blueprints over from the server's copy.
  void Update(SpUserWrapper& user, UserCraftingData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserCraftingData, JF(Orders, "o"), JF(Blueprints, "b"));
};

}  // namespace game
