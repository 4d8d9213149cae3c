#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void ITransportsWrapperReadonly::EnsureIsDismounted() const {
  if (IsMounted()) throw core::LogicException("Invalid transport state: must be dismounted.");
}

SpTransportsWrapper::SpTransportsWrapper(IGameplayModel& model,
                                         std::shared_ptr<UserGameData> gameData)
    : SpSharedWrapper(model, std::move(gameData)) {
  std::weak_ptr<UserGameData> data = GameData();
  _inventory = Add(
      std::make_shared<SpInventoryWrapper>(model, [data]() -> std::shared_ptr<InventoryContainer> {
        const auto held = data.lock();
        return held && held->TransportData ? held->TransportData->Inventory : nullptr;
      }));
}

const std::vector<std::shared_ptr<Transport>>& SpTransportsWrapper::All() const {
  static const std::vector<std::shared_ptr<Transport>> kNone;
  const auto& data = GameData();
  if (!data || !data->TransportData || !data->TransportData->Transports) return kNone;
  return *data->TransportData->Transports;
}

bool SpTransportsWrapper::IsMounted() const {
  const auto& data = GameData();
  return data && data->TransportData && data->TransportData->MountedTransportId.has_value();
}

std::shared_ptr<Transport> SpTransportsWrapper::MountedTransport() const {
  return IsMounted() ? One(GameData()->TransportData->MountedTransportId) : nullptr;
}

UndoStatePtr<ISharedModel> SpTransportsWrapper::Mount(int32_t id) const {
  const auto& root = GameData();
  if (!root || !root->TransportData) {
    throw base::InvalidOperationException("The player's data has no transports part.");
  }
  // The undo reaches the part through the root record, which a merge never replaces.
  auto undo = UndoState::Shared<std::optional<int32_t>>(
      root->TransportData->MountedTransportId,
      [root](ISharedModel&, const std::optional<int32_t>& old) {
        if (root->TransportData) root->TransportData->MountedTransportId = old;
      });
  root->TransportData->MountedTransportId = id;
  return undo;
}

void SpTransportsWrapper::Dismount() const {
  const auto& data = GameData();
  if (data && data->TransportData) data->TransportData->MountedTransportId.reset();
}

std::shared_ptr<Transport> SpTransportsWrapper::One(const SceneObject* sceneObject) const {
  if (!sceneObject || !sceneObject->IsStable()) return nullptr;
  return One(sceneObject->BuildingInfo->StableInfo->TransportId);
}

std::vector<std::shared_ptr<Transport>> SpTransportsWrapper::Active() const {
  std::vector<std::shared_ptr<Transport>> active;
  for (const auto& transport : All()) {
    if (transport && transport->IsActive()) active.push_back(transport);
  }
  return active;
}

double SpTransportsWrapper::TotalEnergy() const {
  double total = 0;
  for (const auto& transport : Active()) {
    if (transport->EnergyInfo) total += transport->EnergyInfo->Energy;
  }
  return total;
}

double SpTransportsWrapper::TotalMaxEnergy() const {
  double total = 0;
  for (const auto& transport : Active()) total += MaxEnergyOf(*transport);
  return total;
}

double SpTransportsWrapper::MaxEnergyOf(const Transport& transport) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto type = data ? transport.Type(*data) : nullptr;
  return type && type->EnergyInfo ? type->EnergyInfo->MaxEnergy : 0;
}

std::vector<std::shared_ptr<Transport>> SpTransportsWrapper::At(EntityId owner,
                                                                int32_t sceneId) const {
  std::vector<std::shared_ptr<Transport>> at;
  for (const auto& transport : All()) {
    if (transport && transport->IsLocatedAt(owner, sceneId)) at.push_back(transport);
  }
  return at;
}

std::shared_ptr<Transport> SpTransportsWrapper::One(int32_t id) const {
  for (const auto& transport : All()) {
    if (transport && transport->Id == id) return transport;
  }
  return nullptr;
}

}  // namespace game
