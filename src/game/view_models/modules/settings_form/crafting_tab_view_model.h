#pragma once

// The crafting sub-tab of the player information tab. In the home sector it lists the sector's
// benches with what each is doing, those with results to collect first; elsewhere it asks the
// player to return to the sector. Below them: the effects the current location applies, and the
// premium bonuses of a bought status offer or, without one, those that rewarded videos gave,
// with a countdown to the last of them. Reads the model only. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/effects/effect_cells.h"
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"
#include "game/view_models/modules/settings_form/benches_info_view_model.h"

namespace game {

struct CraftingOrder;
struct PurchasedOffer;
struct SceneObject;

class CraftingTabViewModel final : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view NoBenchesKey = "l10n:settings-form/effects/no-benches#label";
  static constexpr std::string_view ReturnToSectorKey =
      "l10n:setting-form/effects/return-to-sector#label";
  static constexpr std::string_view PremiumBonusesKey =
      "l10n:settings-form/effects/premium-bonuses#label";
  static constexpr std::string_view UltraBonusesKey =
      "l10n:settings-form/effects/ultra-bonuses#label";

  core::Collection<BenchesInfoViewModel> BenchesInSector;
  core::BoolProperty ShowBenchStatus;
  core::BoolProperty ShowCraftButton;
  core::StringProperty BenchStatusEmpty;
  core::Collection<LocationEffectItemViewModel> LocationEffects;
  core::BoolProperty HasLocationEffects;
  core::Collection<PremiumEffectItemViewModel> PremiumEffects;
  core::BoolProperty HasPremiumEffects;
  core::StringProperty PremiumEffectsTitle;
  std::shared_ptr<CountdownTimerViewModel> PremiumDuration =
      std::make_shared<CountdownTimerViewModel>();
  core::IntProperty PremiumId;

  // Set by the host; OnCraftClick runs it when set.
  std::function<void()> OnCraftMenuClick;

  VIEW_MODEL(CraftingTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(BenchesInSector),
             VM_FIELD(ShowBenchStatus), VM_FIELD(ShowCraftButton), VM_FIELD(BenchStatusEmpty),
             VM_FIELD(LocationEffects), VM_FIELD(HasLocationEffects), VM_FIELD(PremiumEffects),
             VM_FIELD(HasPremiumEffects), VM_FIELD(PremiumEffectsTitle), VM_FIELD(PremiumDuration),
             VM_FIELD(PremiumId), VM_COMMAND(OnCraftClick))

  void OnCraftClick();

  // The current scene's benches in display order: results to collect first (more first), then
  // less crafting time left, benches with an order before those without, fuller storages first.
  std::vector<std::shared_ptr<SceneObject>> Benches(core::GuardRef<IGameplayModelReadonly> guard);
  // The first waiting bought offer whose type is a status offer, or null.
  std::shared_ptr<PurchasedOffer> PurchasedPremium(core::GuardRef<IGameplayModelReadonly> guard);
  // One row per effect of the scene type's static effect list, in list order.
  std::vector<LocationEffectItemData> LocationEffectsData(SceneTypeId sceneTypeId);
  // Seconds of one iteration times (pending + crafted + 1), and processed plus seconds times
  // crafted; 64-bit, so large server counts do not wrap.
  static double GetTotalCraftingTime(const IGameplayModelReadonly& model, int32_t benchId,
                                     const CraftingOrder& order);
  static double GetCurrentCraftingTime(const IGameplayModelReadonly& model, int32_t benchId,
                                       const CraftingOrder& order);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void RefreshPremium(core::GuardRef<IGameplayModelReadonly> guard,
                      const std::vector<EffectTypeId>& locationTypes);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
