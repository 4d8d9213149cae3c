// The player interaction popup fixture's making and the viewing player's camp, compiled once for
// its tests.
#include "support/view_models/player_interaction_popup_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/map/user_map_data.h"

namespace game::test {

// Fills `data` and the fake model by hand, in an order where what is read later is set first:
// static data and texts, then the network's answers, then the alliance, and the camp at the end.
PlayerInteractionPopupTest::PlayerInteractionPopupTest() {
  // An item's "e" names the "i" of a building in the second part, so 200030 leads to 700030, while
  // 200001 has no "e" and so no building. The 700 under "t" is the type that SetCamp gives its
  // scene.
  statics->Set(test::ReadStaticData(
      R"({"ld":{"i":2},"i":{"i":[{"i":200030,"n":{"c":"l10n:items/house-colors#name"},"e":700030},)"
      R"({"i":200028,"n":{"c":"l10n:items/mews#name"},"e":700028},)"
      R"({"i":200064,"n":{"c":"l10n:items/thiefs-table#name"},"e":700064},{"i":200001}],"s":[]},)"
      R"("s":{"d":2,"s":[{"i":1,"x":{}},{"i":700030,"a":1,"f":{},"py":{"w":1,"h":1}},)"
      R"({"i":700028,"a":1,"f":{},"py":{"w":1,"h":1}},{"i":700064,"a":1,"h":{},"py":{"w":1,"h":1}}],)"
      R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})"));
  localization->texts["l10n:items/house-colors#name"] = "House colours";
  localization->texts["l10n:items/mews#name"] = "Mews";
  localization->texts["l10n:items/thiefs-table#name"] = "Thief's table";
  localization->texts[PlayerInteractionPopupViewModel::PlayerLevelKey] = "Level {0}";
  localization->texts[PlayerInteractionPopupNavigation::TitleKey] = "Player";

  // CmdAs yields null for an order of another type, so the add is tried first and whatever is not
  // an add is taken as a cancel.
  factory->answerWith = [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
    if (auto add = order.CmdAs<AddInvitationInput, AddInvitationOutput>()) {
      auto network = std::make_shared<AddInvitationNetwork>(add);
      network->startOnExecute = true;
      addNetworks.push_back(network);
      // Stores a closure instead of a finished line: the text is built when Sent() runs, from the
      // input as it is then. The captured pointer also keeps the network command alive. An
      // invitation to Mira reads as the server method, a space and 42.
      sent.push_back([network] {
        return network->input->ServerMethod + " " +
               std::to_string(network->input->Value.Value.UserId);
      });
      return network;
    }
    auto cancel = order.CmdAs<CancelInvitationInput, CancelInvitationOutput>();
    auto network = std::make_shared<CancelInvitationNetwork>(cancel);
    network->startOnExecute = true;
    cancelNetworks.push_back(network);
    sent.push_back([network] {
      return network->input->ServerMethod + " " +
             std::to_string(network->input->Value.Value.UserId);
    });
    return network;
  };

  mira.Id = kMira;
  mira.Name = "Mira";
  mira.Level = 21;
  mira.AvatarTypeId = UserHeroAvatarTypeId::FemaleAvatar3;
  mira.SectorProtectionLevel = 4;
  mira.SectorTechnologyLevel = 6;

  // Anew, now that the model events' queue is in place.
  model->userNotes = std::make_shared<UserNoteWrapper>(*model);
  data->MapData = std::make_shared<UserMapData>();
  data->GameSettingsData = std::make_shared<UserGameSettingsData>();
  data->GameSettingsData->InGameNotificationsEnabled = true;
  data->AllianceData = std::make_shared<UserAllianceData>();
  data->AllianceData->AllianceId = kOwnAlliance;
  data->AllianceData->RankId = AllianceMemberRankId::Leader;
  model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, kOwnAlliance);
  model->alliance->Membership().Members().SetLimit(10);
  // Mira's level 21 is above this bound, so a test of a player below it has to lower `mira.Level`
  // before Show, which copies the card.
  model->alliance->Membership().Members().SetRequiredLevel(20);
  model->alliance->Appearance().SetLogo({1, 2, 3, 4});
  model->notes.notes[kOwnAlliance].Id = kOwnAlliance;
  model->notes.notes[kOwnAlliance].SegmentId = 1;
  // Must stay after the records above are filled, because it builds the player's model from
  // `data`.
  SetCamp({700030});
}

// Objects are numbered from 1 in the order given, and the number is also the x, so no two share a
// place and a repeated type gives separate objects. SetCamp({700030, 700064}) puts object 1 of
// 700030 at x 1, y 1 and object 2 of 700064 at x 2, y 1; an empty list gives a scene without
// objects.
void PlayerInteractionPopupTest::SetCamp(const std::vector<int32_t>& objectTypes) {
  std::string objects;
  int32_t id = 1;
  for (const int32_t type : objectTypes) {
    if (!objects.empty()) objects += ",";
    objects += "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
               std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(id) +
               R"(,"y":1},"a":0}})";
    ++id;
  }
  data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":20,"so":{)" + objects + "}}}");
  // The old player is disposed and the queued events drained before its replacement is made over
  // the new scene. `model->player` must then be pointed at the new one, and a pointer to the old
  // player kept by a test from before the call is out of date.
  user->Dispose();
  events->Drain();
  user = std::make_shared<test::ModulesUser>(*model, data);
  model->player = user;
}

}  // namespace game::test
