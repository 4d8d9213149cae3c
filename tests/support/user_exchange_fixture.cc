/*
 * Sets up a signed-in player with 10 gold against the loopback server and implements the buying
 * command the tests send there. Each step of the command works on the fake model's gold, and the
 * steps that write to the call log let a test check their order.
 */
#include "support/user_exchange_fixture.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"

namespace game::test {

// The reference cast throws std::bad_cast when the model is not the fake one.
int32_t& Gold(IGameplayModel& model) { return dynamic_cast<FakeGameplayModel&>(model).gold; }

BuyCmd::InputTuple BuyCmd::Start(IGameplayModel& model) {
  _log.push_back(_name + ".Start(gold=" + std::to_string(Gold(model)) + ")");
  return _cost;
}

void BuyCmd::Validate(const IGameplayModelReadonly& model, const int32_t& cost) {
  // A cost equal to the gold passes: with 10 gold, 10 is accepted and 11 throws.
  if (dynamic_cast<const FakeGameplayModel&>(model).gold < cost) {
    throw core::LogicException(12, "Not enough gold");
  }
}

void BuyCmd::PreEdit(IGameplayModel& model, const int32_t& cost) {
  // The change is kept in _undo, which Undo reads, so PreEdit has to run first.
  UndoState::SaveTo(Undo::Change([&model]() -> int32_t& { return Gold(model); }, -cost), _undo);
}

void BuyCmd::Edit(IGameplayModel& model, const int32_t& /*cost*/, const std::string& item) {
  _log.push_back(_name + ".Edit(" + item + ")");
  // Comes on top of the payment: 10 gold less a cost of 3, plus 100, makes 107.
  Gold(model) += 100;
}

void BuyCmd::Undo(IGameplayModel& model, const int32_t& /*cost*/) {
  _log.push_back(_name + ".Undo");
  _undo->Undo(model);
}

UserExchangeTest::UserExchangeTest()
    : _strategies(std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client)),
      _strategySlot(_strategies),
      _coordinatorSlot(std::make_shared<core::NetworkCmdCoordinator>()) {
  // The player's segment 0 is the loopback server.
  model->login.auth.clusters[1].SegmentAddresses = {server.SegmentAddress()};
  _services.Authenticate(
      {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
  model->gold = 10;
  model->user.revision = 4;
  _strategies->Initialize();
  server.On("Shop.Buy", [](const test_support::ReceivedRequest&) {
    return test_support::Reply::Json(R"({"v":5,"t":1700000000000,"o":"sword"})");
  });
}

// Runs before the members are destroyed, so the strategies, their slot and the base's client still
// exist.
UserExchangeTest::~UserExchangeTest() { _strategies->Uninitialize(); }

std::shared_ptr<BuyCmd> UserExchangeTest::Buy(const std::string& name, int32_t cost) {
  auto cmd = std::make_shared<BuyCmd>(log, name, cost);
  // The callbacks hold a reference to the fixture's steps, so the command must not report after
  // the fixture is gone.
  RecordSteps(*cmd, steps, name);
  return cmd;
}

bool UserExchangeTest::Idle() {
  // One guard covers both questions to the queue, so a command cannot slip from pending to running
  // between them.
  auto guard = models->Gameplay().Edit();
  return !queue->IsCommandRunning(guard) && queue->GetPendingCount(guard) == 0 &&
         autoRefresh->Allowed();
}

}  // namespace game::test
