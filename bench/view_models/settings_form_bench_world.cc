/*
 * Builds the game world that the settings form is measured in: static data with extra effects and
 * development levels, then a signed-in player with news and a bought offer, then more benches. The
 * order matters, because the sign-in looks its offer up in the static data and applies the effects
 * of the current scene's type, and the bench copies need the scene of a signed-in user. The row
 * counts made here are the ones the benchmark checks before it starts timing.
 */
#include "view_models/settings_form_bench_world.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "support/player_world_data.h"
#include "support/served_static_data.h"

namespace game::bench {
namespace {

// Serves both as the key for finding the offer and as the type of the purchase record. The 30 days
// are written out again where the record's end is set, so change the two together.
constexpr OfferTypeId kBoughtStatus = OfferTypeId::Premium30D;

// The served object types the development tables name.
constexpr int32_t kAllianceBanner = 100003;
constexpr int32_t kBed = 150007;
constexpr int32_t kCampfire = 50027;
constexpr int32_t kCarpentersBenchLevel2 = 50040;
constexpr int32_t kLargeCampfire = 50031;
constexpr int32_t kRunesmithsTable = 50013;
constexpr int32_t kSignalFire = 100002;
constexpr int32_t kStable = 50025;
constexpr int32_t kStoneWalls = 200007;
constexpr int32_t kSturdyChest = 400006;
constexpr int32_t kThiefsTable = 50030;
constexpr int32_t kWolfTrap = 300001;
constexpr int32_t kWoodenFloor = 200002;

// One development level: each listed building (its type and count) a requirement of its own.
std::shared_ptr<SceneDevelopmentInfo> DevelopmentLevel(
    SceneDevelopmentTypeId kind, int32_t level,
    const std::vector<std::pair<int32_t, int32_t>>& buildings) {
  // The list's length sets the number of requirements, while a pair's count stays inside its
  // requirement: {kSturdyChest, 2} gives one requirement with Count 2, not two requirements.
  auto info = std::make_shared<SceneDevelopmentInfo>();
  info->TypeId = kind;
  info->Level = level;
  for (const auto& [type, count] : buildings) {
    SceneDevelopmentRequirements requirement;
    requirement.Objects = {static_cast<SceneObjectTypeId>(type)};
    requirement.Count = count;
    info->Requirements.push_back(requirement);
  }
  return info;
}

}  // namespace

std::shared_ptr<StaticData> SettingsBenchStaticData() {
  auto data = test::ServedStaticData();
  // A reference into the data returned below, so every edit here lands in the result. The scene
  // tables and development tables are dereferenced unchecked and must be present.
  StaticUserSceneData& scenes = *data->UserScene;
  for (const auto& scene : *scenes.Scenes) {
    if (!scene || scene->Id != SceneTypeId::Homebase) continue;
    // Replaces whatever effects the home scene had instead of adding to them, so it ends with
    // exactly the four listed here, the number the form's check expects.
    scene->Effects = std::make_shared<SceneTypeEffects>();
    for (const auto& [type, power] :
         std::vector<std::pair<EffectTypeId, double>>{{EffectTypeId::AttackIncrease, 0.1},
                                                      {EffectTypeId::EnergyConsumptionReduce, 0.15},
                                                      {EffectTypeId::ChallengePointsIncrease, 0.1},
                                                      {EffectTypeId::HealthRecovery, 0.5}}) {
      scene->Effects->All.push_back({static_cast<int32_t>(type), power});
    }
  }
  // The served tables end at level 2, where the new player's sector stands in both.
  using Kind = SceneDevelopmentTypeId;
  auto& levels = *scenes.DevelopmentInfos;
  // The next level for a sector at level 2. Its twelve pairs become the twelve required buildings
  // the form's check counts, so adding or dropping a pair means changing that check too.
  levels.push_back(DevelopmentLevel(Kind::Technology, 3,
                                    {{kCarpentersBenchLevel2, 1},
                                     {kRunesmithsTable, 1},
                                     {kStable, 1},
                                     {kThiefsTable, 1},
                                     {kLargeCampfire, 1},
                                     {kSturdyChest, 2},
                                     {kBed, 2},
                                     {kSignalFire, 1},
                                     {kAllianceBanner, 1},
                                     {kWoodenFloor, 8},
                                     {kStoneWalls, 4},
                                     {kWolfTrap, 2}}));
  levels.push_back(
      DevelopmentLevel(Kind::Technology, 4,
                       {{kCarpentersBenchLevel2, 2}, {kRunesmithsTable, 2}, {kLargeCampfire, 2}}));
  levels.push_back(
      DevelopmentLevel(Kind::Technology, 5,
                       {{kCarpentersBenchLevel2, 3}, {kRunesmithsTable, 3}, {kSturdyChest, 4}}));
  levels.push_back(
      DevelopmentLevel(Kind::Protection, 3,
                       {{kStoneWalls, 8}, {kWolfTrap, 4}, {kAllianceBanner, 1}, {kCampfire, 2}}));
  levels.push_back(DevelopmentLevel(Kind::Protection, 4, {{kStoneWalls, 16}, {kWolfTrap, 6}}));
  levels.push_back(DevelopmentLevel(Kind::Protection, 5, {{kStoneWalls, 24}, {kWolfTrap, 8}}));
  // Comes after the last edit, so that what is cached covers the new effects and levels.
  scenes.Cache();
  return data;
}

void SignInNewPlayerWithNews(CompositeModel& model, const StaticData& statics, int32_t news,
                             int32_t unread) {
  auto data = test::NewPlayerWorldData();
  data->NewsData = std::make_shared<UserNewsData>();
  std::vector<std::shared_ptr<NewsDto>> items;
  // Ids run from 1 and the lowest ones are unread: with 20 items and 12 unread, ids 1 to 12 are
  // unread and 13 to 20 read.
  for (int32_t id = 1; id <= news; ++id) {
    auto item = std::make_shared<NewsDto>();
    item->Id = id;
    item->Type = NewsType::News;
    items.push_back(item);
    if (id <= unread) data->NewsData->UnreadIds.push_back(id);
  }

  // The status offer as its purchase leaves it in the bank storage, for its 30 days.
  const auto status = statics.Offers ? statics.Offers->One(kBoughtStatus) : nullptr;
  // Without the offer in the static data the player still signs in, but with no purchase and none
  // of its effects.
  if (status) {
    if (!data->BankStorageData) data->BankStorageData = std::make_shared<UserBankStorageData>();
    UserBankStorageData& bank = *data->BankStorageData;
    auto bought = std::make_shared<PurchasedOffer>();
    // Raises the stored counter and takes the new value, so the counter stays equal to the newest
    // purchase's id.
    bought->Id = ++bank.LastPurchasedOfferId;
    bought->TypeId = kBoughtStatus;
    bought->RewardType = status->RewardType;
    bought->RewardInfo = status->RewardInfo;
    // Counted from the player data's own time, not the machine's clock: 30 * 24 = 720 hours later.
    bought->Until = data->NormalizationTime + base::TimeSpan::FromHours(30 * 24);
    // Creates the list only when there is none, which keeps purchases already stored.
    if (!bank.PurchasedOffers) bank.PurchasedOffers.emplace();
    bank.PurchasedOffers->push_back(bought);
  }
  if (!data->EffectData) data->EffectData = std::make_shared<UserEffectData>();

  SignInResult result;
  result.User.UserId = test::kPlayerWorldUserId;
  result.User.GameData = data;
  // The items travel in the sign-in result, while their unread ids sit in the user's game data;
  // the ids alone tie them together.
  result.NewsData = NewsData{items};
  // Everything below reaches the settings, effects and scenes through the model's user, so this
  // must come first.
  model.SetUser(SpUserWrapper::Create(model, result));
  const GameSettingsWrapper& stored = *model.User().Settings();
  model.LocalGameSettings().SetMusicEnabled(stored.RawMusicEnabled());
  model.LocalGameSettings().SetSoundEnabled(stored.RawSoundEnabled());

  // The bought offer's effects on the hero, and those the home sector holds on it.
  const SpEffectsWrapper& effects = *model.User().Effects();
  if (status && status->RewardInfo && status->RewardInfo->Status &&
      status->RewardInfo->Status->Effects) {
    // The purchase was written straight into the bank storage, so its effects are put on the hero
    // here as a separate step.
    for (const auto& effect : *status->RewardInfo->Status->Effects) {
      if (effect) effects.Apply(effect->TypeId, effect->Power, effect->Duration);
    }
  }
  const auto* scene = model.User().Scenes()->Current();
  if (scene && scene->Type() && scene->Type()->Effects) scene->Type()->Effects->Apply(model);
}

// Tops the current scene up to the wanted number of benches: with one bench and 8 wanted it adds
// seven, with 8 or more it adds none. A scene with no bench stays as it is, since there is nothing
// to copy.
void AddBenchCopies(CompositeModel& model, int32_t benches) {
  auto* scene = model.User().Scenes()->Current();
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return;
  std::shared_ptr<SceneObject> first;
  int32_t count = 0;
  // Counting finishes before anything is added, so the objects are not changed while they are
  // being walked.
  for (const auto& [id, object] : *objects) {
    if (!object || !object->IsBench()) continue;
    if (!first) first = object;
    ++count;
  }
  // Each pass constructs a new object from the first bench, so the scene does not get the same
  // pointer twice.
  for (; first && count < benches; ++count) {
    (void)scene->AddObject(std::make_shared<SceneObject>(*first));
  }
}

}  // namespace game::bench
