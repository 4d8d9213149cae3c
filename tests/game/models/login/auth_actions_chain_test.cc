/*
 * Drives AuthActionsChain with a recording processor and compares one ordered log against the
 * expected run. Steps made by the processor write their name to that log and then call Next on the
 * chain from inside Apply, so one outside call to Next carries a chain to its end when run on the
 * main thread. The end callbacks write to the same log, which shows their place after the save or
 * restore step. The fixture registers a fake main thread, its event queue and a guard service that
 * can be told to time out, and the last test uses these to make the final save fail.
 */
#include "game/models/login/auth_actions_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/composite_model.h"
#include "support/fake_main_thread.h"
#include "support/scoped_service.h"
#include "support/timing_out_guard_service.h"

namespace game {
namespace {

using core::test::ScopedService;

// Records what the chain asks of its processor; every object advances the chain at once.
class RecordingProcessor final : public IAuthActionsProcessor {
 public:
  class Step final : public IAuthAction {
   public:
    // The log is held by reference, so the processor that owns it must outlive its steps.
    Step(std::shared_ptr<AuthActionsChain> chain, std::vector<std::string>& log, std::string name,
         bool mainThread = false)
        : _chain(std::move(chain)), _log(log), _name(std::move(name)), _mainThread(mainThread) {}
    bool MainThreadRequired() const override { return _mainThread; }
    void Apply(ILoginModel& model) override {
      // Logged before the throw, so a failing step still leaves its name in front of the
      // rollback's "restore".
      _log.push_back(_name);
      // Leaves before Next is called, so whatever follows a failed step comes from the chain's own
      // handling of the exception.
      if (_name == "throw") throw base::InvalidOperationException("step failed");
      _chain->Next(model);
    }

   private:
    std::shared_ptr<AuthActionsChain> _chain;
    std::vector<std::string>& _log;
    std::string _name;
    bool _mainThread;
  };

  std::shared_ptr<IAuthAction> Process(const DeviceAuthAction& action,
                                       const std::shared_ptr<AuthActionsChain>& chain) override {
    const int32_t type = static_cast<int32_t>(action.Type);
    // Type 99 is this test's marker for a step that throws; other types are logged as their
    // decimal text, so 10 becomes "10".
    return std::make_shared<Step>(chain, log, type == 99 ? "throw" : std::to_string(type));
  }
  std::shared_ptr<IAuthAction> RestoreState(
      const std::shared_ptr<AuthActionsChain>& chain) override {
    return std::make_shared<Step>(chain, log, "restore", true);
  }
  // On the main thread, as the stores require.
  std::shared_ptr<IAuthAction> SaveState(const std::shared_ptr<AuthActionsChain>& chain) override {
    return std::make_shared<Step>(chain, log, "save", true);
  }

  std::vector<std::string> log;
};

class AuthActionsChainTest : public ::testing::Test {
 protected:
  using Guards = core::test::TimingOutGuardService<ILoginModel>;

  // The model service is initialized before a test asks for Model(). The destructor body runs
  // before members are destroyed, so the scoped services are still registered while the models are
  // uninitialized.
  AuthActionsChainTest() { models->Initialize(); }
  ~AuthActionsChainTest() override { models->Uninitialize(); }

  // The cast takes plain numbers, so a test can use types such as 99 without needing an enumerator
  // for them.
  static std::vector<DeviceAuthAction> Actions(std::initializer_list<int32_t> types) {
    std::vector<DeviceAuthAction> actions;
    for (int32_t type : types) {
      DeviceAuthAction action;
      action.Type = static_cast<DeviceAuthActionType>(type);
      actions.push_back(action);
    }
    return actions;
  }

  // Sets both the ok and the break callback. A callback can be set only once, so a test that needs
  // its own ok callback must build the chain itself.
  std::shared_ptr<AuthActionsChain> Chain(std::initializer_list<int32_t> types) {
    auto chain = std::make_shared<AuthActionsChain>(processor, Actions(types));
    chain->SetOnOk([this](ILoginModel&, AuthActionsChain&) { processor->log.push_back("ok"); });
    chain->SetOnBreak(
        [this](ILoginModel&, AuthActionsChain&) { processor->log.push_back("break"); });
    return chain;
  }

  ILoginModel& Model() { return *models->Model(); }

  // Declaration order matters from here down: the events take the main thread, the guards take the
  // models, and each registration follows the object it registers. Destruction in reverse order
  // removes a registration before this fixture lets go of its object.
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  ScopedService<core::IMainThread> _mainThread{mainThread};
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  ScopedService<core::IMainThreadEvents> _events{events};
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  std::shared_ptr<Guards> guards = std::make_shared<Guards>(models);
  ScopedService<core::IGuardService<ILoginModel>> _login{guards};
  std::shared_ptr<RecordingProcessor> processor = std::make_shared<RecordingProcessor>();
};

TEST_F(AuthActionsChainTest, RunsInOrderSavesAtTheEndAndCallsTheOkCallbackOnce) {
  auto chain = Chain({2, 10, 1});
  // Results are refused until the chain has finished; after the run the same call returns an empty
  // list.
  EXPECT_THROW(chain->Results(), base::InvalidOperationException);
  chain->Next(Model());
  // The types run in the order given, not sorted. The save comes after the last action and "ok"
  // after the save, once.
  EXPECT_EQ(processor->log, (std::vector<std::string>{"2", "10", "1", "save", "ok"}));
  EXPECT_FALSE(chain->IsBreak());
  EXPECT_TRUE(chain->Results().empty());
  try {
    chain->Next(Model());
    ADD_FAILURE() << "a finished chain went on";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "This result already done!");
  }
  EXPECT_THROW(chain->Break(Model(), true), base::InvalidOperationException);
  EXPECT_THROW(chain->Extend(Model(), Actions({3})), base::InvalidOperationException);
}

TEST_F(AuthActionsChainTest, ExtensionsRunRightAfterTheCurrentAction) {
  // Built without Chain(), which would already have taken the single ok callback.
  auto chain = std::make_shared<AuthActionsChain>(processor, Actions({1, 2}));
  chain->SetOnOk([this](ILoginModel& m, AuthActionsChain& c) {
    processor->log.push_back("ok");
    // The chain already counts as done when this callback runs, so it cannot be extended from
    // here.
    EXPECT_THROW(c.Extend(m, Actions({4})), base::InvalidOperationException);
  });
  // Nothing has run yet, so 7 and 8 go in front of 1 and 2 and keep their own order.
  chain->Extend(Model(), Actions({7, 8}));
  chain->Next(Model());
  EXPECT_EQ(processor->log, (std::vector<std::string>{"7", "8", "1", "2", "save", "ok"}));
}

TEST_F(AuthActionsChainTest, AFailingStepRollsBackAndEndsBroken) {
  auto chain = Chain({1, 99, 2});
  chain->Next(Model());
  // The exception does not leave Next: the restore step runs, then the break callback, while
  // action 2 and the save never run.
  EXPECT_EQ(processor->log, (std::vector<std::string>{"1", "throw", "restore", "break"}));
  EXPECT_TRUE(chain->IsBreak());
}

TEST_F(AuthActionsChainTest, MisuseFailsWithTheEngineTexts) {
  try {
    AuthActionsChain chain(nullptr, std::nullopt);
    ADD_FAILURE() << "created without a processor";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "processor");
  }
  // Chain() has set an ok callback, so the next SetOnOk is the second one.
  auto chain = Chain({});
  try {
    chain->SetOnOk([](ILoginModel&, AuthActionsChain&) {});
    ADD_FAILURE() << "second callback taken";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Callback already set");
  }
  // No actions: the chain saves at once and ends.
  chain->Next(Model());
  EXPECT_EQ(processor->log, (std::vector<std::string>{"save", "ok"}));
}

// The final save is posted to the main thread from a pool thread and finds no guard there: a
// later main-thread step rolls the chain back and ends it broken; when that one finds no guard
// either, the chain ends through the abort callback without touching the model.
TEST_F(AuthActionsChainTest, AMainThreadStepWithoutTheGuardRollsBackOrAborts) {
  struct Case {
    int timeouts;
    std::vector<std::string> log;
    int aborts;
  };
  // With one timeout the save gets no guard but the restore does, so the chain ends with "break".
  // With two the restore fails as well, and only the abort callback is called.
  const Case cases[] = {
      {1, {"1", "restore", "break"}, 0},
      {2, {"1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeouts);
    processor->log.clear();
    auto chain = Chain({1});
    int aborts = 0;
    chain->SetOnAbort([&aborts](AuthActionsChain&) { ++aborts; });
    // Step "1" does not need the main thread and runs on this one; the save does and is posted.
    // Joining first makes sure the post is in the queue before the tags are read.
    std::thread([&] { chain->Next(Model()); }).join();
    ASSERT_EQ(events->PendingTags(), (std::vector<std::string>{"AuthActionsChain.ApplyAsync"}));
    const int timedOutBefore = guards->TimedOut();
    // Armed after the thread has ended, so the timeouts fall on the edits requested while
    // draining.
    guards->TimeOut(Guards::Call::Edit, 0, c.timeouts);
    // A drained event may post another, as the failed save does for the restore, so draining
    // repeats until nothing ran.
    while (events->Drain() > 0) {
    }
    EXPECT_TRUE(events->Failures().empty());
    // The guard service is shared by both cases and its count keeps growing: 1 after the first, 3
    // after the second, hence the difference.
    EXPECT_EQ(guards->TimedOut() - timedOutBefore, c.timeouts);
    EXPECT_EQ(processor->log, c.log);
    EXPECT_EQ(aborts, c.aborts);
    EXPECT_TRUE(chain->IsBreak());
    EXPECT_THROW(chain->Next(Model()), base::InvalidOperationException);
  }
}

}  // namespace
}  // namespace game
