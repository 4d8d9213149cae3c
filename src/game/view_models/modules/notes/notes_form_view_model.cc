/*
 * Joins static note data, which gives the texts and totals, with the player's factions, which tell
 * which notes were found. Enabling the form fills the tabs; a tab change passes a faction value to
 * the collection, which makes one record per static note, and each line then looks up its own
 * texts and read state. The read guard taken for the collection is handed on to the lines, so the
 * count and the read marks come from the same guarded model. The popup needs only the static texts
 * and the type and id in its navigation.
 */
#include "game/view_models/modules/notes/notes_form_view_model.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/factions/sp_factions_notes_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& NotesLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NotesFormViewModel");
  return log;
}

// A failed lookup leaves both members empty, so callers pass them on without a separate error
// path.
struct NoteTexts {
  std::optional<std::string> Title;
  std::optional<std::string> Description;
};

// The static texts of a note; none, with one warning, for an id outside the static lists.
NoteTexts TextsOf(const IStaticDataService& service, FactionNoteType type, int32_t id) {
  const auto statics = service.Data();
  const FactionNotes* notes = nullptr;
  // The static data, its factions and the entry for this type may each be absent; `notes` then
  // stays null and the lookup ends in the warning below.
  if (statics && statics->Factions) {
    const auto& byType = statics->Factions->Notes.CountByNote;
    const auto found = byType.find(static_cast<int32_t>(type));
    if (found != byType.end()) notes = &found->second;
  }
  const auto within = [id](const std::vector<LocalizedText>& texts) {
    return id >= 0 && static_cast<size_t>(id) < texts.size();
  };
  // The id indexes both lists, so it must fit both: with 5 names and 4 descriptions, id 4 gets
  // neither text, not just a title.
  if (!notes || !within(notes->Names) || !within(notes->Descriptions)) {
    NotesLog().Warn(base::Format("Note {0} of [ {1} ] has no static texts.", id, ToString(type)));
    return {};
  }
  return {LocalizedText::ToText(&notes->Names[static_cast<size_t>(id)]),
          LocalizedText::ToText(&notes->Descriptions[static_cast<size_t>(id)])};
}

// Asks HasUser before touching User. A model without a user and a user without factions both give
// null, which the callers treat as no notes found.
const ISpFactionsWrapperReadonly* PlayerFactions(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Factions() : nullptr;
}

}  // namespace

void NoteItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                            const Data& value) {
  _type = value.Type;
  _id = value.Id;
  const auto* factions = PlayerFactions(*guard.Model());
  const std::vector<int32_t> read =
      factions ? factions->Notes().AllOf(value.Type) : std::vector<int32_t>();
  // The note is read when its id is among the player's ids of this type; with no factions that
  // list is empty and the line is unread.
  IsRead.Set(std::find(read.begin(), read.end(), value.Id) != read.end());
  const NoteTexts texts = TextsOf(*_static, value.Type, value.Id);
  Title.SetLocalizedValue(texts.Title);
  Description.SetLocalizedValue(texts.Description);
}

void NoteItemViewModel::ShowNote() {
  std::make_shared<NoteContentPopupNavigation>(_type, _id)->Open();
}

FactionNoteType FactionNotesViewModel::NoteType(int32_t factionType) {
  // There is no default case, so a value outside the three factions leaves the switch and reaches
  // the return after it.
  switch (static_cast<FactionType>(factionType)) {
    case FactionType::Defenders:
      return FactionNoteType::Defenders;
    case FactionType::Wizards:
      return FactionNoteType::Wizards;
    case FactionType::Rogues:
      return FactionNoteType::Rogues;
  }
  return FactionNoteType::Adventure;
}

void FactionNotesViewModel::Set(int32_t factionType) {
  const FactionNoteType type = NoteType(factionType);
  // `held` must stay in scope to the end of the method, because `guard` is taken from it and is
  // used up to the last line.
  auto held = _guardService->ReadOrUseCurrent();
  const core::GuardRef<IGameplayModelReadonly> guard = held;
  // The tab's faction names the collection, with or without the player's record of it.
  std::string name = ToString(static_cast<FactionType>(factionType));
  // The character goes to tolower as unsigned char, since a negative char value would be undefined
  // behaviour there.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto statics = _static->Data();
  const int32_t total = statics && statics->Factions ? statics->Factions->Notes.Count(type) : 0;
  const auto* factions = PlayerFactions(*guard.Model());
  const int32_t found = factions ? factions->Notes().CountOf(type) : 0;
  ResetScroll.Push();
  NotesFoundText.SetLocalizedValue(NotesFoundTextKey, found, total);
  Description.SetLocalizedValue(base::Format(CollectionDescriptionKey, name));
  std::vector<NoteItemViewModel::Data> records;
  // The max keeps a negative total from turning into a huge size_t; the loop below runs zero times
  // for such a total.
  records.reserve(static_cast<size_t>(std::max(total, 0)));
  for (int32_t id = 0; id < total; ++id) records.push_back({type, id});
  core::CollectionSetterExtensions::Set(Notes, guard, records);
}

void NotesFormViewModel::OnEnabled() {
  core::WindowSimpleViewModel<NotesFormNavigation>::OnEnabled();
  // Subscribed before Tabs->Set below, so that a selection change raised by that call is not
  // missed. The weak pointer keeps the handler from prolonging the form's life.
  _tabChanged = Tabs->SelectedItemChanges.Subscribe([weak = WeakFrom(this)](int32_t index) {
    if (const auto self = weak.lock()) self->TabChanged(index);
  });
  const int32_t selected = Navigation() ? Navigation()->FactionType : 0;
  Tabs->Set({static_cast<int32_t>(FactionType::Defenders),
             static_cast<int32_t>(FactionType::Wizards), static_cast<int32_t>(FactionType::Rogues)},
            selected);
}

void NotesFormViewModel::OnDisabled() {
  core::WindowSimpleViewModel<NotesFormNavigation>::OnDisabled();
  // Pairs with the subscription in OnEnabled; without it, enabling the form again would leave two
  // handlers, each filling the collection.
  Tabs->SelectedItemChanges.Unsubscribe(_tabChanged);
  _tabChanged = 0;
}

// The number is passed on unchanged and read there as a FactionType value, so the tabs must carry
// those values, as OnEnabled lists them.
void NotesFormViewModel::TabChanged(int32_t index) { FactionNotes->Set(index); }

void NoteContentPopupViewModel::OnEnabled() {
  core::WindowSimpleViewModel<NoteContentPopupNavigation>::OnEnabled();
  const auto& navigation = Navigation();
  // Without a navigation there is no type or id to look up, and both texts are left untouched.
  if (!navigation) return;
  const NoteTexts texts = TextsOf(*_static, navigation->Type, navigation->Id);
  Title.SetLocalizedValue(texts.Title);
  Description.SetLocalizedValue(texts.Description);
}

}  // namespace game
