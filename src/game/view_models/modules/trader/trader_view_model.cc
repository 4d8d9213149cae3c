/*
 * Runs the personal trader panel and the tab index of the trader window. Refresh finds the trader
 * object, asks the server to reveal its products when they are unseen, and turns the packs into
 * cells. ShopPass then picks the selected cell and the cell that drives the countdown, and the
 * details, price and timer follow from those two. Clicks and count changes come back through
 * OnItemSelected and OnChangeSelectedCount. The steps share _selected, _timerItem and _tokens, so
 * their order in Refresh matters.
 */
#include "game/view_models/modules/trader/trader_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/format.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/trader_type_info.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& TraderLog() {
  // The function-local static looks the logger up on first use rather than during static
  // initialisation.
  static logging::ILog& log = logging::LogManager::GetLogger("TraderViewModel");
  return log;
}

// Multiplies in 64 bits and clamps the result to the int32_t range. For 2000000 and 2000 the
// product 4000000000 becomes 2147483647 instead of wrapping to a negative price.
int32_t SaturatedProduct(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a * b, INT32_MIN, INT32_MAX));
}

}  // namespace

void PersonalTraderViewModel::Set(int32_t objectId, SceneObjectPlace playerPlace) {
  _objectId = objectId;
  _playerPlace = std::move(playerPlace);
  _seeFailed = false;
  _seeRunning = false;
}

void PersonalTraderViewModel::OnBuyClick() {
  TraderLog().Debug("PersonalTraderViewModel OnBuyClick: buying is not offered");
}

void PersonalTraderViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* scenes = model.User().Scenes()) {
    const int32_t id = _objectId;
    // The filter holds the id by value, so changes to other scene objects are ignored, and a new
    // _objectId takes effect here only with the next Subscribe.
    subscriber.Enable(scenes->OnObjectChanged, [id](const std::shared_ptr<SceneObject>& changed) {
      return changed && changed->Id == id;
    });
  }
  if (const auto* crafting = model.User().Crafting()) subscriber.Enable(crafting->OnChanged);
  subscriber.EnableOnNormalized(guard);
}

void PersonalTraderViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  const auto object = scene ? scene->Object(_objectId) : nullptr;
  // With no trader to show, the panel keeps its last values. Past this point the model is known to
  // have a user, since the object was reached through it, which is why User() is called below
  // without another check.
  if (!object || !object->TraderInfo) return;
  const auto type = AsType(object->TypeId, *_static);
  const auto* account = model.User().Account();
  // Stored before UpdateSelectedDetails, whose ShowPrice compares the total with it.
  _tokens = account ? account->Resources().SoftCurrency : 0;

  const TraderObjectInfo& trader = *object->TraderInfo;
  // Refresh can run many times before the answer arrives; the two flags keep it from sending the
  // command again while one is running or after one has failed.
  if (!trader.WereProductsSeen && !_seeRunning && !_seeFailed) SeeProducts();
  WasSeen.Set(trader.WereProductsSeen);
  if (trader.WereProductsSeen) {
    core::CollectionSetterExtensions::Set(Items, guard, GetProducts(trader, type.get()));
  }
  // Must follow the update of Items, because it reads the cells' sold-out flags, and precede the
  // next two calls, which use the _selected and _timerItem it leaves behind.
  ShopPass();
  UpdateSelectedDetails(trader);
  UpdateTimer();
}

void PersonalTraderViewModel::SeeProducts() {
  // Raised before Execute, so a finish callback that runs during that call is not overwritten
  // afterwards.
  _seeRunning = true;
  auto cmd = std::make_shared<SeeProductsCmd>(_objectId);
  // The player walks up to the trader first: the server measures the distance from there.
  if (_playerPlace.Position) cmd->SetPlayerPlace(_playerPlace.Clone());
  cmd->IfError([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_seeFailed = true;
  });
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_seeRunning = false;
  });
  cmd->Execute();
}

std::vector<TraderItemParams> PersonalTraderViewModel::GetProducts(const TraderObjectInfo& trader,
                                                                   const SceneObjectType* type) {
  std::vector<TraderItemParams> products;
  if (!trader.Packs) return products;
  auto onClick = [weak = WeakFrom(this)](const std::shared_ptr<ITraderItem>& item) {
    if (const auto self = weak.lock()) self->OnItemSelected(item);
  };
  for (const auto& [index, pack] : *trader.Packs) {
    if (!pack) continue;
    TraderItemParams product;
    // The key of the pack is kept as the cell's index; UpdateSelectedDetails uses it to find the
    // same pack again.
    product.Index = index;
    std::shared_ptr<ProductMockObject> mock;
    if (trader.Mocks) trader.Mocks->TryGetValue(index, mock);
    if (mock) {
      product.TypeId = static_cast<int32_t>(mock->TypeId);
      product.Count = mock->Count;
      // A mock replaces the shown item and count, and the zero makes the cell's StateOf report
      // SoldOut whatever the pack itself has left.
      product.RemainingSize = 0;
    } else {
      product.TypeId = static_cast<int32_t>(pack->TypeId);
      product.Count = pack->Count;
      product.RemainingSize = pack->RemainingSize;
    }
    // The price is looked up by the pack's own type even when a mock supplies the shown item.
    product.Price = PriceOf(type, static_cast<int32_t>(pack->TypeId));
    product.ExpirationTime = pack->ExpirationTime;
    product.OnClick = onClick;
    products.push_back(std::move(product));
  }
  return products;
}

// Scans the static packs of the trader type and takes the first one with this item type; an
// unknown trader type or item gives 0.
int32_t PersonalTraderViewModel::PriceOf(const SceneObjectType* type, int32_t itemTypeId) {
  if (!type || !type->TraderInfo) return 0;
  for (const auto& pack : type->TraderInfo->Packs) {
    if (pack.TypeId == itemTypeId) return pack.Tokens;
  }
  return 0;
}

void PersonalTraderViewModel::ShopPass() {
  _timerItem.reset();
  // A sold-out selection is dropped before the loop, so the first cell still on sale can take its
  // place. A selection that is still on sale is kept.
  if (_selected && _selected->SoldOut()) {
    _selected->SetSelected(false);
    _selected.reset();
  }
  bool any = false;
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const std::shared_ptr<ITraderItem> cell = Items.At(i);
    if (cell->SoldOut()) continue;
    any = true;
    if (!_selected) {
      _selected = cell;
      cell->SetSelected(true);
    }
    const auto expiration = cell->Expiration();
    // Keeps the latest expiration: with 10:00, 12:00 and 11:00 the 12:00 cell wins, and on a tie
    // the earlier cell stays. Cells without an expiration are passed over, so the dereference of
    // _timerItem's expiration always has a value.
    if (expiration && (!_timerItem || *_timerItem->Expiration() < *expiration)) _timerItem = cell;
  }
  HasAnyToTrade.Set(any);
}

void PersonalTraderViewModel::UpdateSelectedDetails(const TraderObjectInfo& trader) {
  if (!_selected || !trader.Packs) return;
  std::shared_ptr<ProductPackObject> found;
  if (!trader.Packs->TryGetValue(_selected->Index(), found) || !found) return;
  const ProductPackObject& pack = *found;
  const auto itemType = AsType(pack.TypeId, *_static);
  SelectedItemName.Set(itemType ? CraftingCellText(*_localization, itemType->Name.get()) : "");
  SelectedItemsDescription.Set(std::to_string(pack.Count));
  // Becomes the upper bound that OnChangeSelectedCount applies to the count.
  MaxItemsCount.Set(pack.RemainingSize);
  ShowPrice(SelectedItemsCount.Value());
}

void PersonalTraderViewModel::ShowPrice(int32_t count) {
  const int64_t total = int64_t{_selected ? _selected->Price() : 0} * count;
  ItemsPrice.Set(SaturatedProduct(_selected ? _selected->Price() : 0, count));
  // Compares the full 64-bit total, not the clamped price. At 1500000000 a pack, two packs show
  // 2147483647, but a balance of 2500000000 is still too small for the real 3000000000.
  IsTokensEnough.Set(_tokens >= static_cast<double>(total));
}

void PersonalTraderViewModel::OnItemSelected(const std::shared_ptr<ITraderItem>& item) {
  // The clicked cell has already selected itself, so only a different, earlier selection is
  // cleared. The new details are filled in by the refresh requested below.
  if (_selected && _selected != item) _selected->SetSelected(false);
  _selected = item;
  MarkAsDirty();
}

void PersonalTraderViewModel::OnChangeSelectedCount(int32_t oldValue, int32_t newValue) {
  (void)oldValue;
  if (!_selected) return;
  // The inner max keeps the upper bound at 1 or more, since std::clamp needs ordered bounds even
  // when no packs are left. With 5 left, 9 becomes 5 and 0 becomes 1.
  const int32_t count = std::clamp(newValue, 1, std::max(1, MaxItemsCount.Value()));
  // Writes back only a corrected value; if that write calls this method again, the count is
  // already in range and is not written a second time.
  if (count != newValue) CurrentItemsCount.Set(count);
  SelectedItemsCount.Set(count);
  ShowPrice(count);
}

void PersonalTraderViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  // Only the countdown moves here; the product list is rebuilt in Refresh, which UpdateTimer
  // requests when needed.
  UpdateTimer();
}

void PersonalTraderViewModel::UpdateTimer() {
  const base::DateTime now = _time->UtcNow();
  // A listed product whose expiration has passed leaves the sale at once.
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const auto& cell = Items.At(i);
    const auto expiration = cell->Expiration();
    if (!cell->SoldOut() && expiration && *expiration < now) {
      // The cell's sold-out flag changes only in its Set, so a refresh is needed to rebuild the
      // records. One expired cell is enough to ask for it.
      MarkAsDirty();
      break;
    }
  }
  if (!_timerItem || !_timerItem->Expiration()) {
    TimerText.Set("");
    return;
  }
  _secondsLeft = (*_timerItem->Expiration() - now).TotalSeconds();
  TimerText.Set(_localization->LocalizeTime(_secondsLeft, core::DateFormatSize::Two, true));
  // For double, min() is the smallest positive normal value, not the most negative one, so this is
  // in effect a test for zero or less.
  if (_secondsLeft <= std::numeric_limits<double>::min()) MarkAsDirtyAndResubscribe();
}

void TraderViewModel::Set(int32_t objectId, SceneObjectPlace playerPlace) {
  PersonalTrader->Set(objectId, std::move(playerPlace));
}

void TraderViewModel::OnTraderTabClick() {
  TraderLog().Debug("TraderViewModel OnTraderTabClick");
  SelectedTabIndex.Set(static_cast<int32_t>(TraderTab::Personal));
}

void TraderViewModel::OnClanTraderTabClick() {
  TraderLog().Debug("TraderViewModel OnClanTraderTabClick");
  SelectedTabIndex.Set(static_cast<int32_t>(TraderTab::Clan));
}

void TraderViewModel::OnTabButtonClick(TraderTab clickedTab) {
  // Writes the enum's number, for example 1 for Clan. PersonalTrader is not touched, so its
  // selection and count survive a change of tab.
  SelectedTabIndex.Set(static_cast<int32_t>(clickedTab));
}

}  // namespace game
