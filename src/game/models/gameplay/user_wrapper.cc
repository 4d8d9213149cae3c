/*
 * Gives shared logic its view of a user: a thin adapter stands over the player's root data record,
 * and the read-only module getters route to the protected virtual getters that the concrete user
 * supplies. The adapter shares ownership of the root record and keeps no game data of its own, so
 * a write through it lands in the record itself. A user built without a record has no adapter;
 * GameData() then throws, whereas Random() returns null.
 */
#include "game/models/gameplay/user_wrapper.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/shared_user_inventory_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

namespace {

// The getters read the root record's fields at the time of the call, so a nested record replaced
// in the root is seen by the next call without a new adapter. The root pointer must not be null,
// because it is dereferenced unchecked; both places that create an adapter test it first.
class UserGameDataAdapter final : public ISharedGameData {
 public:
  explicit UserGameDataAdapter(std::shared_ptr<UserGameData> data) : _data(std::move(data)) {}

  base::DateTime NormalizationTime() const override { return _data->NormalizationTime; }
  void SetNormalizationTime(base::DateTime value) override { _data->NormalizationTime = value; }
  std::shared_ptr<StatefulRandom> Random() const override { return _data->Random; }
  std::shared_ptr<SharedUserHeroData> HeroData() const override { return _data->HeroData; }
  // A borrowed pointer: it stays valid only while the root or another owner holds this hero
  // record, so don't keep it across a replacement of HeroData.
  SharedUserHeroData* HeroRecord() const override { return _data->HeroData.get(); }
  std::shared_ptr<SharedUserInventoryData> InventoryData() const override {
    return _data->InventoryData;
  }
  std::shared_ptr<SharedUserEffectData> EffectData() const override { return _data->EffectData; }

 private:
  const std::shared_ptr<UserGameData> _data;  // the root record, never replaced
};

}  // namespace

// Null in gives null out, so a missing record stays visible to the caller. Two calls with one
// record give two adapters over the same data: a NormalizationTime set through the first is read
// through the second.
std::shared_ptr<ISharedGameData> SharedGameDataOf(std::shared_ptr<UserGameData> data) {
  if (!data) return nullptr;
  return std::make_shared<UserGameDataAdapter>(std::move(data));
}

// The type is written game::EntityId because inside the class the plain name means the getter.
UserWrapper::UserWrapper(ISharedModel& model, int64_t userId,
                         std::shared_ptr<UserGameData> gameData)
    : GameplayWrapper(model), _id(userId), _entityId(game::EntityId::User(userId)) {
  if (gameData) _gameData = std::make_unique<UserGameDataAdapter>(std::move(gameData));
}

ISharedGameData& UserWrapper::GameData() const {
  if (!_gameData) throw base::InvalidOperationException("The user has no game data");
  return *_gameData;
}

std::shared_ptr<StatefulRandom> UserWrapper::Random() const {
  return _gameData ? _gameData->Random() : nullptr;
}

// This and the getters below return the same object as the writable ones, converted to its
// read-only base; a null module stays null. The conversion needs the wrapper's full type, which is
// why the module headers are included here while the class header only declares the names.
const IUserNormalizationWrapperReadonly* UserWrapper::Normalization() const {
  return NormalizationWrapper();
}

const IScenesWrapperReadonly* UserWrapper::Scenes() const { return ScenesWrapper(); }

const IUserHeroWrapperReadonly* UserWrapper::Hero() const { return HeroWrapper(); }

const IInventoryWrapperReadonly* UserWrapper::Inventory() const { return InventoryWrapper(); }

const IEffectsWrapperReadonly* UserWrapper::Effects() const { return EffectsWrapper(); }

const IEquipmentWrapperReadonly* UserWrapper::Equipment() const { return EquipmentWrapper(); }

const IInventoriesWrapperReadonly* UserWrapper::Inventories() const { return InventoriesWrapper(); }

const ITransportsWrapperReadonly* UserWrapper::Transports() const { return TransportsWrapper(); }

}  // namespace game
