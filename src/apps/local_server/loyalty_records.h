/*
 * Plain records tied to short JSON keys, where one letter can mean different things in different
 * records. A program keeps two separate tracks: Iteration with its Claimed steps and day count,
 * and TakenSteps with the StayOnline and PlayDays counters.
 */
#pragma once

// The local server's loyalty part of a player's data ("lp"): the player's programs by type, with
// their iterations, taken steps and counters.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

namespace loyalty_types {
// These values serve both as keys of Programs and as ids of the static program rows.
constexpr int32_t kPaid = 3;
constexpr int32_t kWeekly = 4;
}  // namespace loyalty_types

struct LoyaltyDaysRecord {
  int32_t Amount = 0;
  JSON_RECORD(LoyaltyDaysRecord, JF(Amount, "a"));
};

struct LoyaltyIterationRecord {
  int32_t Id = 0;
  // Zero-based step indexes, not ids.
  std::vector<int32_t> Claimed;
  std::optional<LoyaltyDaysRecord> Days;
  JSON_RECORD(LoyaltyIterationRecord, JF(Id, "i"), JF(Claimed, "t"), JF(Days, "d"));
};

struct LoyaltyPlayDaysRecord {
  int32_t Count = 0;
  JSON_RECORD(LoyaltyPlayDaysRecord, JF(Count, "d"));
};

struct LoyaltyStayOnlineRecord {
  double Seconds = 0;
  JSON_RECORD(LoyaltyStayOnlineRecord, JF(Seconds, "s"));
};

struct LoyaltyProgramRecord {
  int32_t TypeId = 0;
  std::vector<LoyaltyIterationRecord> PreviousIterations;
  LoyaltyIterationRecord Iteration;
  std::vector<int32_t> TakenSteps;
  bool IsPurchased = false;
  // Picks the pass whose reward replaces a step's default one.
  int32_t IterationIndex = 0;
  std::optional<LoyaltyStayOnlineRecord> StayOnline;
  std::optional<LoyaltyPlayDaysRecord> PlayDays;
  JSON_RECORD(LoyaltyProgramRecord, JF(TypeId, "t"), JF(PreviousIterations, "r"),
              JF(Iteration, "a"), JF(TakenSteps, "s"), JF(IsPurchased, "p"),
              JF(IterationIndex, "i"), JF(StayOnline, "o"), JF(PlayDays, "d"));
};

struct LoyaltySection {
  // When absent, looking up a program faults just as for an unknown type.
  std::optional<base::Dictionary<int32_t, LoyaltyProgramRecord>> Programs;
  JSON_RECORD_DECL(LoyaltySection, JF(Programs, "l"));
};

}  // namespace local_server
