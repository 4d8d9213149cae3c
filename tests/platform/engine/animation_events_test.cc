/*
 * Fires animation events by method name and checks which components answer. Fire calls the method
 * on the components of one object that list it with EM, base class lists included, and returns how
 * many it called. The test components write to a shared journal, which the fixture clears, and
 * failures are read from the console.
 */
#include "platform/engine/animation_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

// The journal is built on first use and lives as long as the process, so what one test writes is
// still there when the next one starts.
std::vector<std::string>& AnimationEventJournal() {
  static std::vector<std::string> journal;
  return journal;
}

class FootstepSounds : public Component {
 public:
  int Volume = 1;
  void Step() { AnimationEventJournal().push_back(Name() + " step"); }
  void Fail() { throw std::runtime_error("no sound bank"); }
  // Public but not named in an EM entry, so firing it by name finds nothing.
  void Unlisted() { AnimationEventJournal().push_back("unlisted"); }

  ENGINE_COMPONENT(FootstepSounds, Component, EF(Volume), EM(Step), EM(Fail));
};

class LoudFootstepSounds final : public FootstepSounds {
 public:
  void Land() { AnimationEventJournal().push_back(Name() + " land"); }

  ENGINE_COMPONENT(LoudFootstepSounds, FootstepSounds, EM(Land));
};

class AnimationEventsTest : public test::EngineFixture {
 protected:
  AnimationEventsTest() {
    AnimationEventJournal().clear();
    ComponentRegistry::Shared().Register<FootstepSounds>();
    ComponentRegistry::Shared().Register<LoudFootstepSounds>();
  }
};

TEST_F(AnimationEventsTest, TheListedMethodRunsOnEveryComponentOfTheObjectThatListsIt) {
  auto hero = host->CreateObject("Hero");
  hero->AddComponent<FootstepSounds>();
  hero->AddComponent<LoudFootstepSounds>()->SetEnabled(false);  // disabled ones hear it too
  auto child = GameObject::Create("Boots", *hero);
  child->AddComponent<FootstepSounds>();

  // Both components of Hero answer; the one on the child object does not, or the count would be 3.
  EXPECT_EQ(AnimationEvents::Fire(*hero, "Step"), 2);  // the base's method on the derived type
  EXPECT_EQ(AnimationEvents::Fire(*hero, "Land"), 1);
  EXPECT_EQ(AnimationEventJournal(),
            (std::vector<std::string>{"Hero step", "Hero step", "Hero land"}));
  // The fields stay fields: a method list does not show among them.
  const auto type = ComponentRegistry::Shared().Find("LoudFootstepSounds");
  ASSERT_TRUE(type);
  ASSERT_EQ(type->fields.size(), 1u);
  EXPECT_EQ(type->fields[0].name, "Volume");
  EXPECT_TRUE(type->FindMethod("Step"));
}

TEST_F(AnimationEventsTest, AFailingOrUnlistedMethodIsWrittenToTheConsole) {
  auto hero = host->CreateObject("Hero");
  hero->AddComponent<FootstepSounds>();
  hero->AddComponent<LoudFootstepSounds>();

  // A call that throws still counts, and the first failure does not keep the second component from
  // being called.
  EXPECT_EQ(AnimationEvents::Fire(*hero, "Fail"), 2);
  EXPECT_EQ(ConsoleWith("no sound bank").size(), 2u);
  EXPECT_NE(ConsoleWith("no sound bank")[0].find("(Hero)"), std::string::npos);

  EXPECT_EQ(AnimationEvents::Fire(*hero, "Unlisted"), 0);
  EXPECT_TRUE(AnimationEventJournal().empty());
  // One message for the whole event, not one for each of the two components.
  EXPECT_EQ(ConsoleWith("AnimationEvent 'Unlisted'").size(), 1u);
}

}  // namespace
}  // namespace platform::engine
