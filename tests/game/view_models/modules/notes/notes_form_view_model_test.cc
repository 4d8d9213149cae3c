// The notes screens over the stand-in's new player, the static notes of the Wizards made twelve
// with texts (shown as the test localization shows unknown keys, in brackets) and the player's
// collection of them set per test: the form's tabs, the collection's lines and counts, the popup of
// a note, and notes or records the data does not hold.

#include "game/view_models/modules/notes/notes_form_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/static_data_copy.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// Prepares both sides of the screen: the static notes that exist and the player's record of those
// collected. Form then opens the view model and counts its scroll resets.
class NotesFormTest : public test::PlayerItemsFixture {
 protected:
  // The static data and adjustWorld are put in place first and the base SetUp is called last, so
  // that it finds both ready.
  void SetUp() override {
    localization->texts[FactionNotesViewModel::NotesFoundTextKey] = "{0} of {1}";
    auto data = test::CopyStaticData(*statics->Data());
    FactionNotes wizards;
    // The count matches the twelve names and descriptions, and a note's id is its position among
    // them, 0 to 11.
    wizards.Count = 12;
    for (int32_t id = 0; id < 12; ++id) {
      wizards.Names.emplace_back("Letter " + std::to_string(id));
      wizards.Descriptions.emplace_back("Text " + std::to_string(id));
    }
    // Replaces the Wizards' entry only; the other factions keep the notes they are served with,
    // three each for Defenders and Rogues.
    data->Factions->Notes.CountByNote[static_cast<int32_t>(FactionNoteType::Wizards)] = wizards;
    statics->Set(data);
    // Reads the flag when it runs, not when it is assigned, so the flag must be set before the
    // base SetUp is called.
    adjustWorld = [this](UserGameData& user) {
      auto notes = std::make_shared<UserFactionsNotesData>();
      auto collected = std::make_shared<CollectedNotes>();
      collected->Type = FactionNoteType::Wizards;
      collected->All = {5, 0};
      notes->All.push_back(collected);
      user.Factions->Notes = notes;
      // The list is present but empty, so looking up the faction finds no record.
      if (withoutFactionRecords) user.Factions->All = std::vector<std::shared_ptr<UserFaction>>{};
    };
    PlayerItemsFixture::SetUp();
  }
  // Left empty, as the tests create and enable the form themselves.
  void Host() override {}

  // Subscribes before Enable, so the reset made while opening is counted as the first. The caller
  // disables the form.
  std::shared_ptr<NotesFormViewModel> Form(int32_t factionType) {
    auto form = std::make_shared<NotesFormViewModel>();
    form->SetNavigation(std::make_shared<NotesFormNavigation>(factionType));
    _resets = form->FactionNotes->ResetScroll.GetViewTrigger()->OnChange().Subscribe(
        [this] { ++resets; });
    form->Enable();
    Frame();
    return form;
  }
  // Puts the read mark and the title into one text per line; a missing title becomes an empty text
  // here, so tests that care about the difference read Title directly.
  static std::vector<std::string> Lines(const FactionNotesViewModel& notes) {
    std::vector<std::string> lines;
    for (const auto& line : notes.Notes) {
      lines.push_back((line->IsRead.Value() ? "read " : "") + line->Title.Value().value_or(""));
    }
    return lines;
  }

  bool withoutFactionRecords = false;
  int resets = 0;

 private:
  base::HandlerId _resets = 0;
};

TEST_F(NotesFormTest, TheFormOpensAtTheFactionsTabWithItsCollection) {
  const auto form = Form(static_cast<int32_t>(FactionType::Wizards));
  ASSERT_EQ(form->Tabs->Tabs.Count(), 3u);
  std::vector<int32_t> ids;
  for (const auto& tab : form->Tabs->Tabs) ids.push_back(tab->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3})) << "Defenders, Wizards, Rogues";
  EXPECT_EQ(form->Tabs->SelectedTabIndex(), static_cast<int32_t>(FactionType::Wizards));

  // The reference is kept across the tab changes below: the same object is refilled for each tab,
  // not replaced.
  const auto& notes = *form->FactionNotes;
  ASSERT_EQ(notes.Notes.Count(), 12u);
  const auto lines = Lines(notes);
  EXPECT_EQ(lines[0], "read [Letter 0]");
  EXPECT_EQ(lines[1], "[Letter 1]") << "unread notes show their texts too";
  EXPECT_EQ(lines[5], "read [Letter 5]");
  EXPECT_EQ(notes.Notes.At(5)->Description.Value(), "[Text 5]");
  EXPECT_EQ(notes.NotesFoundText.Value(), "2 of 12");
  EXPECT_EQ(notes.Description.Value(),
            "[l10n:notes-form/header/collection-description?id=wizards#label]");
  EXPECT_EQ(resets, 1);

  // Another tab: its collection, and the list's scroll reset again.
  form->Tabs->SetSelectedTabIndex(0);
  Frame();
  EXPECT_EQ(form->Tabs->SelectedTabIndex(), static_cast<int32_t>(FactionType::Defenders));
  EXPECT_EQ(notes.Notes.Count(), 3u) << "the Defenders' note type as served";
  // The player's record holds a collection for the Wizards only, so none of the three is found.
  EXPECT_EQ(notes.NotesFoundText.Value(), "0 of 3");
  EXPECT_EQ(resets, 2);
  form->Tabs->SetSelectedTabIndex(1);
  Frame();
  EXPECT_EQ(resets, 3);
  form->Disable();
}

TEST_F(NotesFormTest, AFactionOutsideTheTabsOpensTheFirst) {
  // The tabs have the ids 1 to 3, so 7 matches none and the first is taken instead of failing.
  const auto form = Form(7);
  EXPECT_EQ(form->Tabs->SelectedTabIndex(), static_cast<int32_t>(FactionType::Defenders));
  EXPECT_EQ(form->FactionNotes->Notes.Count(), 3u);
  form->Disable();
}

TEST_F(NotesFormTest, ALineOpensItsNotesPopup) {
  const auto form = Form(static_cast<int32_t>(FactionType::Wizards));
  form->FactionNotes->Notes.At(3)->ShowNote();
  Frame();
  const auto navigation = OpenPopup<NoteContentPopupNavigation>();
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->Type, FactionNoteType::Wizards);
  EXPECT_EQ(navigation->Id, 3);
  // The popup's view model is built by hand from the navigation, which shows that type and id are
  // enough to find the texts.
  auto popup = std::make_shared<NoteContentPopupViewModel>();
  popup->SetNavigation(navigation);
  popup->Enable();
  EXPECT_EQ(popup->Title.Value(), "[Letter 3]");
  EXPECT_EQ(popup->Description.Value(), "[Text 3]");
  popup->Disable();
  // Closed and followed by a frame before the form under it is disabled.
  navigation->Close();
  Frame();
  form->Disable();
}

// A class of its own, because the flag has to be set before the base SetUp; in a test's body it
// would come too late.
class NotesWithoutRecordsTest : public NotesFormTest {
 protected:
  void SetUp() override {
    withoutFactionRecords = true;
    NotesFormTest::SetUp();
  }
};

// No record of the faction, and served notes without texts: the lines show empty texts.
TEST_F(NotesWithoutRecordsTest, NotesWithoutDataShowEmptyTexts) {
  const auto form = Form(static_cast<int32_t>(FactionType::Rogues));  // logs: no static texts
  const auto& notes = *form->FactionNotes;
  ASSERT_EQ(notes.Notes.Count(), 3u);
  EXPECT_EQ(notes.Notes.At(0)->Title.Value(), std::nullopt);
  // The header's text depends on the faction alone, so it is there even without a record.
  EXPECT_EQ(notes.Description.Value(),
            "[l10n:notes-form/header/collection-description?id=rogues#label]");
  auto popup = std::make_shared<NoteContentPopupViewModel>();
  // Id 40 lies beyond the three notes of this type; the popup must open without a title and not
  // fail.
  popup->SetNavigation(std::make_shared<NoteContentPopupNavigation>(FactionNoteType::Rogues, 40));
  popup->Enable();
  EXPECT_EQ(popup->Title.Value(), std::nullopt);
  popup->Disable();
  form->Disable();
}

}  // namespace
}  // namespace game
