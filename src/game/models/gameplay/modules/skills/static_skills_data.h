#pragma once

// The static-data section of the skills (key "sk"): every level of every skill, with a lookup by
// id built by Cache(), and the repair formulas' section-wide numbers. Filled once (read, then
// Cache()) before the static data service publishes it; after that only read, from any thread,
// without locks (but the log of broken level chains, which has its own).

#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "json/record.h"

namespace game {

struct StaticSkillsData final {
  std::vector<std::shared_ptr<SkillType>> All;
  double RepairExpMultiplier = 0;       // experience per unit of repair power
  double RepairCrystalsMultiplier = 0;  // crystals per unit of repair power
  double MinRepairCrystalsPrice = 0;
  // The building (any level of it) the sector must hold for repairs.
  std::optional<SceneObjectTypeId> RequiredBuildingForRepair;

  StaticSkillsData();

  // Builds the lookup by id (a later row of the same id wins); called once the static data is
  // set, before it is published.
  void Cache();
  // The row of the id, or null; valid once Cache() ran.
  std::shared_ptr<const SkillType> One(SkillTypeId id) const;

  // Logs, once per start row and per static data set, that the level chain from `startId` ends
  // at `linkId`: a link to a row that is missing or that the walk already passed.
  void ReportBrokenChain(SkillTypeId startId, SkillTypeId linkId, bool missing) const;

  JSON_RECORD_DECL(StaticSkillsData, JF(All, "s"), JF(RepairExpMultiplier, "m"),
                   JF(RepairCrystalsMultiplier, "c"), JF(MinRepairCrystalsPrice, "p"),
                   JF(RequiredBuildingForRepair, "r"));

 private:
  struct BrokenChains;

  base::Dictionary<int32_t, std::shared_ptr<const SkillType>> _types;  // by Id
  std::shared_ptr<BrokenChains> _brokenChains;  // the start rows already logged; made anew by Cache
};

}  // namespace game
