/*
 * Feeds the player's info panel: name, money, health, gauges, level and premium status. Subscribe
 * follows the events of the user's parts and, among scene objects, just the player's own; Refresh
 * sets the values and ends with RefreshOnNormalized, which holds the part that can also be run
 * alone. The two sides share _followedPlayerId: Subscribe records the object it follows, and
 * RefreshOnNormalized asks for a new subscription once the current scene's player has another id.
 * Where a level record is missing, the values that need it mostly keep their last state.
 */
#include "game/view_models/modules/actor/actor_info_view_model.h"

#include <cmath>
#include <optional>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& ActorInfoLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ActorInfoViewModel");
  return log;
}

// The level's maximum health; none, with a warning, without the level's record.
std::optional<double> MaxHealthOf(const IUserHeroWrapperReadonly& hero) {
  // On none the callers leave MaxHealth and HealthString untouched, while HealthPercent falls to 0
  // through PercentOf.
  const auto level = hero.LevelInfo();
  if (level && level->BattleParameters) return level->BattleParameters->MaxHealth;
  ActorInfoLog().Warn("No level record for level " + std::to_string(hero.Level()) +
                      ": the level's values stay as they are");
  return std::nullopt;
}

// A whole percentage of the maximum, cut; 0 for a zero or missing maximum.
int32_t PercentOf(double value, std::optional<double> max) {
  // Keeps the division below from a zero divisor. Otherwise 50 of 120 is 41.67 and gives 41.
  if (!max || *max == 0) return 0;
  return TruncateToInt32(value / *max * 100);
}

// Thirst and hunger: cut when they count as zero, else their ceiling.
int32_t GaugeOf(double value) {
  // A tiny remainder that IsZero accepts would become 1 under ceil, so it is cut to 0 instead;
  // 18.2 becomes 19.
  return IsZero(value) ? TruncateToInt32(value) : TruncateToInt32(std::ceil(value));
}

}  // namespace

void ActorInfoViewModel::OnBankOpenClick() {
  auto navigation = std::make_shared<BankFormNavigation>();
  navigation->OpenAtCrystalOffers().With(
      PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader));
  navigation->Open();
}

// Reports the same click source as the crystal button; the section the bank opens at is what
// differs.
void ActorInfoViewModel::OnTokenClick() {
  auto navigation = std::make_shared<BankFormNavigation>();
  navigation->OpenAtSoftCurrencyOffers().With(
      PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader));
  navigation->Open();
}

// Purchased offers outrank effects: the first offer of a status type decides and later ones are
// not looked at. Without one, an active effect that the current scene does not itself give counts
// as Standard. The model must have a user, which Refresh checks before calling.
PremiumProgramStatus ActorInfoViewModel::GetPremiumStatus(const IGameplayModelReadonly& model,
                                                          const IStaticDataService& staticData) {
  const ISpUserWrapperReadonly& user = model.User();
  if (const auto* bank = user.BankStorage()) {
    for (const auto& offer : bank->PurchasedOffers()) {
      if (!offer) continue;
      const auto type = offer->Type(staticData);
      if (!type || !type->IsStatus()) continue;
      return offer->TypeId == OfferTypeId::Ultra30D ? PremiumProgramStatus::Ultra
                                                    : PremiumProgramStatus::Standard;
    }
  }
  const auto* effects = user.Effects();
  if (!effects) return PremiumProgramStatus::None;
  // Stays null without a scene or with an empty effect list; then the first non-null active effect
  // is enough for Standard.
  const SceneTypeEffects* sceneEffects = nullptr;
  if (const auto* scenes = user.Scenes()) {
    if (const auto* scene = scenes->Current();
        scene && scene->Type() && scene->Type()->Effects && !scene->Type()->Effects->All.empty()) {
      sceneEffects = scene->Type()->Effects.get();
    }
  }
  // With a scene that gives effect 7, active effects 7 and 9 yield Standard because of 9, while 7
  // alone yields None.
  for (const auto& effect : effects->All()) {
    if (!effect) continue;
    bool fromScene = false;
    if (sceneEffects) {
      for (const SceneTypeEffect& row : sceneEffects->All) {
        if (row.TypeId == static_cast<int32_t>(effect->TypeId)) fromScene = true;
      }
    }
    if (!fromScene) return PremiumProgramStatus::Standard;
  }
  return PremiumProgramStatus::None;
}

void ActorInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  // Stored even when there is no player, so that the later comparison is against what this
  // subscription really follows.
  _followedPlayerId = CurrentPlayerId(model);
  if (const auto* scenes = user.Scenes(); scenes && _followedPlayerId) {
    // The id is captured by value, so the filter keeps to this object until the next subscription,
    // whatever happens to the member.
    subscriber.Enable(scenes->OnObjectChanged,
                      [id = *_followedPlayerId](const std::shared_ptr<SceneObject>& changed) {
                        return changed && changed->Id == id;
                      });
  }
  if (const auto* account = user.Account()) subscriber.Enable(account->OnChanged);
  if (const auto* inventory = user.Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
  }
  if (const auto* hero = user.Hero()) {
    subscriber.Enable(hero->OnChanged());
    subscriber.Enable(hero->OnNameChanged());
    subscriber.Enable(hero->OnAvatarChanged());
  }
  if (const auto* bank = user.BankStorage()) subscriber.Enable(bank->OnChanged);
  if (const auto* crafting = user.Crafting()) subscriber.Enable(crafting->OnChanged);
  if (const auto* effects = user.Effects()) subscriber.Enable(effects->OnChanged());
  subscriber.EnableOnNormalized(guard);
}

void ActorInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Without a hero the panel keeps its last values instead of being cleared.
  if (!model.HasUser() || !model.User().Hero()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly& hero = *user.Hero();
  const std::optional<double> maxHealth = MaxHealthOf(hero);
  if (maxHealth) MaxHealth.Set(static_cast<double>(TruncateToInt32(*maxHealth)));
  Name.Set(hero.Name());
  // A missing account shows the amounts of a default Resources.
  const game::Resources resources =
      user.Account() ? user.Account()->Resources() : game::Resources{};
  GoldMoney.Set(_localization->FormatNumber(resources.Crystals, 1, core::FormatRanges::Thousand));
  HealthPercent.Set(PercentOf(hero.BattleParameters().Health, maxHealth));
  AvatarId.Set(static_cast<int32_t>(hero.Avatar()));
  IsSneaking.Set(hero.IsSneaking());
  const auto* bank = user.BankStorage();
  // The hint needs both stored items and a bank not yet visited; a missing bank hides it.
  ShowItemsHelper.Set(bank && !bank->Items().empty() && !bank->Visited());
  TokensCount.Set(
      _localization->FormatNumber(resources.SoftCurrency, 1, core::FormatRanges::Thousand));
  PremiumStatus.Set(static_cast<int32_t>(GetPremiumStatus(model, *_static)));
  // Run under the same guard, so both halves of the panel are read from one state of the model.
  RefreshOnNormalized(guard);
}

// A gap anywhere in the chain gives none. Two nones compare equal, so a user who stays without a
// scene causes no repeated resubscribing.
std::optional<int32_t> ActorInfoViewModel::CurrentPlayerId(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const std::shared_ptr<SceneObject> player = scene ? scene->Player() : nullptr;
  return player ? std::optional<int32_t>(player->Id) : std::nullopt;
}

void ActorInfoViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Another location (or none): the subscription follows the player's object there.
  if (CurrentPlayerId(model) != _followedPlayerId) MarkAsDirtyAndResubscribe();
  if (!model.HasUser() || !model.User().Hero()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly& hero = *user.Hero();

  // Map and transport energy are added before cutting, so fractions count together: 10.5 and 9.5
  // make 20, not 19. A missing part adds 0.
  const double energy = (user.Map() ? user.Map()->Energy() : 0) +
                        (user.Transports() ? user.Transports()->TotalEnergy() : 0);
  Energy.Set(TruncateToInt32(energy));
  EnergyColorIndex.Set(energy >= 20 ? 1 : 0);
  Thirst.Set(GaugeOf(hero.Thirst()));
  // Tests the rounded gauge, so the colour agrees with the number shown: 19.2 is displayed as 20
  // and gives index 1. Hunger works the same way.
  ThirstColorIndex.Set(Thirst.Value() > 19 ? 1 : 0);
  Hunger.Set(GaugeOf(hero.Hunger()));
  HungerColorIndex.Set(Hunger.Value() > 19 ? 1 : 0);
  Curse.Set(TruncateToInt32(std::ceil(hero.Curse())));

  const double health = hero.BattleParameters().Health;
  // Rounded up, so any health above zero shows as at least 1; the colour index below uses this
  // rounded value.
  Health.Set(std::ceil(health));
  HealthColorIndex.Set(Health.Value() >= 20 ? 1 : 0);
  const std::optional<double> maxHealth = MaxHealthOf(hero);
  HealthPercent.Set(PercentOf(health, maxHealth));
  if (maxHealth) {
    // The text cuts both numbers instead: health 57.6 of 120 reads "57/120" while Health is 58.
    HealthString.Set(base::Format("{0}/{1}", TruncateToInt32(health), TruncateToInt32(*maxHealth)));
  }

  const int32_t level = hero.Level();
  // Held in a local because levels points into this data.
  const auto data = _static->Data();
  const StaticUserHeroData* levels = data && data->UserHero ? &*data->UserHero : nullptr;
  const auto current = levels ? levels->GetLevel(level) : nullptr;
  const auto previous = levels && level > 1 ? levels->GetLevel(level - 1) : nullptr;
  // Above level 1 the previous record is needed too: without it the offset would be 0 and totals
  // would appear as progress within the level. Both values then stay as they were.
  if (current && (level <= 1 || previous)) {
    const double experience = hero.Experience();
    // The records hold running totals, so the previous level's total is taken off both numbers.
    // With totals of 300 and 700 and 450 experience, the bar shows 150 of 400; at level 1 nothing
    // is taken off.
    const double from = previous ? previous->RequiredTotalExperience : 0;
    CurrentExperience.Set(static_cast<double>(TruncateToInt32(experience - from)));
    NextLevelExperience.Set(
        static_cast<double>(TruncateToInt32(current->RequiredTotalExperience - from)));
  }
  // Set outside the branch above, so the level number is right even when its record is missing.
  Level.Set(level);
  LevelKey.SetLocalizedValue(LevelLocalizationKey, level);
}

}  // namespace game
