// A stream of 10,000 inventory operations over the real player's model (the local server's new
// player in its home sector: pockets, a 200-slot backpack, the workshop, four 40-slot chests, the
// bench and the horse with its bag; 30 item kinds of stack limits 1, 5, 20 and 50): moves through
// ItemMover (Validate on the read view, then Apply, with every reactor) and composite puts and
// withdrawals over pockets and backpack through their plans, recording no undo. Beside it the same
// stream over a plain model: a flat array of {type, count, reserved} per storage making the same
// stack, swap and limit decisions, with no ids, slices, reactors, events or undo.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "model/inventory_ops.h"

namespace bench::inventory_ops {
namespace {

// Makes the stream over a copy of the plain model from a fixed seed: splits onto free slots,
// stacks onto the same type, swaps, whole stacks between storages, the bench's ingredients out
// and back, composite puts and withdrawals, and one in ten a move that is refused.
class OpsStreamMaker {
 public:
  explicit OpsStreamMaker(OpsPlain plain) : _plain(std::move(plain)) {}

  std::vector<OpsStep> Make() {
    std::vector<OpsStep> steps;
    steps.reserve(kOpsStreamLength);
    while (static_cast<int32_t>(steps.size()) < kOpsStreamLength) {
      bool refusal = false;
      OpsStep step = Next(refusal);
      // A step meant to pass that the rules refuse (a swap past a stack limit, an ingredient the
      // bench holds elsewhere) is drawn again, so that the refusals are the one in ten.
      if (!_plain.Run(step) && !refusal) continue;
      steps.push_back(step);
    }
    return steps;
  }

 private:
  int32_t Pick(int32_t n) { return static_cast<int32_t>(_random() % static_cast<uint32_t>(n)); }
  int32_t AnyStorage() { return Pick(kOpsBench); }
  const OpsSlot& At(int32_t storage, int32_t index) const {
    return _plain.Storages[storage].Slots[index];
  }
  // A random slot of the storage that is occupied (`occupied`) or free; -1 after a few misses.
  int32_t SlotOf(int32_t storage, bool occupied) {
    for (int32_t tries = 0; tries < 40; ++tries) {
      const int32_t index = Pick(kOpsSizes[storage]);
      if ((At(storage, index).Type >= 0) == occupied) return index;
    }
    return -1;
  }

  OpsStep Next(bool& refusal) {
    const int32_t roll = Pick(10);
    refusal = roll == 0;
    if (refusal) return Refused();
    if (roll <= 4) return MoveStep();
    if (roll == 5) return BenchStep();
    if (roll <= 7) return PutStep();
    return WithdrawStep();
  }

  OpsStep Refused() {
    OpsStep step;
    for (;;) {
      step.From = AnyStorage();
      step.To = AnyStorage();
      switch (Pick(3)) {
        case 0:  // from a free slot
          step.FromIndex = SlotOf(step.From, false);
          step.ToIndex = Pick(kOpsSizes[step.To]);
          break;
        case 1:  // onto the same slot
          step.To = step.From;
          step.FromIndex = SlotOf(step.From, true);
          step.ToIndex = step.FromIndex;
          break;
        default:  // a kind the bench's recipe does not take
          step.FromIndex = SlotOf(step.From, true);
          step.To = kOpsBench;
          step.ToIndex = Pick(kOpsSizes[kOpsBench]);
          if (step.FromIndex >= 0 && _plain.Ingredient[At(step.From, step.FromIndex).Type]) {
            step.FromIndex = -1;
          }
          break;
      }
      if (step.FromIndex >= 0) return step;
    }
  }

  OpsStep MoveStep() {
    OpsStep step;
    for (;;) {
      step.From = AnyStorage();
      step.FromIndex = SlotOf(step.From, true);
      if (step.FromIndex < 0) continue;
      const OpsSlot source = At(step.From, step.FromIndex);
      step.To = AnyStorage();
      switch (Pick(4)) {
        case 0:  // a split onto a free slot
          if (source.Count < 2) continue;
          step.ToIndex = SlotOf(step.To, false);
          step.Count = 1 + Pick(source.Count - 1);
          break;
        case 1:  // onto a stack of the same type
          step.ToIndex = -1;
          for (const int32_t index : _plain.Storages[step.To].Order) {
            if (At(step.To, index).Type == source.Type &&
                !(step.To == step.From && index == step.FromIndex)) {
              step.ToIndex = index;
              break;
            }
          }
          break;
        case 2:  // a swap with another type
          step.ToIndex = SlotOf(step.To, true);
          if (step.ToIndex >= 0 && At(step.To, step.ToIndex).Type == source.Type) continue;
          break;
        default:  // the whole stack into a free slot
          step.ToIndex = SlotOf(step.To, false);
          break;
      }
      if (step.ToIndex >= 0) return step;
    }
  }

  // An ingredient out of the bench into the pockets, or back into a free slot of the bench.
  OpsStep BenchStep() {
    const int32_t benchIndex = Pick(kOpsSizes[kOpsBench]);
    const OpsSlot& held = At(kOpsBench, benchIndex);
    OpsStep step;
    if (held.Type >= 0) {
      step.From = kOpsBench;
      step.FromIndex = benchIndex;
      step.To = kOpsPockets;
      step.ToIndex = SlotOf(kOpsPockets, false);
      if (step.ToIndex < 0) return MoveStep();
      step.Count = 1 + Pick(held.Count);
      return step;
    }
    for (const int32_t storage : {kOpsPockets, kOpsBag}) {
      for (const int32_t index : _plain.Storages[storage].Order) {
        if (!_plain.Ingredient[At(storage, index).Type]) continue;
        step.From = storage;
        step.FromIndex = index;
        step.To = kOpsBench;
        step.ToIndex = benchIndex;
        return step;
      }
    }
    return MoveStep();
  }

  OpsStep PutStep() {
    OpsStep step;
    step.Kind = OpsKind::Put;
    step.Type = Pick(kOpsKinds);
    step.Units = 1 + Pick(2 * OpsKindLimit(step.Type));
    return step;
  }

  OpsStep WithdrawStep() {
    OpsStep step;
    step.Kind = OpsKind::Withdraw;
    step.Type = Pick(kOpsKinds);
    int32_t held = 0;
    for (const int32_t storage : {kOpsPockets, kOpsBag}) {
      for (const OpsSlot& slot : _plain.Storages[storage].Slots) {
        if (slot.Type == step.Type) held += slot.Count;
      }
    }
    if (held == 0) return PutStep();
    step.Units = 1 + Pick(held);
    return step;
  }

  OpsPlain _plain;
  std::mt19937 _random{kOpsSeed};
};

// "move 1:146 -> 2:3 x4", "put 7 x12", "withdraw 7 x12": the step, for a failure's text.
std::string OpsText(const OpsStep& step) {
  switch (step.Kind) {
    case OpsKind::Move:
      return "move " + std::to_string(step.From) + ":" + std::to_string(step.FromIndex) + " -> " +
             std::to_string(step.To) + ":" + std::to_string(step.ToIndex) +
             (step.Count ? " x" + std::to_string(*step.Count) : std::string());
    case OpsKind::Put:
      return "put " + std::to_string(step.Type) + " x" + std::to_string(step.Units);
    case OpsKind::Withdraw:
      return "withdraw " + std::to_string(step.Type) + " x" + std::to_string(step.Units);
  }
  return {};
}

// Empty when the real storages hold what the plain ones do; else the first slot that differs.
std::string OpsDifference(OpsBed& bed, const OpsPlain& plain) {
  const OpsPlain real = bed.Plain();
  for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
    for (int32_t index = 0; index < kOpsSizes[storage]; ++index) {
      const OpsSlot& a = real.Storages[storage].Slots[index];
      const OpsSlot& b = plain.Storages[storage].Slots[index];
      if (a.Type != b.Type || a.Count != b.Count) {
        return "storage " + std::to_string(storage) + " slot " + std::to_string(index) + ": real " +
               std::to_string(a.Type) + "x" + std::to_string(a.Count) + ", plain " +
               std::to_string(b.Type) + "x" + std::to_string(b.Count);
      }
    }
  }
  return {};
}

// The bed signed in, its plain twin and the stream made over it; an error text when the real
// model does not do what the plain one does.
struct OpsRun {
  OpsBed bed;
  OpsPlain initial;
  std::vector<OpsStep> steps;
  int32_t refused = 0;
  std::string fault;

  OpsRun() {
    if (!bed.SignIn()) {
      fault = "the player did not sign in";
      return;
    }
    for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
      if (!bed.HasStorage(storage)) {
        fault = "storage " + std::to_string(storage) + " was not found";
        return;
      }
    }
    for (int32_t kind = 0; kind < kOpsKinds; ++kind) bed.Dense(kOpsFirstKind + kind);
    initial = bed.Plain();
    steps = OpsStreamMaker(initial).Make();
    OpsPlain plain = initial;
    const base::DateTime now = OpsTime(kOpsSignIn);
    for (size_t i = 0; i < steps.size(); ++i) {
      const bool done = plain.Run(steps[i]);
      refused += done ? 0 : 1;
      if (bed.Run(steps[i], now) != done) {
        fault = "step " + std::to_string(i) + " (" + OpsText(steps[i]) + ")" +
                (done ? " was refused" : " was done") + " by the real model only" +
                (done ? ": " + bed.Refusal() : std::string());
        return;
      }
      if (std::string difference = OpsDifference(bed, plain); !difference.empty()) {
        fault = "after step " + std::to_string(i) + " (" + OpsText(steps[i]) + "): " + difference;
        return;
      }
    }
  }
};

void BM_InventoryRandomOps10000(benchmark::State& state) {
  OpsRun run;
  if (!run.fault.empty()) {
    state.SkipWithError(run.fault.c_str());
    return;
  }
  const base::DateTime now = OpsTime(kOpsSignIn);
  int32_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool signedIn = run.bed.SignIn();
    run.bed.DeliverEvents();
    state.ResumeTiming();
    if (!signedIn) break;
    refused = 0;
    for (const OpsStep& step : run.steps) refused += run.bed.Run(step, now) ? 0 : 1;
  }
  if (refused != run.refused) state.SkipWithError("a timed run refused other steps");
  state.counters["refused"] = static_cast<double>(run.refused);
  state.counters["per_op"] =
      benchmark::Counter(kOpsStreamLength, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryRandomOps10000)->Unit(benchmark::kMillisecond);

void BM_InventoryRandomOps10000Plain(benchmark::State& state) {
  OpsRun run;
  if (!run.fault.empty()) {
    state.SkipWithError(run.fault.c_str());
    return;
  }
  int32_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpsPlain plain = run.initial;
    state.ResumeTiming();
    refused = 0;
    for (const OpsStep& step : run.steps) refused += plain.Run(step) ? 0 : 1;
    benchmark::DoNotOptimize(plain.Storages.data());
  }
  if (refused != run.refused) state.SkipWithError("a timed run refused other steps");
  state.counters["per_op"] =
      benchmark::Counter(kOpsStreamLength, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryRandomOps10000Plain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench::inventory_ops
