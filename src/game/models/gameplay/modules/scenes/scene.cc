/*
 * Merges an incoming copy of a scene into the held one, looks up its objects and hashes its state.
 * Update copies the plain fields, merges objects by id and then the inventory, queuing events on
 * the player's scenes as objects come, go or change. When an undo is active, its journal notes
 * removals and merges and finally receives the incoming objects.
 */
#include "game/models/gameplay/modules/scenes/scene.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/scene_objects_undo.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::Scene);

namespace game {

std::shared_ptr<SceneObject> Scene::Object(int32_t id) const {
  std::shared_ptr<SceneObject> object;
  if (SceneObjects) SceneObjects->TryGetValue(id, object);
  return object;
}

void Scene::Update(SpUserWrapper& user, Scene& other) {
  // Raised before anything changes, so it has taken effect even if a later step throws.
  RaiseSceneObjectsRevision();
  Id = other.Id;
  TypeId = other.TypeId;
  SizeX = other.SizeX;
  SizeY = other.SizeY;
  ExitOffset = other.ExitOffset;
  NextObjectId = other.NextObjectId;
  Template = other.Template;
  SpScenesWrapper* scenes = user.Scenes();
  // Noted once each event is queued: what follows it (the removal, the object's merge) cannot fail.
  SceneObjectsUndo* undo = SceneObjectsUndo::Active();
  // Null without an active undo; the merge then runs without notes.
  SceneObjectsUndo::Journal* journal = undo ? undo->Merging(*this) : nullptr;
  // The incoming objects go to the journal however the merge ends: they hold the former values.
  struct KeepIncoming {
    SceneObjectsUndo::Journal* journal;
    std::optional<Objects>& incoming;
    // Runs on every exit from Update, by return or by exception. The move empties the incoming
    // list only after the merge has finished with it.
    ~KeepIncoming() {
      if (journal) journal->KeepIncoming(std::move(incoming));
    }
  } keepIncoming{journal, other.SceneObjects};
  // Additions queue the event but make no journal note, unlike the two callbacks below.
  auto added = [scenes](SpUserWrapper&, const int32_t&, const std::shared_ptr<SceneObject>&) {
    if (scenes) scenes->OnChanged.Enqueue();
  };
  UpdatableExtensions::UpdateAllFrom<SpUserWrapper, int32_t, SceneObject>(
      user, SceneObjects, other.SceneObjects, added,
      [scenes, journal](SpUserWrapper&, const int32_t& key,
                        const std::shared_ptr<SceneObject>& held) {
        if (scenes) scenes->OnChanged.Enqueue();
        if (journal) journal->Removed(key, held);
      },
      [scenes, journal](SpUserWrapper&, const int32_t& key,
                        const std::shared_ptr<SceneObject>& held,
                        const std::shared_ptr<SceneObject>&) {
        if (scenes) scenes->OnObjectChanged.Enqueue(held);
        if (journal) journal->Merged(key);
      });
  // The incoming inventory is moved from, so the caller must not rely on the contents of other
  // afterwards.
  UpdatableExtensions::Update(user, Inventory, std::move(other.Inventory));
  ActiveUntil = other.ActiveUntil;
  GroupId = other.GroupId;
}

// Covers every data field of the scene; a new field left out here could differ without changing
// the hash.
int32_t Scene::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(SizeX)
      .With(SizeY)
      .With(ExitOffset)
      .With(NextObjectId)
      .With(Template)
      .With(SceneObjects)
      .With(Inventory)
      .With(ActiveUntil)
      .With(GroupId);
}

}  // namespace game
