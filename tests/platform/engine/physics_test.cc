/*
 * Sends trigger enter and exit calls straight to Physics with a volume object and a collider, and
 * compares what the handlers on that volume recorded. No movement or overlap is simulated, so the
 * result depends only on the volume's state and its components.
 */
#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

class TriggerRecorder final : public Component, public ITriggerHandler {
 public:
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.Name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Name()); }
  std::vector<std::string> events;
  ENGINE_COMPONENT(TriggerRecorder, Component);
};

class PhysicsTest : public test::EngineFixture {};

TEST_F(PhysicsTest, TriggersReachEveryHandlerOfAnActiveVolumeDisabledOnesIncluded) {
  auto volume = host->CreateObject("Gate");
  auto first = volume->AddComponent<TriggerRecorder>();
  auto second = volume->AddComponent<TriggerRecorder>();
  // Disabling the second recorder must not cut it off: its events are later compared with those of
  // the enabled one.
  second->SetEnabled(false);
  auto hero = host->CreateObject("Hero")->AddComponent<Collider>();
  EXPECT_TRUE(Physics::TriggerEnter(*volume, *hero));
  EXPECT_TRUE(Physics::TriggerExit(*volume, *hero));
  EXPECT_EQ(first->events, (std::vector<std::string>{"enter Hero", "exit Hero"}));
  EXPECT_EQ(second->events, first->events);

  // Unlike a disabled component, an inactive object blocks delivery: the call returns false and
  // the count stays at the two earlier events.
  volume->SetActive(false);
  EXPECT_FALSE(Physics::TriggerEnter(*volume, *hero));
  EXPECT_EQ(first->events.size(), 2u);
}

}  // namespace
}  // namespace platform::engine
