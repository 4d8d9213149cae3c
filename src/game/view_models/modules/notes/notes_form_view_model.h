#pragma once

// The faction notes screens: the notes form (one tab per faction; the tab's collection with its
// description, how many of its notes were found and one line per note, read or not) and the popup
// of one note's title and text. Neither refreshes from the model: the lines are filled when the
// tab changes or the form opens again. A note without static texts shows empty texts.
//
// Threads: main thread only, as every view model.

#include <cstdint>
#include <memory>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/note_content_popup_navigation.h"
#include "game/view_models/inventory/notes_form_navigation.h"
#include "game/view_models/modules/transports/tab_view_model.h"

namespace game {

// The note a line shows: its type and its id within the type.
struct NoteItemData {
  FactionNoteType Type = FactionNoteType::Adventure;
  int32_t Id = 0;
};

// One line of a faction's notes.
class NoteItemViewModel
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, NoteItemData> {
 public:
  using Data = NoteItemData;

  core::BoolProperty IsRead;
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(NoteItemViewModel, core::RootSimpleViewModel, VM_FIELD(IsRead), VM_FIELD(Title),
             VM_FIELD(Description), VM_COMMAND(ShowNote))

  // The note's texts, and whether the player's collection holds it.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const Data& value) override;
  // Opens the note's popup, read or not.
  void ShowNote();

 private:
  FactionNoteType _type = FactionNoteType::Adventure;
  int32_t _id = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

// The collection of one faction.
class FactionNotesViewModel : public core::SimpleViewModel {
 public:
  static constexpr const char* CollectionDescriptionKey =
      "l10n:notes-form/header/collection-description?id={0}#label";
  static constexpr const char* NotesFoundTextKey = "l10n:notes-form/header/letters-found#label";

  core::StringProperty Description;
  core::StringProperty NotesFoundText;
  core::Collection<NoteItemViewModel> Notes;
  core::Trigger ResetScroll;

  VIEW_MODEL(FactionNotesViewModel, core::SimpleViewModel, VM_FIELD(Description),
             VM_FIELD(NotesFoundText), VM_FIELD(Notes), VM_FIELD(ResetScroll))

  // The note type of the faction of the same name; Adventure for any other value.
  static FactionNoteType NoteType(int32_t factionType);

  // Fills the collection of the faction (a FactionType value). A note type the static data lists
  // not fails with the static data's exception.
  void Set(int32_t factionType);

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

class NotesFormViewModel : public core::WindowSimpleViewModel<NotesFormNavigation> {
 public:
  std::shared_ptr<TabViewModel> Tabs = std::make_shared<TabViewModel>();
  std::shared_ptr<FactionNotesViewModel> FactionNotes = std::make_shared<FactionNotesViewModel>();

  VIEW_MODEL(NotesFormViewModel, core::WindowSimpleViewModel<NotesFormNavigation>, VM_FIELD(Tabs),
             VM_FIELD(FactionNotes))

  // The selected tab's faction.
  void TabChanged(int32_t index);

 protected:
  // Lists the three factions' tabs, the navigation's selected (the first when it names none).
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  base::HandlerId _tabChanged = 0;
};

class NoteContentPopupViewModel : public core::WindowSimpleViewModel<NoteContentPopupNavigation> {
 public:
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(NoteContentPopupViewModel, core::WindowSimpleViewModel<NoteContentPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Description))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
