/*
 * Clicks on objects in a small parent chain and checks which handlers were called, in which order,
 * and what a failing handler leaves in the console. The handlers on the different objects write to
 * one journal owned by the fixture, so a single comparison shows both the order and any missing
 * call.
 */
#include "platform/engine/pointer_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Notes "<label>@<time>" in a shared journal per click; throws when told.
class JournalClickHandler final : public Component, public IPointerClickHandler {
 public:
  JournalClickHandler(std::string label, std::vector<std::string>& journal, bool fails = false)
      : _label(std::move(label)), _journal(journal), _fails(fails) {}
  void OnPointerClick(const PointerEventData& eventData) override {
    // The entry is written before the throw, so a failing handler still shows that it was reached.
    // The time is cut to an integer: 7.0f is noted as @7.
    _journal.push_back(_label + "@" + std::to_string(static_cast<int>(eventData.clickTime)));
    if (_fails) throw std::runtime_error("click refused");
  }

 private:
  std::string _label;
  std::vector<std::string>& _journal;
  bool _fails;
};

class PointerEventsTest : public test::EngineFixture {
 protected:
  std::vector<std::string> journal;
};

TEST_F(PointerEventsTest, AClickGoesToEveryLiveHandlerOfTheNearestObjectUpTheParents) {
  auto panel = host->CreateObject("Panel");
  panel->AddComponent<JournalClickHandler>("panel", journal);
  auto button = GameObject::Create("Button", *panel);
  button->AddComponent<JournalClickHandler>("first", journal, true);
  auto off = button->AddComponent<JournalClickHandler>("off", journal);
  off->SetEnabled(false);
  button->AddComponent<JournalClickHandler>("last", journal);
  // The icon has no handler of its own, so the click has to climb to the button. It stops there
  // and never reaches the panel.
  auto icon = GameObject::Create("Icon", *button);

  EXPECT_TRUE(PointerEvents::Click(*icon, PointerEventData{7.0f}));
  // The throwing handler is written to the console; the next still runs; the parent gets nothing.
  EXPECT_THAT(journal, ElementsAre("first@7", "last@7"));
  EXPECT_THAT(ConsoleWith("click refused"), SizeIs(1));
  // The console line gives the object's path from its root, which tells equally named buttons
  // apart.
  EXPECT_NE(ConsoleWith("click refused")[0].find("(Panel/Button)"), std::string::npos);

  journal.clear();
  button->SetActive(false);
  auto loose = host->CreateObject("Loose");
  EXPECT_TRUE(PointerEvents::Click(*panel, PointerEventData{8.0f}));
  // Loose has neither a handler nor a parent to climb to, so the click reports false and the
  // journal holds only the panel's entry.
  EXPECT_FALSE(PointerEvents::Click(*loose));
  EXPECT_THAT(journal, ElementsAre("panel@8"));
}

}  // namespace
}  // namespace platform::engine
