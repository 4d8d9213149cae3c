#pragma once

// The A/B tests of the game-design tables (section "a" of the static data): each test with its
// time window and its groups.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

enum class AbTestId : int32_t {
  Wizard = 1,
  StartEquipment = 2,
  StartExperienceBoost = 3,
  RecommendationActivities = 4,
};

// The groups of the StartEquipment test.
struct StartEquipmentAbTestGroupId {
  static constexpr int32_t Default = 0;
  static constexpr int32_t DefaultWithFullDurability = 1;
  static constexpr int32_t OnlyClub = 2;
};

struct AbTestGroup {
  int32_t Id = 0;
  std::string Name;
  // The share of players put into the group.
  int32_t Percentage = 0;

  JSON_RECORD(AbTestGroup, JF(Id, "i"), JF(Name, "b"), JF(Percentage, "p"));
};

struct AbTestType {
  AbTestId Id = AbTestId::Wizard;
  std::string Name;
  base::DateTime StartTime;
  // None for an open test.
  std::optional<base::DateTime> EndTime;
  std::vector<AbTestGroup> Groups;

  JSON_RECORD(AbTestType, JF(Id, "i"), JF(Name, "n"), JF(StartTime, "s"), JF(EndTime, "e"),
              JF(Groups, "g"));
};

struct StaticAbTestData {
  std::vector<std::shared_ptr<AbTestType>> AbTests;

  // The first row of the test; none without one.
  std::shared_ptr<const AbTestType> AbTestTypeOf(AbTestId id) const;

  JSON_RECORD_DECL(StaticAbTestData, JF(AbTests, "t"));
};

// The test's row in the current static data: an ArgumentException naming the test when the
// tables have none (a caller error) or no tables are set.
std::shared_ptr<const AbTestType> AsType(AbTestId id, const IStaticDataService& staticData);

}  // namespace game
