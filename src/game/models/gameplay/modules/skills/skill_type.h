#pragma once

// One level of a skill (a static row): its place in the chain of levels, the experience that
// completes it and, for a repair skill, its repair part. Filled by the JSON reader and never
// changed afterwards.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct Skill;

struct SkillType final {
  SkillTypeId Id{};
  std::optional<SkillTypeId> NextId;
  std::optional<SkillTypeId> PreviousId;
  double Experience = 0;  // completes this level
  std::shared_ptr<RepairSkillInfo> RepairInfo;

  bool HasNextLevel() const noexcept { return NextId.has_value(); }
  bool HasPreviousLevel() const noexcept { return PreviousId.has_value(); }
  // The rows of NextId and PreviousId; null when the id is not set or has no row.
  std::shared_ptr<const SkillType> NextLevel(const IStaticDataService& service) const;
  std::shared_ptr<const SkillType> PreviousLevel(const IStaticDataService& service) const;
  // 1 + the previous levels. A link to a missing row, or back to a row already passed, ends the
  // walk there (an error is logged once per static data set), so every walk ends.
  int32_t Level(const IStaticDataService& service) const;
  // `id` is this level, an earlier or a later level of the same chain.
  bool IsLevelOf(SkillTypeId id, const IStaticDataService& service) const;
  bool IsRepair() const noexcept { return RepairInfo != nullptr; }
  bool IsRepair(InventoryItemCategory category) const noexcept {
    return RepairInfo && RepairInfo->ItemCategory == category;
  }
  // A new skill of this level with experience 0 (id 0 until it is added).
  std::shared_ptr<Skill> AsNewSkill() const;

  JSON_RECORD_DECL(SkillType, JF(Id, "i"), JF(NextId, "n"), JF(PreviousId, "p"),
                   JF(Experience, "e"), JF(RepairInfo, "r"));
};

}  // namespace game
