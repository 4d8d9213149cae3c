#pragma once

// The player's data part of the loyalty programs (UserLoyaltyProgramData, key "lp" of the player's
// data): the programs with their iterations, taken steps and counters.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;
struct LoyaltyProgram;
struct LoyaltyProgramIterationType;
struct LoyaltyProgramType;

struct LoyaltyProgramIteration final {
  struct DaysInfo final {
    int32_t Amount = 0;

    int32_t CalcHash() const { return core::Hash::Of(Amount); }

    JSON_RECORD(DaysInfo, JF(Amount, "a"));
  };

  int32_t Id = 0;  // the iteration type
  std::optional<std::vector<int32_t>> Claimed;
  std::shared_ptr<DaysInfo> Days;  // days played in the iteration

  // The iteration type of Id in the program's row; null when it lacks it.
  std::shared_ptr<const LoyaltyProgramIterationType> Type(const LoyaltyProgramType& program) const;
  bool IsClaimed(int32_t step) const;
  // Not claimed, and step `index` of this iteration's type is completed on this iteration. False
  // when the static data lacks the program, the iteration type or the step.
  bool IsAvailable(int32_t index, const LoyaltyProgram& program,
                   const IStaticDataService& service) const;
  // LogicException (code 0) "Step [ {0} ] is not available." unless IsAvailable.
  void EnsureIsAvailable(int32_t index, const LoyaltyProgram& program,
                         const IStaticDataService& service) const;

  int32_t CalcHash() const { return core::Hash::Of(Id).With(Claimed).With(Days); }

  JSON_RECORD(LoyaltyProgramIteration, JF(Id, "i"), JF(Claimed, "t"), JF(Days, "d"));
};

struct PlayDaysLoyaltyProgramInfo final {
  int32_t Count = 0;

  int32_t CalcHash() const { return core::Hash::Of(Count); }

  JSON_RECORD(PlayDaysLoyaltyProgramInfo, JF(Count, "d"));
};

struct StayOnlineLoyaltyProgramInfo final {
  double Seconds = 0;

  int32_t CalcHash() const { return core::Hash::Of(Seconds); }

  JSON_RECORD(StayOnlineLoyaltyProgramInfo, JF(Seconds, "s"));
};

struct LoyaltyProgram final {
  LoyaltyProgramTypeId TypeId{};
  std::optional<std::vector<std::shared_ptr<LoyaltyProgramIteration>>> PreviousIterations;
  std::shared_ptr<LoyaltyProgramIteration> Iteration;  // the current one
  std::optional<std::vector<int32_t>> TakenSteps;      // of the program's own step list
  bool IsPurchased = false;
  int32_t IterationIndex = 0;  // the pass through the steps; selects per-pass rewards
  std::shared_ptr<StayOnlineLoyaltyProgramInfo> StayOnline;
  std::shared_ptr<PlayDaysLoyaltyProgramInfo> PlayDays;

  std::shared_ptr<const LoyaltyProgramType> Type(const IStaticDataService& service) const;

  // IsPurchased and IterationIndex take no part.
  int32_t CalcHash() const {
    return core::Hash::Of(TypeId)
        .With(PreviousIterations)
        .With(Iteration)
        .With(TakenSteps)
        .With(StayOnline)
        .With(PlayDays);
  }

  JSON_RECORD_DECL(LoyaltyProgram, JF(TypeId, "t"), JF(PreviousIterations, "r"), JF(Iteration, "a"),
                   JF(TakenSteps, "s"), JF(IsPurchased, "p"), JF(IterationIndex, "i"),
                   JF(StayOnline, "o"), JF(PlayDays, "d"));
};

struct UserLoyaltyProgramData final {
  std::optional<base::Dictionary<int32_t, std::shared_ptr<LoyaltyProgram>>> Programs;

  // Takes the incoming programs whole, then queues the programs' OnChanged.
  void Update(SpUserWrapper& user, UserLoyaltyProgramData& other);
  int32_t CalcHash() const { return core::Hash::Of(Programs); }

  JSON_RECORD_DECL(UserLoyaltyProgramData, JF(Programs, "l"));
};

}  // namespace game
