#pragma once

// The recycler panel of the recycler form: the recycler's name with its level, the offer slots,
// the cell of the stack in the recycler, the token panel, the start and boost buttons with their
// crystal prices, and the offers' countdown to the next UTC midnight with the reroll's price.
// While it is shown it is the moving behaviour of the pockets and backpack panel: a stack goes
// into the recycler when the recycler takes its type (one type at a time, a type that breaks into
// tokens, as much as the recycler's stack has room for), and back into the pockets and backpack
// as the bench panels move it. A boost or reroll the account cannot pay opens the minibank.
//
// Threads: main thread only; command callbacks hold the panel weakly.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/crafting/workbench_base_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/recycle/promo_item_view_model.h"
#include "game/view_models/modules/recycle/recycle_item_view_model.h"
#include "game/view_models/modules/recycle/token_item_view_model.h"

namespace game {

struct Resources;

class RecycleViewModel : public WorkbenchBaseViewModel {
 public:
  static constexpr std::string_view WorkbenchNameWithLevel =
      "l10n:workbench/upgrade/name-level#title";
  static constexpr std::string_view ItemNotBreakable =
      "l10n:notification/recycle/item-not-breakable#label";

  core::StringProperty WorkbenchName;
  core::Collection<PromoItemViewModel> PromoItems;
  std::shared_ptr<RecycleItemViewModel> ItemToRecycle = std::make_shared<RecycleItemViewModel>();
  std::shared_ptr<TokenItemViewModel> TokenItem = std::make_shared<TokenItemViewModel>();
  core::IntProperty BoostPrice;
  core::IntProperty BoostAllPrice;
  core::BoolProperty CanStartRecycle;
  core::BoolProperty InProgress;
  core::BoolProperty ShowTimer;
  core::DoubleProperty NextUpdateIn;
  core::IntProperty RerollPrice;

  VIEW_MODEL(RecycleViewModel, WorkbenchBaseViewModel, VM_FIELD(WorkbenchName),
             VM_FIELD(PromoItems), VM_FIELD(ItemToRecycle), VM_FIELD(TokenItem),
             VM_FIELD(BoostPrice), VM_FIELD(BoostAllPrice), VM_FIELD(CanStartRecycle),
             VM_FIELD(InProgress), VM_FIELD(ShowTimer), VM_FIELD(NextUpdateIn),
             VM_FIELD(RerollPrice), VM_COMMAND(OnStartRecycle), VM_COMMAND(OnBoostClick),
             VM_COMMAND(OnBoostAllClick), VM_COMMAND(Reroll))

  RecycleViewModel() = default;

  // Binds the panel to the recycler and takes the inventory panel over as its cells' moving
  // behaviour; no mark callback, and put-all is left to the form.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t objectId,
           const std::shared_ptr<IInventory>& inventory) override;

  // "Recycling.Start". Each button ignores its presses while the command it sent runs.
  void OnStartRecycle();
  // "Recycling.Boost" of the item in work, or of every waiting item of its type, when the
  // account holds the shown price; else the minibank.
  void OnBoostClick();
  void OnBoostAllClick();
  // "Recycling.RefreshOffers" when the account holds the shown price; else the minibank.
  void Reroll();

  // A selected stack in the recycler is split towards the pockets and backpack; any other stack
  // as the base divides it.
  void OnDivideClick() override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

  // The recycler's own rule of a move into it.
  void SendItemToWorkbench(core::GuardRef<IGameplayModelReadonly> guard,
                           const std::shared_ptr<IItemLocation>& fromItemLocation,
                           const std::shared_ptr<IItemLocation>& toLocation) override;

 private:
  struct Read;

  Read ReadRecycler(const IGameplayModelReadonly& model) const;
  void UpdateBoostPrices(const IGameplayModelReadonly& model, const Read& read);
  void Boost(bool all);
  void NotEnoughCrystalsAlert(const IGameplayModelReadonly& model, const Resources& price);
  // Marks a command of the buttons running until it finishes; false when one runs already.
  bool TryStartCommand();
  template <class TCmd>
  void Run(const std::shared_ptr<TCmd>& cmd);

  bool _commandRunning = false;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
