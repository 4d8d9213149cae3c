#pragma once

// The static row of a scene type: what kind of location a scene is, its texts, its PvE part, the
// effects it holds on the hero inside and its pool of loading tips.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class IStaticDataService;

struct SceneTypeEffect final {
  int32_t TypeId = 0;  // the effect type
  double Power = 0;

  JSON_RECORD(SceneTypeEffect, JF(TypeId, "i"), JF(Power, "p"));
};

// The effects held on the hero while inside a scene of the type.
struct SceneTypeEffects final {
  std::vector<SceneTypeEffect> All;

  // Puts each effect on the player with its type and power and no duration, in list order; an
  // effect the player's effects cannot start is skipped with an error logged. Remove takes every
  // effect of each listed type off the player, those it had before entering too.
  // InvalidOperationException when the player's model has no effects.
  void Apply(IGameplayModel& model) const;
  void Remove(IGameplayModel& model) const;

  JSON_RECORD(SceneTypeEffects, JF(All, "a"));
};

struct SceneType final {
  game::SceneTypeId Id{};
  std::shared_ptr<PveSceneTypeInfo> PveInfo;  // present for PvE locations
  std::shared_ptr<SceneTypeEffects> Effects;  // may be absent
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;
  std::optional<std::string> TipsPoolId;  // the type's pool of loading tips

  bool IsPve() const noexcept { return PveInfo != nullptr; }
  bool IsEvent() const noexcept { return PveInfo && PveInfo->IsEvent(); }

  JSON_RECORD_DECL(SceneType, JF(Id, "i"), JF(PveInfo, "p"), JF(Effects, "e"), JF(Name, "n"),
                   JF(Description, "v"), JF(TipsPoolId, "lt"));
};

// The scene type of an id through the scene section, or null; never warns.
std::shared_ptr<const SceneType> AsType(SceneTypeId id, const IStaticDataService& service);

}  // namespace game
