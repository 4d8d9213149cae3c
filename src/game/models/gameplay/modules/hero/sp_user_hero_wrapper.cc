/*
 * Adds to the shared hero rules what needs the full gameplay model: queued name and avatar events,
 * the price of a paid revival and the tracking of gained experience. The player's hero part is
 * read through one checked accessor, while the scenes, challenges and alliance are fetched from
 * the model's user at each call. A gain joins the undo of the base rules with that of the
 * tracking, so the caller holds a single state for both.
 */
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/shared_game_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

SpUserHeroWrapper::SpUserHeroWrapper(IGameplayModel& model,
                                     const std::shared_ptr<UserGameData>& gameData)
    : SpSharedWrapper(model, gameData, SharedGameDataOf(gameData)) {}

UserHeroData& SpUserHeroWrapper::Hero() const {
  const auto& record = GameData();
  if (!record || !record->HeroData) {
    throw base::InvalidOperationException("The player's data has no hero part.");
  }
  return *record->HeroData;
}

void SpUserHeroWrapper::SetName(std::string value) const {
  UserHeroWrapper::SetName(std::move(value));
  _onNameChanged.Enqueue();
}

void SpUserHeroWrapper::SetAvatar(UserHeroAvatarTypeId value) const {
  UserHeroWrapper::SetAvatar(value);
  _onAvatarChanged.Enqueue();
}

std::optional<Resources> SpUserHeroWrapper::RevivalPrice() const {
  const auto& record = GameData();
  const UserSceneData* scenes = record ? record->SceneData.get() : nullptr;
  if (!scenes || !scenes->CorpseLocation) return std::nullopt;
  const UserCorpseLocation& corpse = *scenes->CorpseLocation;
  SpScenesWrapper* wrapper = GameplayModel().User().Scenes();
  if (!wrapper) throw base::InvalidOperationException("The player's model has no scenes module.");
  // The price follows the scene where the corpse lies, which need not be the current one.
  const SpSceneWrapper& scene = wrapper->Required(corpse.SceneOwner, corpse.SceneId);
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->UserHero) {
    throw base::InvalidOperationException("The static data has no hero section.");
  }
  const UserHeroRevivalPrice& price = data->UserHero->RevivalPrice(scene);
  // The surcharge grows with the paid revivals counted so far, up to a cap: with Base 10, Increase
  // 5 and MaxIncrease 12, counts of 0, 2 and 3 give 10, 20 and 22.
  const double increase = std::min(price.Increase * Hero().PaidRevivalsCount, price.MaxIncrease);
  return Resources::OfCrystals(price.Base + increase);
}

UndoStatePtr<ISharedModel> SpUserHeroWrapper::Gain(double experience, double& gained) const {
  // Must run first: it sets `gained`, which the alliance missions below count.
  UndoStatePtr<ISharedModel> undo = UserHeroWrapper::Gain(experience, gained);
  UndoStatePtr<IGameplayModel> tracking;
  if (SpChallengesWrapper* challenges = GameplayModel().User().Challenges()) {
    // Challenges count the amount passed in, alliance missions the amount gained: 10.7 passed in
    // and 12.9 gained give 10 and 12 points.
    const int32_t points = TruncateToInt32(experience);
    tracking = challenges->Track([points](Tracking& track) { return track.GainedXp(points); });
  }
  SpUserAllianceWrapper* alliance = GameplayModel().User().Alliance();
  if (alliance && alliance->InAlliance()) {
    const int32_t points = TruncateToInt32(gained);
    UndoStatePtr<IGameplayModel> missions =
        alliance->Missions().Track([points](SpUserAllianceMissionsWrapper::PointsTrack& track) {
          return track.Experience(points);
        });
    // Null and the shared empty state both mean that no mission was changed, so there is nothing
    // to join.
    if (missions && missions != UndoState::EmptyGameplay()) {
      tracking = tracking ? UndoState::With(tracking, missions) : missions;
    }
  }
  if (!tracking || tracking == UndoState::EmptyGameplay()) return undo;
  // Undone in reverse order, tracking before the gain. The tracking needs the gameplay model, so
  // with another shared model only the gain is taken back.
  return UndoState::Shared([undo, tracking](ISharedModel& model) {
    if (auto* gameplay = dynamic_cast<IGameplayModel*>(&model)) tracking->Undo(*gameplay);
    undo->Undo(model);
  });
}

}  // namespace game
