#include "game/view_models/modules/chest/chest_name_view_model.h"

#include <cstddef>
#include <optional>

#include "base/utf16.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

const ISpSceneWrapperReadonly* ChestNameCurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// The blocks of spaces, punctuation, symbols, emoji, private use and invisible formatting; every
// other code point above ASCII belongs to a script (letters, marks, digits).
bool IsNonWordBlock(char32_t c) {
  if (c < 0xC0) return c != 0xAA && c != 0xB5 && c != 0xBA;  // Latin-1 signs; its letters go on
  if (c == 0xD7 || c == 0xF7) return true;                   // multiplication, division signs
  if (c == 0x1680 || c == 0x180E) return true;               // Ogham space, Mongolian separator
  if (c >= 0x2000 && c <= 0x206F) return c != 0x203F && c != 0x2040 && c != 0x2054;  // ‿ ⁀ ⁔
  if (c >= 0x20A0 && c <= 0x20CF) return true;                                       // currency
  if (c >= 0x2190 && c <= 0x2BFF) return true;  // arrows, mathematical and technical symbols
  if (c >= 0x2E00 && c <= 0x2E7F) return true;  // supplemental punctuation
  if (c >= 0x3000 && c <= 0x303F) return !(c >= 0x3005 && c <= 0x3007);  // CJK punctuation
  if (c >= 0xD800 && c <= 0xF8FF) return true;                           // surrogates, private use
  if (c >= 0xFE00 && c <= 0xFE1F) return true;  // variation selectors, vertical forms
  if (c >= 0xFE30 && c <= 0xFE6F)
    return !(c == 0xFE33 || c == 0xFE34 || (c >= 0xFE4D && c <= 0xFE4F));
  if (c >= 0xFF00 && c <= 0xFF0F) return true;  // fullwidth punctuation
  if (c >= 0xFF1A && c <= 0xFF20) return true;
  if (c >= 0xFF3B && c <= 0xFF40) return c != 0xFF3F;  // the fullwidth low line is a connector
  if (c >= 0xFF5B && c <= 0xFF65) return true;
  if (c >= 0xFFE0 && c <= 0xFFFF) return true;  // fullwidth signs, specials (the replacement mark)
  if (c >= 0x1F000 && c <= 0x1FAFF) return true;  // emoji, pictographs, game symbols
  if (c >= 0xE0000) return true;                  // tags, private use planes
  return false;
}

}  // namespace

bool ChestNameViewModel::HasWordCharacter(std::string_view text) {
  const std::u16string units = base::ToUtf16(text);
  for (size_t at = 0; at < units.size(); ++at) {
    char32_t c = units[at];
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
        units[at + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[at + 1] - 0xDC00);
      ++at;
    }
    if (c < 0x80) {
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
        return true;
      }
      continue;
    }
    if (!IsNonWordBlock(c)) return true;
  }
  return false;
}

std::optional<std::string> ChestNameViewModel::ShownName(const IGameplayModelReadonly& model) {
  const ISpSceneWrapperReadonly* scene = ChestNameCurrentScene(model);
  const auto object = scene ? scene->Object(_soId) : nullptr;
  if (!object || !object->IsChest()) return std::nullopt;
  const std::string& name = object->BuildingInfo->ChestInfo->Name;
  return name.empty() ? _localization->Localize(DefaultChestText) : name;
}

void ChestNameViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                             const int32_t& soId) {
  _soId = soId;
  if (auto shown = ShownName(*guard.Model())) DefaultText.Set(std::move(*shown));
}

void ChestNameViewModel::OnDisabled() {
  auto guard = _model->ReadOrUseCurrent();
  ChangeChestName(guard);
}

void ChestNameViewModel::ChangeChestName(const core::GuardRef<IGameplayModelReadonly>& guard) {
  const ISpSceneWrapperReadonly* scene = ChestNameCurrentScene(*guard.Model());
  if (!scene || !scene->IsSector()) return;
  const std::optional<std::string> typed = Name.Value();
  if (typed && !typed->empty() && HasWordCharacter(*typed)) {
    auto cmd = std::make_shared<NameChestCmd>(_soId, *typed);
    // The command has put the old name back: the field shows it again, unless it was bound to
    // another chest since.
    cmd->IfError([weak = WeakFrom(this), soId = _soId] {
      const auto self = weak.lock();
      if (!self || self->_soId != soId) return;
      auto readGuard = self->_model->ReadOrUseCurrent();
      if (auto shown = self->ShownName(*readGuard.Model()))
        self->DefaultText.Set(std::move(*shown));
    });
    cmd->Execute();
    DefaultText.Set(*typed);
    Name.Set(std::string());
    return;
  }
  if (auto shown = ShownName(*guard.Model())) {
    DefaultText.Set(std::move(*shown));
    Name.Set(std::string());
  }
}

}  // namespace game
