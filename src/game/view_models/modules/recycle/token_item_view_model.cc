/*
 * Turns the recycler's model state into the token panel's properties. ReadRecycler collects what
 * both refreshes need in one pass, and Estimate works out the tokens from it. Refresh sets the
 * counts, texts and button flags and, while recycling runs, turns on the normalized tick.
 * RefreshOnNormalized then keeps the times current and turns the tick off once no progress is
 * left. Set has to come before subscribing, since the object id it stores selects the recycler.
 */
#include "game/view_models/modules/recycle/token_item_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/format.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

// One look at the recycler. `scene` and `info` are bare pointers into the model, so a Read must
// not outlive the guard it was made under. Fields are filled in order, and a missing step leaves
// the later ones null: without an object there is no info, type or waiting stack.
struct TokenItemViewModel::Read {
  const ISpSceneWrapperReadonly* scene = nullptr;
  std::shared_ptr<SceneObject> object;
  const RecyclerObjectInfo* info = nullptr;
  std::shared_ptr<const SceneObjectType> type;
  // The first stack of the storage's Regular slots; null without one.
  std::shared_ptr<InventoryItem> waiting;
};

TokenItemViewModel::Read TokenItemViewModel::ReadRecycler(
    const IGameplayModelReadonly& model) const {
  Read read;
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  read.scene = scenes ? scenes->Current() : nullptr;
  read.object = read.scene ? read.scene->Object(_objectId) : nullptr;
  if (!read.object) return read;
  read.info = read.object->BuildingInfo ? read.object->BuildingInfo->RecyclerInfo.get() : nullptr;
  read.type = AsType(read.object->TypeId, *_static);
  const auto* inventory = read.scene->Inventory();
  const auto storage = inventory ? inventory->Storage(read.object.get()) : nullptr;
  if (!storage) return read;
  for (const SlotRange& range : storage->Type().Slots) {
    if (range.Type != SlotTypeId::Regular) continue;
    // End is exclusive: a range from 0 to 3 tries slots 0, 1 and 2. An empty slot, or one whose
    // item is not found, is passed over and the search goes on.
    for (int32_t index = range.Start; index < range.End && !read.waiting; ++index) {
      if (const auto slot = storage->Slots().One(index))
        read.waiting = storage->Items().One(slot->ItemId);
    }
    // The loop condition above ends the search in this range alone; this ends it for the remaining
    // ranges.
    if (read.waiting) break;
  }
  return read;
}

void TokenItemViewModel::Set(const Params& value) {
  _objectId = value.SoId;
  _playerPlace = value.PlayerPlace;
}

void TokenItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return;
  // The filter copies the id, so it does not depend on the panel's lifetime, and a later Set does
  // not change a subscription already made.
  const int32_t id = _objectId;
  subscriber.Enable(scenes->OnObjectChanged, [id](const std::shared_ptr<SceneObject>& changed) {
    return changed && changed->Id == id;
  });
  const auto object = scene->Object(_objectId);
  const auto* inventory = scene->Inventory();
  // The stack in the storage goes into the estimate, so a change there has to refresh the panel as
  // well.
  if (const auto storage = object && inventory ? inventory->Storage(object.get()) : nullptr) {
    subscriber.Enable(storage->OnChanged);
  }
}

int64_t TokenItemViewModel::Estimate(const Read& read) const {
  int64_t tokens = 0;
  if (read.waiting) {
    const auto itemType = AsType(read.waiting->TypeId, *_static);
    // A stack without a durability value counts as whole, with a factor of 1.
    const double factor =
        itemType ? read.waiting->DurabilityPercent(*itemType).value_or(100.0) / 100.0 : 1.0;
    const double perItem = itemType && read.info ? read.info->SoftCurrencyFor(*itemType) : 0;
    // A stack counts for at least 1 token. Three items at 50% durability and 5 tokens each give
    // 0.5 * 15 = 7.5, rounded to 8; an item in work worth 4 makes the estimate 12.
    const double stack =
        std::round(std::max(factor * (static_cast<double>(read.waiting->Count()) * perItem), 1.0));
    // The cap lies just below the int64_t maximum of about 9.22e18, as converting a larger double
    // would be undefined.
    tokens += static_cast<int64_t>(std::min(stack, 9.0e18));
  }
  if (read.info && read.info->Progress) tokens += read.info->Progress->SoftCurrency;
  return tokens;
}

void TokenItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const Read read = ReadRecycler(*guard.Model());
  // With no recycler to read, the properties keep their last values.
  if (!read.object || !read.info) return;
  const bool inProgress = read.info->IsInProgress();
  // These are tokens ready to be taken, unlike Read::waiting, which is the stack still to be
  // recycled.
  const int32_t waiting = read.info->SoftCurrency;
  const int64_t estimate = Estimate(read);
  InProgress.Set(inProgress);
  CurrentTokens.Set(waiting);
  // The estimate is capped for the 32-bit property: 3000000000 becomes 2147483647.
  TokenForRecycle.Set(static_cast<int32_t>(std::min<int64_t>(estimate, INT32_MAX)));
  ShowTokensForRecycle.Set(TokenForRecycle.Value() > 0 && !inProgress);
  // With 4 tokens ready and an estimate of 12 the text gets "4/12" during recycling and "4"
  // otherwise.
  TakeText.Set(_localization->LocalizeFormat(
      TakeKey, inProgress ? base::Format("{0}/{1}", waiting, TokenForRecycle.Value())
                          : base::Format("{0}", waiting)));
  // During recycling the button is shown even with nothing to take; CanTakeTokens stays false
  // until there is a token.
  ShowTakeButton.Set(waiting > 0 || inProgress);
  CanTakeTokens.Set(waiting > 0);
  if (!inProgress) {
    TimeLeft.Set("");
  } else {
    Subscriber.EnableOnNormalized(guard);
  }
}

double TokenItemViewModel::ItemSeconds(int32_t itemTypeId) const {
  const auto type = AsType(static_cast<InventoryItemTypeId>(itemTypeId), *_static);
  return type && type->RecyclingInfo ? type->RecyclingInfo->Duration.TotalSeconds() : 0;
}

void TokenItemViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::RefreshOnNormalized(guard);
  const Read read = ReadRecycler(*guard.Model());
  if (!read.object || !read.info) return;
  const auto& progress = read.info->Progress;
  if (!progress) {
    Subscriber.DisableOnNormalized();
    InProgress.Set(false);
    TimeLeft.Set("");
    return;
  }
  const auto& building = read.type ? read.type->BuildingInfo : nullptr;
  const double acceleration =
      building && building->RecyclerInfo ? building->RecyclerInfo->SpeedAcceleration : 0;
  // The acceleration shortens every duration: 0.25 gives k = 1 / 1.25 = 0.8, and 0 leaves
  // durations as they are.
  const double k = 1 / (1 + acceleration);
  const double inWork = ItemSeconds(static_cast<int32_t>(progress->TypeId));
  double elapsed = (_time->UtcNow() - progress->From).TotalSeconds();
  // The sum treats From as the start of the current item and adds the finished ones. With 10 s an
  // item, k = 0.8, two completed and 3 s since From, elapsed is 3 + 16 = 19 and total is 8 * 3 =
  // 24.
  if (progress->Completed >= 1) elapsed += k * inWork * progress->Completed;
  double total = k * inWork * (progress->Completed + 1.0);
  if (read.waiting) {
    // The waiting stack uses its own type's duration. Four more 10 s items add 32 to that total,
    // giving 56 and 37 s left.
    total += k * ItemSeconds(static_cast<int32_t>(read.waiting->TypeId)) * read.waiting->Count();
  }
  CurrentTime.Set(elapsed);
  TotalTime.Set(total);
  TimeLeft.Set(_localization->LocalizeTime(total - elapsed, core::DateFormatSize::Two, true));
}

void TokenItemViewModel::TakeTokens() {
  if (_collectRunning) return;
  // The flag is raised before the command is sent and lowered by its finish callback, which is
  // attached before Execute so that an early finish is not missed.
  _collectRunning = true;
  auto cmd = std::make_shared<CollectSoftCurrencyCmd>(_objectId, _playerPlace.Clone());
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_collectRunning = false;
  });
  cmd->Execute();
}

}  // namespace game
