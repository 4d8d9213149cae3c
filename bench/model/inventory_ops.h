#pragma once

// The inventory operations benchmark's parts (inventory_ops_bench.cc): the stream's steps, the
// plain model they run over, and the bed of the real player's model, whose code compiles in
// inventory_ops_bed.cc alone.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace bench::inventory_ops {

constexpr int64_t kOpsAccount = 17;
constexpr int64_t kOpsSignIn = 1'800'000'000'000;
constexpr int32_t kOpsKinds = 30;
constexpr int32_t kOpsFirstKind = 90'001;
constexpr int32_t kOpsLimits[] = {1, 5, 20, 50};
constexpr int32_t kOpsStreamLength = 10'000;
constexpr uint32_t kOpsSeed = 20'261'231;
constexpr int32_t kOpsChestType = 400003;
constexpr int32_t kOpsStableType = 50025;
constexpr int32_t kOpsBenchType = 50001;
constexpr int32_t kOpsPlayerContainer = 1;
constexpr int32_t kOpsTransportContainer = 2;
constexpr int32_t kOpsSectorContainer = 3;

// The storages of the stream, by their place in the bed's table.
enum OpsStorage : int32_t {
  kOpsPockets = 0,
  kOpsBag = 1,
  kOpsFirstChest = 2,
  kOpsHorse = 6,
  kOpsHorseBag = 7,
  kOpsBench = 8,
  kOpsStorages = 9,
};
// The Regular slots the stream uses of each storage (the horse's first eight, the bench's three).
constexpr int32_t kOpsSizes[kOpsStorages] = {12, 200, 40, 40, 40, 40, 8, 12, 3};
// The slots filled at the start.
constexpr int32_t kOpsFilled[kOpsStorages] = {9, 150, 28, 28, 28, 28, 5, 8, 0};

inline base::DateTime OpsTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

inline int32_t OpsKindLimit(int32_t kind) { return kOpsLimits[kind % 4]; }

struct OpsSlot {
  int32_t Type = -1;  // a dense type index; -1 for a free slot
  int32_t Count = 0;
  int32_t Reserved = 0;
};

// A storage of the plain model: its slots by index and the occupied ones in the order the
// storage record lists them (the order the plans visit stacks in).
struct OpsPlainStorage {
  std::vector<OpsSlot> Slots;
  std::vector<int32_t> Order;

  void Fill(int32_t index, int32_t type, int32_t count) {
    if (Slots[index].Type < 0) Order.push_back(index);
    Slots[index].Type = type;
    Slots[index].Count = count;
  }
  void Empty(int32_t index) {
    Slots[index] = OpsSlot{};
    Order.erase(std::find(Order.begin(), Order.end(), index));
  }
};

enum class OpsKind { Move, Put, Withdraw };

struct OpsStep {
  OpsKind Kind = OpsKind::Move;
  int32_t From = 0;
  int32_t FromIndex = 0;
  int32_t To = 0;
  int32_t ToIndex = 0;
  std::optional<int32_t> Count;
  int32_t Type = 0;  // dense, for puts and withdrawals
  int32_t Units = 0;
};

// The plain model: the storages' flat arrays and the decisions of the moves and plans over them.
// Limits are per dense type and storage, taken from the static data before anything runs.
struct OpsPlain {
  std::vector<OpsPlainStorage> Storages;
  std::vector<std::vector<int32_t>> Limits;  // [type][storage]
  std::vector<bool> Ingredient;              // [type]: the bench's recipe takes it

  int32_t Limit(int32_t type, int32_t storage) const { return Limits[type][storage]; }

  bool Move(const OpsStep& step) {
    if (step.Count && *step.Count < 1) return false;
    if (step.FromIndex >= kOpsSizes[step.From] || step.ToIndex >= kOpsSizes[step.To]) return false;
    OpsPlainStorage& from = Storages[step.From];
    OpsPlainStorage& to = Storages[step.To];
    const OpsSlot source = from.Slots[step.FromIndex];
    if (source.Type < 0) return false;
    if (step.From == step.To && step.FromIndex == step.ToIndex) return false;
    const OpsSlot target = to.Slots[step.ToIndex];
    const int32_t limitTo = Limit(source.Type, step.To);
    const bool stack = target.Type < 0 || (target.Type == source.Type && target.Count < limitTo);
    bool swap = false;
    if (!stack) {
      swap = !(target.Type == source.Type && target.Count != limitTo) &&
             Limit(target.Type, step.From) >= target.Count && limitTo >= source.Count;
      if (!swap) return false;
    }
    int32_t count = std::min({step.Count.value_or(source.Count), source.Count, limitTo});
    if (target.Type >= 0) {
      count = std::max(0, std::min(count, limitTo - target.Count - target.Reserved));
    }
    if (stack && target.Type < 0 && count < 1) return false;
    if (step.To == kOpsBench) {
      if (!Ingredient[source.Type]) return false;
      for (int32_t index : to.Order) {
        if (to.Slots[index].Type == source.Type && index != step.ToIndex) return false;
      }
    }
    if (step.From == kOpsBench && target.Type >= 0 && target.Type != source.Type) return false;
    if (swap) {
      // Both items leave their slots, then each lands in the other's: the two slots go to the
      // end of their storages' lists.
      from.Empty(step.FromIndex);
      to.Empty(step.ToIndex);
      to.Fill(step.ToIndex, source.Type, source.Count);
      from.Fill(step.FromIndex, target.Type, target.Count);
      return true;
    }
    to.Fill(step.ToIndex, source.Type, target.Count + count);
    if (count == source.Count) {
      from.Empty(step.FromIndex);
    } else {
      from.Slots[step.FromIndex].Count -= count;
    }
    return true;
  }

  // Tops up the stacks of the type in pockets then backpack, then fills free slots in index order.
  int32_t Put(int32_t type, int32_t units) {
    int32_t remains = units;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      const int32_t limit = Limit(type, id);
      for (const int32_t index : storage.Order) {
        if (remains <= 0) return units;
        OpsSlot& slot = storage.Slots[index];
        if (slot.Type != type) continue;
        const int32_t count = std::min(remains, limit - slot.Count - slot.Reserved);
        if (count < 1) continue;
        slot.Count += count;
        remains -= count;
      }
    }
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      const int32_t limit = Limit(type, id);
      for (int32_t index = 0; index < kOpsSizes[id] && remains > 0; ++index) {
        if (storage.Slots[index].Type >= 0) continue;
        const int32_t count = std::min(remains, limit);
        storage.Fill(index, type, count);
        remains -= count;
      }
    }
    return units - remains;
  }

  // Takes the units out of pockets then backpack, the smallest stacks first, or nothing.
  bool Withdraw(int32_t type, int32_t units) {
    int32_t held = 0;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      for (const OpsSlot& slot : Storages[id].Slots) {
        if (slot.Type == type) held += slot.Count;
      }
    }
    if (held < units) return false;
    int32_t remains = units;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      std::vector<std::pair<int32_t, int32_t>> order;
      for (const int32_t index : storage.Order) {
        const OpsSlot& slot = storage.Slots[index];
        order.emplace_back(slot.Type == type ? slot.Count : INT32_MAX, index);
      }
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [weight, index] : order) {
        if (remains <= 0) return true;
        OpsSlot& slot = storage.Slots[index];
        if (slot.Type != type) continue;
        const int32_t count = std::min(remains, slot.Count);
        remains -= count;
        if (count == slot.Count) {
          storage.Empty(index);
        } else {
          slot.Count -= count;
        }
      }
    }
    return true;
  }

  // True when the step was done, false when refused.
  bool Run(const OpsStep& step) {
    switch (step.Kind) {
      case OpsKind::Move:
        return Move(step);
      case OpsKind::Put:
        Put(step.Type, step.Units);
        return true;
      case OpsKind::Withdraw:
        return Withdraw(step.Type, step.Units);
    }
    return false;
  }
};

// The real player's model signed in over the local server's new player, its storages arranged
// and filled as the stream needs them.
class OpsBed {
 public:
  OpsBed();
  ~OpsBed();
  OpsBed(const OpsBed&) = delete;
  OpsBed& operator=(const OpsBed&) = delete;

  // Signs the player in anew over the same state; false when it did not sign in.
  bool SignIn();
  // Whether the signed-in player has the stream's storage `storage`.
  bool HasStorage(int32_t storage) const;
  // The real model's storages as the plain model's arrays; dense types by Dense.
  OpsPlain Plain();
  // The dense index of `typeId`, given on first sight.
  int32_t Dense(int32_t typeId);
  // True when the step was done, false when refused (Refusal then says why, for a move).
  bool Run(const OpsStep& step, base::DateTime now);
  // Hands the model's queued events to their handlers.
  void DeliverEvents();
  // The last refused move's message.
  const std::string& Refusal() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

}  // namespace bench::inventory_ops
