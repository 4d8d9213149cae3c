#include "game/models/gameplay/modules/scenes/events/n_event_mine.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The instrument's item in the player's storage; null when the storage or the item is gone.
std::shared_ptr<InventoryItem> MiningInstrument(SpUserWrapper& user,
                                                const MiningStateObjectInfo& mining) {
  SpInventoryWrapper* inventory = user.Inventory();
  const auto storage = inventory ? inventory->Storage(mining.InstrumentStorageId) : nullptr;
  std::shared_ptr<InventoryItem> item;
  if (storage) storage->Data().Items.TryGetValue(mining.InstrumentId, item);
  return item;
}

}  // namespace

void NEventMine::CountChops(SpUserWrapper& user, const MiningStateObjectInfo& mining,
                            MiningObjectInfo& chops) {
  const std::shared_ptr<InventoryItem> instrument = MiningInstrument(user, mining);
  if (!instrument) {
    ReportSkippedSceneEventStep("NEventMine", *_owner, _scene, "the instrument is gone");
    return;
  }
  const auto toolType = static_cast<int32_t>(instrument->TypeId);
  int32_t counted = 0;
  chops.ChopsCountByTool->TryGetValue(toolType, counted);
  chops.ChopsCountByTool->Set(toolType, counted + mining.Power);
}

NEventMine::NEventMine(base::DateTime time, SpSceneWrapper& scene,
                       std::shared_ptr<SceneObject> owner)
    : NEventBase(time), _scene(scene), _owner(std::move(owner)) {
  if (!_owner) throw base::ArgumentNullException("owner");
}

std::string NEventMine::ToJson() const {
  return base::Format(R"({{"Event":"Mine","ObjectId":{0}}})", _owner->Id);
}

void NEventMine::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto mining = _owner->StateInfo->Require(&SceneObjectState::MiningState);
  SpUserWrapper& user = model.User();
  const std::shared_ptr<SceneObject> mine = _scene.Object(mining->TargetId);
  MiningObjectInfo* chops =
      mine && mine->ResourceInfo ? mine->ResourceInfo->MiningInfo.get() : nullptr;
  if (!chops) {
    ReportSkippedSceneEventStep("NEventMine", *_owner, _scene, "the mine is gone");
  } else {
    // A merge may have lowered the chops below the stroke's power: the count stays at 0 or more.
    chops->ChopsRemains = std::max(chops->ChopsRemains - mining->Power, 0);
    if (chops->ChopsCountByTool) CountChops(user, *mining, *chops);
    if (chops->ChopsRemains <= 0) {
      const auto data = Static ? Static->Data() : nullptr;
      const auto type = data ? mine->Type(*data) : nullptr;
      const ResourceTypeInfo* resource = type ? type->ResourceInfo.get() : nullptr;
      if (SpUserHeroWrapper* hero = user.Hero(); hero && resource) {
        static_cast<void>(hero->Gain(resource->Experience * mining->Power));
      }
      if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
        const SceneObjectTypeId mined = mine->TypeId;
        static_cast<void>(
            alliance->Missions().Track([mined](SpUserAllianceMissionsWrapper::PointsTrack& track) {
              return track.MineOrCollect(mined);
            }));
      }
      const double dropSeconds =
          resource && resource->MiningInfo ? resource->MiningInfo->TimeDropSeconds : 0;
      mine->StateInfo->CurrentState = SceneObjectState::CreateMined(*mining);
      mine->StateInfo->NextState =
          NextSceneObjectState::CreateNothing(*_normalizer, Time(), dropSeconds);
    }
  }
  MoveToNextState(*_owner);
  if (SpInventoryWrapper* inventory = user.Inventory()) inventory->OnChanged().Enqueue();
  AnnounceSceneObject(model, _owner);
  if (mine) AnnounceSceneObject(model, mine);
}

}  // namespace game
