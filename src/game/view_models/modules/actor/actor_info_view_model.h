#pragma once

// The hero's header on the HUD: avatar, name, level with its experience bar, health, energy,
// thirst, hunger and curse with their colour indices, the two currencies with their bank
// buttons, the premium badge, the sneaking flag and the hint that the bank storage holds goods
// not yet seen. The gauges refresh on every normalization tick. The header follows the changes of
// the player's object in the current location; a tick that finds another object there (the
// player entered a location, or left one) subscribes anew. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/app/localization.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

enum class PremiumProgramStatus : int32_t { None = 0, Standard = 1, Ultra = 2 };

class ActorInfoViewModel : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view LevelLocalizationKey = "l10n:form-header/hero-name/level#label";

  core::IntProperty AvatarId;
  core::StringProperty Name;
  core::IntProperty PremiumStatus;  // PremiumProgramStatus
  core::DoubleProperty MaxHealth;
  core::StringProperty HealthString;
  core::DoubleProperty Health;
  core::IntProperty HealthPercent;
  core::IntProperty HealthColorIndex;
  core::DoubleProperty CurrentExperience;
  core::DoubleProperty NextLevelExperience;
  core::IntProperty Level;
  core::StringProperty LevelKey;
  core::IntProperty Energy;
  core::IntProperty EnergyColorIndex;
  core::IntProperty Thirst;
  core::IntProperty ThirstColorIndex;
  core::IntProperty Hunger;
  core::IntProperty HungerColorIndex;
  core::IntProperty Curse;
  core::BoolProperty IsSneaking;
  core::StringProperty GoldMoney;
  core::StringProperty TokensCount;
  core::BoolProperty ShowItemsHelper;

  VIEW_MODEL(ActorInfoViewModel, RootGameplayRefreshableViewModel, VM_FIELD(AvatarId),
             VM_FIELD(Name), VM_FIELD(PremiumStatus), VM_FIELD(MaxHealth), VM_FIELD(HealthString),
             VM_FIELD(Health), VM_FIELD(HealthPercent), VM_FIELD(HealthColorIndex),
             VM_FIELD(CurrentExperience), VM_FIELD(NextLevelExperience), VM_FIELD(Level),
             VM_FIELD(LevelKey), VM_FIELD(Energy), VM_FIELD(EnergyColorIndex), VM_FIELD(Thirst),
             VM_FIELD(ThirstColorIndex), VM_FIELD(Hunger), VM_FIELD(HungerColorIndex),
             VM_FIELD(Curse), VM_FIELD(IsSneaking), VM_FIELD(GoldMoney), VM_FIELD(TokensCount),
             VM_FIELD(ShowItemsHelper), VM_COMMAND(OnBankOpenClick), VM_COMMAND(OnTokenClick))

  ActorInfoViewModel() = default;

  // The bank form at its crystal offers, or at its soft-currency offers, for the header's click.
  void OnBankOpenClick();
  void OnTokenClick();

  // The badge: a waiting status offer decides (Ultra for Ultra30D); otherwise Standard while an
  // effect other than the current location's own is active.
  static PremiumProgramStatus GetPremiumStatus(const IGameplayModelReadonly& model,
                                               const IStaticDataService& staticData);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The id of the player's object in the current location; none outside locations.
  static std::optional<int32_t> CurrentPlayerId(const IGameplayModelReadonly& model);

  std::shared_ptr<IStaticDataService> _static = core::PullRequired<IStaticDataService>().Get();
  std::shared_ptr<core::ILocalization> _localization =
      core::PullRequired<core::ILocalization>().Get();
  // The player's object whose changes the subscription follows; none when it follows none.
  std::optional<int32_t> _followedPlayerId;
};

}  // namespace game
