#pragma once

// One scene of a player (the home sector, the onboarding scene, a raided PvP scene or a PvE
// location) with its size, its objects by id and its item storages.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/collections/cached_list.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_template.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct Scene final : core::ICacheEntity<int32_t> {
  using Objects = base::Dictionary<int32_t, std::shared_ptr<SceneObject>>;

  int32_t Id = 0;  // unique among the owner's scenes; its key in keyed lists
  SceneTypeId TypeId{};
  std::shared_ptr<SceneTemplate> Template;  // file and map of the layout
  int32_t SizeX = 0;                        // width in cells
  int32_t SizeY = 0;                        // height in cells
  int32_t ExitOffset = 0;                   // width of the closed border along all four edges
  int32_t NextObjectId = 1;
  // In the order they were added; a removal's slot is taken by the next addition.
  std::optional<Objects> SceneObjects;
  std::shared_ptr<InventoryContainer> Inventory;  // the scene's item storages
  std::optional<base::DateTime> ActiveUntil;      // a PvE scene's expiry
  std::optional<int32_t> GroupId;                 // its PvE group

  int32_t Key() const override { return Id; }
  bool IsInGroup() const noexcept { return GroupId.has_value(); }

  // The object with that id, or null.
  std::shared_ptr<SceneObject> Object(int32_t id) const;

  // Merges in place: an object added or removed raises the player's scenes' changed event, an
  // object on both sides raises the object-changed event with the held object before its merge.
  void Update(SpUserWrapper& user, Scene& other);

  int32_t CalcHash() const;

  JSON_RECORD_DECL(Scene, JF(Id, "i"), JF(TypeId, "t"), JF(Template, "tm"), JF(SizeX, "sx"),
                   JF(SizeY, "sy"), JF(ExitOffset, "sc"), JF(NextObjectId, "n"),
                   JF(SceneObjects, "so"), JF(Inventory, "ic"), JF(ActiveUntil, "u"),
                   JF(GroupId, "h"));
};

}  // namespace game
