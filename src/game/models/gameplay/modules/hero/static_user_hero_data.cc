/*
 * Looks up the hero's static rows, the allowed appearances by gender and the paid-revival price by
 * scene, and throws a LogicException instead of returning an empty row.
 */
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticUserHeroData);

namespace game {

const UserHeroAppearances::Entry& UserHeroAppearances::Of(UserHeroGender gender) const {
  const auto found = ByGender.find(static_cast<int32_t>(gender));
  // A key that is present with a null entry counts as missing, so the dereference below has an
  // object.
  if (found == ByGender.end() || !found->second) {
    throw core::LogicException("Appearances for '{0}' were not found.", ToString(gender));
  }
  return *found->second;
}

const UserHeroRevivalPrice& StaticUserHeroData::RevivalPrice(
    const ISceneWrapperReadonly& scene) const {
  // The kind is tested before the type id, so a PvP scene never falls back to a row of
  // RevivalPrices.
  if (scene.Kind() == SceneKind::Pvp) {
    if (!PvpSceneRevivalPrice) {
      throw core::LogicException("Revival price for the PvP scene was not found.");
    }
    return *PvpSceneRevivalPrice;
  }
  const auto found = RevivalPrices.find(static_cast<int32_t>(scene.TypeId()));
  if (found == RevivalPrices.end() || !found->second) {
    throw core::LogicException("Revival price for scene type '{0}' was not found.",
                               ToString(scene.TypeId()));
  }
  return *found->second;
}

}  // namespace game
