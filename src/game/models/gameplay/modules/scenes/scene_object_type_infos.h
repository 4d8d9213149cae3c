#pragma once

// The smaller type-info parts of a scene object type's row. A part with no fields is a marker:
// its presence alone says what the object is.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "json/record.h"

namespace game {

struct DescriptionTypeInfo final {
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;

  JSON_RECORD_DECL(DescriptionTypeInfo, JF(Name, "n"), JF(Description, "d"));
};

// The object owns a storage of this storage type.
struct StorageTypeInfo final {
  int32_t StorageTypeId = 0;

  JSON_RECORD(StorageTypeInfo, JF(StorageTypeId, "t"));
};

struct UpgradeTypeInfo final {
  std::shared_ptr<IngredientsTypeInfo> IngredientsInfo;  // the upgrade price
  base::TimeSpan Duration;
  double CrystalsPrice = 0;  // for an instant upgrade

  JSON_RECORD(UpgradeTypeInfo, JF(IngredientsInfo, "u"), JF(Duration, "t"), JF(CrystalsPrice, "r"));
};

// The object is built from ingredients and may be upgraded.
struct SaleableTypeInfo final {
  std::shared_ptr<IngredientsTypeInfo> IngredientsInfo;  // the building price
  std::shared_ptr<UpgradeTypeInfo> UpgradeInfo;
  int32_t Experience = 0;  // the hero gains for building it

  JSON_RECORD_DECL(SaleableTypeInfo, JF(IngredientsInfo, "i"), JF(UpgradeInfo, "u"),
                   JF(Experience, "e"));
};

// Where the object may stand.
struct PlaceRequirementsTypeInfo final {
  std::vector<SceneObjectTypeId> FloorsIds;  // the floors it may stand on
  std::optional<int32_t> MaxCount;           // the most of it allowed

  bool CanBePlacedOn(SceneObjectTypeId floorTypeId) const {
    return std::find(FloorsIds.begin(), FloorsIds.end(), floorTypeId) != FloorsIds.end();
  }

  JSON_RECORD_DECL(PlaceRequirementsTypeInfo, JF(FloorsIds, "r"), JF(MaxCount, "c"));
};

// Size and radius in scene cells.
struct PhysicsTypeInfo final {
  double Radius = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool IsInteractable = false;

  JSON_RECORD_DECL(PhysicsTypeInfo, JF(Radius, "r"), JF(Width, "w"), JF(Height, "h"),
                   JF(IsInteractable, "l"));
};

struct FurnitureTypeInfo final {
  JSON_RECORD(FurnitureTypeInfo);
};

struct CorpseTypeInfo final {
  JSON_RECORD(CorpseTypeInfo);
};

struct PlayerTypeInfo final {
  JSON_RECORD(PlayerTypeInfo);
};

struct DecorTypeInfo final {
  JSON_RECORD(DecorTypeInfo);
};

struct PortalTypeInfo final {
  JSON_RECORD(PortalTypeInfo);
};

// A key a treasure takes to open.
struct RequiredKeyInfo final {
  int32_t TypeId = 0;  // the key's item type
  int32_t Count = 0;

  JSON_RECORD(RequiredKeyInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct TreasureTypeInfo final {
  double OpeningTimeSeconds = 0;
  // The keys the treasure takes; absent when it takes none (an empty list is a list).
  std::optional<std::vector<RequiredKeyInfo>> RequiredKeys;

  JSON_RECORD_DECL(TreasureTypeInfo, JF(OpeningTimeSeconds, "x"), JF(RequiredKeys, "k"));
};

struct ThiefsTableTypeInfo final {
  double SpeedBonusCoef = 0;

  JSON_RECORD(ThiefsTableTypeInfo, JF(SpeedBonusCoef, "b"));
};

// Of the same family of records as the parts above; no row field holds them.
struct NextStateInfo final {
  int32_t StateId = 0;
  int32_t TimeSeconds = 0;

  JSON_RECORD(NextStateInfo, JF(StateId, "i"), JF(TimeSeconds, "t"));
};

struct StateInfo final {
  int32_t Id = 0;
  std::shared_ptr<NextStateInfo> NextState;

  JSON_RECORD(StateInfo, JF(Id, "i"), JF(NextState, "n"));
};

struct StateTypeInfo final {
  base::Dictionary<int32_t, std::shared_ptr<StateInfo>> States;

  JSON_RECORD(StateTypeInfo, JF(States, "s"));
};

struct RequirementsTypeInfo final {
  JSON_RECORD(RequirementsTypeInfo);
};

}  // namespace game
