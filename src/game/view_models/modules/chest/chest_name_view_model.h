#pragma once

// The name field of a chest's panel: the chest's current name (or the default text) while the
// field is empty, and the text the player types. There is no confirm button: disabling the field
// (the form closes, the panel is switched away) sends the typed name, when it holds a word
// character and the player is in the own sector, and shows it at once. A name the server refuses
// is replaced by the chest's restored name. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class ChestNameViewModel final
    : public core::SimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int32_t> {
 public:
  static constexpr const char* DefaultChestText = "l10n:chest/chest-name/default-text#label";

  core::StringProperty DefaultText;
  core::StringProperty Name;

  VIEW_MODEL(ChestNameViewModel, core::SimpleViewModel, VM_FIELD(DefaultText), VM_FIELD(Name))

  // Binds the field to the chest object of the current scene and shows its name; an id that is no
  // chest of the current scene (or no current scene) only changes the bound id.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int32_t& soId) override;

  // Whether the text holds a word character: a letter, a digit or a connector (the underscore)
  // of any script. Spaces, punctuation and symbols alone are no name.
  static bool HasWordCharacter(std::string_view text);

 protected:
  // Commits the typed name.
  void OnDisabled() override;

 private:
  void ChangeChestName(const core::GuardRef<IGameplayModelReadonly>& guard);
  // The bound chest's name, or the default text; none when the id is no chest of the current
  // scene.
  std::optional<std::string> ShownName(const IGameplayModelReadonly& model);

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  int32_t _soId = 0;
};

}  // namespace game
