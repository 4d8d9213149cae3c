#pragma once

// The trader panel of the trader window: the personal trader (the trader object's product
// positions, the chosen position and pack count with their price, and a countdown to the latest
// expiration among the products on sale) and the tab switch to the clan tab, which has no logic.
// The first look at a trader's products tells the server ("Scene.SeeProducts"); until it has
// answered no product is listed. Buying is not part of the protocol: the buy button sends nothing.
//
// Threads: main thread only. Command callbacks and the cells' click callbacks hold the panel
// weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/trader/trader_item_view_model.h"

namespace game {

enum class TraderTab : int32_t { Personal = 0, Clan = 1 };

struct SceneObject;
struct SceneObjectType;
struct TraderObjectInfo;

class PersonalTraderViewModel : public GameplayRefreshableViewModel {
 public:
  core::Collection<TraderItemViewModel> Items;
  core::StringProperty TimerText;
  core::StringProperty SelectedItemName;
  core::StringProperty SelectedItemsDescription;
  core::IntProperty ItemsPrice;
  core::IntProperty MaxItemsCount;
  core::IntProperty SelectedItemsCount{1};
  core::IntProperty CurrentItemsCount{1, [this](const int32_t& oldValue, const int32_t& newValue) {
                                        OnChangeSelectedCount(oldValue, newValue);
                                      }};
  core::BoolProperty HasAnyToTrade;
  core::BoolProperty WasSeen;
  core::BoolProperty IsTokensEnough;

  VIEW_MODEL(PersonalTraderViewModel, GameplayRefreshableViewModel, VM_FIELD(Items),
             VM_FIELD(TimerText), VM_FIELD(SelectedItemName), VM_FIELD(SelectedItemsDescription),
             VM_FIELD(ItemsPrice), VM_FIELD(MaxItemsCount), VM_FIELD(SelectedItemsCount),
             VM_FIELD(CurrentItemsCount), VM_FIELD(HasAnyToTrade), VM_FIELD(WasSeen),
             VM_FIELD(IsTokensEnough), VM_COMMAND(OnBuyClick))

  // Stores the trader and the player's place; a reveal that failed may be sent again.
  void Set(int32_t objectId, SceneObjectPlace playerPlace);
  // Logs and sends nothing: no purchase method exists.
  void OnBuyClick();
  // Every product's click.
  void OnItemSelected(const std::shared_ptr<ITraderItem>& item);
  // The view changed CurrentItemsCount; the count is kept between 1 and the packs left.
  void OnChangeSelectedCount(int32_t oldValue, int32_t newValue);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::vector<TraderItemParams> GetProducts(const TraderObjectInfo& trader,
                                            const SceneObjectType* type);
  static int32_t PriceOf(const SceneObjectType* type, int32_t itemTypeId);
  void ShopPass();
  void UpdateSelectedDetails(const TraderObjectInfo& trader);
  void SeeProducts();
  void UpdateTimer();
  void ShowPrice(int32_t count);

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ICorrectableTimeService> _time = core::PullRequired<ICorrectableTimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();

  std::shared_ptr<ITraderItem> _selected;
  std::shared_ptr<ITraderItem> _timerItem;
  int32_t _objectId = 0;
  SceneObjectPlace _playerPlace;
  double _tokens = 0;
  double _secondsLeft = 0;
  bool _seeRunning = false;
  // A reveal failed since the last Set: the next one waits for the next Set.
  bool _seeFailed = false;
};

class TraderViewModel : public GameplayRefreshableViewModel {
 public:
  std::shared_ptr<PersonalTraderViewModel> PersonalTrader =
      std::make_shared<PersonalTraderViewModel>();
  core::IntProperty SelectedTabIndex;

  VIEW_MODEL(TraderViewModel, GameplayRefreshableViewModel, VM_FIELD(PersonalTrader),
             VM_FIELD(SelectedTabIndex), VM_COMMAND(OnTraderTabClick),
             VM_COMMAND(OnClanTraderTabClick))

  void Set(int32_t objectId, SceneObjectPlace playerPlace);
  void OnTraderTabClick();
  void OnClanTraderTabClick();
  void OnTabButtonClick(TraderTab clickedTab);
};

}  // namespace game
