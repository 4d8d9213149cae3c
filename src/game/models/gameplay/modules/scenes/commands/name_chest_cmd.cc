/*
 * Renames a chest ahead of the server's answer. Validate checks the name before it looks at the
 * scene or the chest, PreEdit swaps the new name in and keeps the old one in _oldName, and Undo
 * swaps it back. No event is raised in either direction, so views are not told of the change from
 * here.
 */
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/utf16.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::NameChestIn, void);

namespace game {
namespace {

// Creates the building and chest parts that the object lacks, so the caller can always write a
// name.
ChestObjectInfo& NamedChestPart(SceneObject& chest) {
  if (!chest.BuildingInfo) chest.BuildingInfo = std::make_shared<BuildingObjectInfo>();
  if (!chest.BuildingInfo->ChestInfo) {
    chest.BuildingInfo->ChestInfo = std::make_shared<ChestObjectInfo>();
  }
  return *chest.BuildingInfo->ChestInfo;
}

}  // namespace

NameChestCmd::NameChestCmd(int32_t chestId, std::optional<std::string> name) {
  _input.ChestId = chestId;
  _input.Name = std::move(name);
  SetServerMethod("Scene.NameChest");
}

NameChestCmd::InputTuple NameChestCmd::Start(IGameplayModel& /*model*/) { return _input; }

void NameChestCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const StaticUserSceneData& section = SceneSectionOf(*statics);
  if (!input.Name) throw core::LogicException("Invalid chest name.");
  const size_t length = base::Utf16Length(*input.Name);
  // Limits below 0 count as 0, because a cast of -1 to size_t would give a huge number. Both ends
  // are allowed: with limits 3 and 12, lengths 3 and 12 pass while 2 and 13 fail.
  if (length < static_cast<size_t>(std::max(section.MinChestNameLength, 0)) ||
      length > static_cast<size_t>(std::max(section.MaxChestNameLength, 0))) {
    throw core::LogicException("Invalid chest name.");
  }
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto chest = scene.RequiredObject(input.ChestId);
  EnsureObjectType(*chest, &SceneObjectType::IsChest, *statics);
}

void NameChestCmd::PreEdit(IGameplayModel& model, const In& input) {
  ChestObjectInfo& chest =
      NamedChestPart(*ScenesOf(model).CurrentRequired().RequiredObject(input.ChestId));
  _oldName = std::exchange(chest.Name, *input.Name);
}

void NameChestCmd::Undo(IGameplayModel& model, const In& input) {
  // Without a noted name there is nothing to restore; an empty string in _oldName still counts as
  // a name and is put back.
  if (!_oldName) return;
  NamedChestPart(*ScenesOf(model).CurrentRequired().RequiredObject(input.ChestId)).Name =
      *std::exchange(_oldName, std::nullopt);
}

}  // namespace game
