#pragma once

// The adventure-quest form's end-to-end fixture: the signed-in windows fixture with the player's
// place, the envoy's quest asked for (its id and its giver), the hero moved beside the envoy, the
// form opened there by its navigation and the quest's claims read from the client's model. Its
// bodies compile once, in adventure_quest_form_fixture.cc, so the tests include neither the
// window nor the model's records.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_form_view_model.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {

class AdventureQuestFormFixture : public SignedInWindowsFixture {
 protected:
  // Signs in and reads the player's place.
  void SetUp() override;

  // Asks for the envoy's quest and reads its id and giver; false (with a failure) without one.
  bool AskTheEnvoysQuest();
  // Moves the hero two cells beside the envoy; false (with a failure) when it did not.
  bool MoveBesideTheEnvoy();
  // The form opened at the hero's place on the envoy's quest, at `tab`; null (with a failure)
  // when it did not open.
  AdventureQuestFormViewModel* OpenForm(AdventureQuestFormNavigation::Tab tab);
  // Closes the opened form through its view model.
  void CloseForm();

  // Whether the client's model holds the quest's first task's reward claimed.
  bool TaskClaimedInModel();
  // Whether the client's model holds the whole quest's reward claimed.
  bool QuestClaimedInModel();

  std::shared_ptr<SceneObjectPlace> place;
  int32_t questId = 0;
  int32_t giver = 0;
  std::pair<std::shared_ptr<platform::engine::GameObject>, AdventureQuestFormViewModel*> opened;
};

}  // namespace game::test
