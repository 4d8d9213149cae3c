/*
 * Drives a form through the running app and checks that a refused command is undone and a repeated
 * one is taken. RefusedOnceThenTaken ties the helpers together: it notes the shown text, the
 * client data, the kept record and the error count, scripts a fault, presses through
 * PressedUntilSent and compares. SetUp has to run first, as it subscribes the counter behind
 * `reported`, and `window` must be set for Shown to give text.
 */
#include "support/form_roads_fixture.h"

#include <chrono>
#include <exception>
#include <optional>

#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/views/member_printer.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "support/app_assembly.h"

namespace game::test {

void FormRoadsE2eTest::SetUp() {
  EconomyE2eTest::SetUp();
  // A fatal assertion in the base SetUp only leaves that function, so it is looked for here before
  // the app is used.
  if (HasFatalFailure()) return;
  auto errors = core::App::Get<core::ILogicCmdErrorService>();
  ASSERT_TRUE(errors);
  _reports = errors->OnHandle.SubscribeScoped(
      [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
}

std::shared_ptr<platform::engine::GameObject> FormRoadsE2eTest::ShownWindow(
    const std::string& name) {
  std::shared_ptr<platform::engine::GameObject> object;
  run.RunFramesUntil([&] {
    object = run.assembly->Host().FindObject(name);
    return object && object->ActiveSelf();
  });
  // The wait may end without success, so the last lookup is tested again.
  return object && object->ActiveSelf() ? object : nullptr;
}

std::string FormRoadsE2eTest::Shown() const {
  const auto printer = window ? window->GetComponent<core::MemberPrinter>() : nullptr;
  return printer ? printer->ScreenTextLine() : std::string();
}

void FormRoadsE2eTest::Walk() { run.Advance(std::chrono::seconds(30)); }

std::string FormRoadsE2eTest::StandInRecord() {
  const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(*kept) : std::string("(no kept player)");
}

std::string FormRoadsE2eTest::ClientChangeSince(const std::string& before) {
  return SignedInAssembly::JsonDifference(run.ClientData(), before, "data", {"data.cd.e"});
}

bool FormRoadsE2eTest::PressedUntilSent(const std::string& method, size_t sent,
                                        const std::function<bool()>& ready,
                                        const std::function<void()>& press) {
  return run.RunFramesUntil([&] {
    // Pressing repeats on each check while no new request has gone out and `ready` holds. With
    // `sent` at 3, the presses stop once the count leaves 3 and the wait succeeds at 4.
    if (run.game.Requests(method).size() == sent && ready()) press();
    return run.game.Requests(method).size() == sent + 1;
  });
}

void FormRoadsE2eTest::RefusedOnceThenTaken(const std::string& method,
                                            const std::function<bool()>& ready,
                                            const std::function<void()>& press) {
  SCOPED_TRACE(method);
  ASSERT_TRUE(run.RunFramesUntil(ready)) << "the button is not active";
  const std::string shown = Shown();
  const std::string data = run.ClientData();
  const std::string kept = StandInRecord();
  const int32_t reportedBefore = reported;
  const size_t sent = run.game.Requests(method).size();
  run.game.ScriptFault(method, kEconomyE2eFaultCode, "Refused for the test.");
  ASSERT_TRUE(PressedUntilSent(method, sent, ready, press));
  // The count covers all of `run.logs`, so the method must have no earlier ERROR line there; the
  // same holds for the OK line below.
  ASSERT_TRUE(
      run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return Shown() == shown; })) << "the form shows\n"
                                                                    << Shown() << "\nin place of\n"
                                                                    << shown;
  EXPECT_TRUE(run.RunFramesUntil([&] { return ClientChangeSince(data).empty(); }))
      << "the refusal is undone: " << ClientChangeSince(data);
  EXPECT_EQ(StandInRecord(), kept);

  // The refused request was counted too, so this wait starts one higher: from 3, the refusal makes
  // 4 and the taken request 5.
  ASSERT_TRUE(PressedUntilSent(method, sent + 1, ready, press));
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
  EXPECT_NE(ClientChangeSince(data), "") << "taken";
  EXPECT_EQ(reported.load(), reportedBefore + 1);
  ExpectAgreement("taken");
}

int32_t FormRoadsE2eTest::ObjectWhere(const std::function<bool(const SceneObject&)>& which) {
  int32_t found = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    found = 0;
    for (const auto& [id, object] : *user.Scenes()->Current()->Objects()) {
      // `found` doubles as the flag that ends the matching, so the first match stays and 0 means
      // none.
      if (object && !found && which(*object)) found = static_cast<int32_t>(id);
    }
  });
  return found;
}

}  // namespace game::test
