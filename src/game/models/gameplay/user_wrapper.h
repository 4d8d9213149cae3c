#pragma once

// One user as logic shared with the server's rules sees it: the id, the typed id, the data record
// and the nine module wrappers that shared logic needs. Its one concrete form is the signed-in
// player's SpUserWrapper, which supplies the modules.
//
// The getters of the modules are named like the modules' types and hide them inside these
// classes and their subclasses: there the types are written ::game::ScenesWrapper and so on.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/shared_game_data.h"

namespace game {

class EffectsWrapper;
class EquipmentWrapper;
class IEffectsWrapperReadonly;
class IEquipmentWrapperReadonly;
class IGameNotificationWrapper;
class IInventoriesWrapperReadonly;
class IInventoryWrapperReadonly;
class IScenesWrapperReadonly;
class ITransportsWrapperReadonly;
class IUserHeroWrapperReadonly;
class IUserNormalizationWrapperReadonly;
class InventoriesWrapper;
class InventoryWrapper;
class ScenesWrapper;
class TransportsWrapper;
class UserHeroWrapper;
class UserNormalizationWrapper;
class ISharedModel;
class StatefulRandom;
struct UserGameData;

// The read-only faces of a user's module wrappers are nullptr for a user built without modules.
class IUserWrapperReadonly {
 public:
  virtual ~IUserWrapperReadonly() = default;

  virtual int64_t Id() const = 0;
  virtual game::EntityId EntityId() const = 0;

  virtual const IUserNormalizationWrapperReadonly* Normalization() const = 0;
  virtual const IScenesWrapperReadonly* Scenes() const = 0;
  virtual const IUserHeroWrapperReadonly* Hero() const = 0;
  virtual const IInventoryWrapperReadonly* Inventory() const = 0;
  virtual const IEffectsWrapperReadonly* Effects() const = 0;
  virtual const IEquipmentWrapperReadonly* Equipment() const = 0;
  virtual const IInventoriesWrapperReadonly* Inventories() const = 0;
  virtual const ITransportsWrapperReadonly* Transports() const = 0;
};

class UserWrapper : public GameplayWrapper<ISharedModel>, public virtual IUserWrapperReadonly {
 public:
  int64_t Id() const override { return _id; }
  game::EntityId EntityId() const override { return _entityId; }

  // The record as shared logic sees it; InvalidOperationException for a user built without one.
  ISharedGameData& GameData() const;
  // The record's random generator; absent without a record or a generator.
  std::shared_ptr<StatefulRandom> Random() const;

  // The read-only faces: the modules of the getters below.
  const IUserNormalizationWrapperReadonly* Normalization() const override;
  const IScenesWrapperReadonly* Scenes() const override;
  const IUserHeroWrapperReadonly* Hero() const override;
  const IInventoryWrapperReadonly* Inventory() const override;
  const IEffectsWrapperReadonly* Effects() const override;
  const IEquipmentWrapperReadonly* Equipment() const override;
  const IInventoriesWrapperReadonly* Inventories() const override;
  // The transports are handed out read-only on either face.
  const ITransportsWrapperReadonly* Transports() const override;

  // The writable modules.
  ::game::UserNormalizationWrapper* Normalization() { return NormalizationWrapper(); }
  ::game::ScenesWrapper* Scenes() { return ScenesWrapper(); }
  ::game::UserHeroWrapper* Hero() { return HeroWrapper(); }
  ::game::InventoryWrapper* Inventory() { return InventoryWrapper(); }
  ::game::EffectsWrapper* Effects() { return EffectsWrapper(); }
  ::game::EquipmentWrapper* Equipment() { return EquipmentWrapper(); }
  ::game::InventoriesWrapper* Inventories() { return InventoriesWrapper(); }
  IGameNotificationWrapper* Notifications() { return NotificationsWrapper(); }

 protected:
  // `gameData` may be absent (a stand-in of the user).
  UserWrapper(ISharedModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData);

  // The modules, supplied by the concrete user; nullptr when it was built without them.
  virtual ::game::UserNormalizationWrapper* NormalizationWrapper() const = 0;
  virtual ::game::ScenesWrapper* ScenesWrapper() const = 0;
  virtual ::game::UserHeroWrapper* HeroWrapper() const = 0;
  virtual ::game::InventoryWrapper* InventoryWrapper() const = 0;
  virtual ::game::EffectsWrapper* EffectsWrapper() const = 0;
  virtual ::game::EquipmentWrapper* EquipmentWrapper() const = 0;
  virtual ::game::InventoriesWrapper* InventoriesWrapper() const = 0;
  virtual IGameNotificationWrapper* NotificationsWrapper() const = 0;
  virtual ::game::TransportsWrapper* TransportsWrapper() const = 0;

 private:
  const int64_t _id;
  const game::EntityId _entityId;
  std::unique_ptr<ISharedGameData> _gameData;
};

}  // namespace game
