/*
 * Checks how drag movements add up to a swipe. The movements of one drag are summed, and the
 * direction is reported at the end of the drag only when the distance along the measured axis
 * exceeds the threshold. The fixture collects the reported directions, while the tests send single
 * drag events or a scripted path from one point to another.
 */
#include "game/views/common/tweens/swipe_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/vector.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using Directions = SwipeController::Directions;
using platform::engine::PointerEventData;
using platform::engine::PointerEvents;
using platform::engine::Vector2;

class SwipeControllerTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    pager = host->CreateObject("Pager");
    controller = pager->AddComponent<SwipeController>();
    controller->Swiped.Subscribe([this](Directions direction) { swipes.push_back(direction); });
  }

  // One drag made of the given movements.
  void DragBy(const std::vector<Vector2>& moves) {
    PointerEvents::BeginDrag(*pager, PointerEventData{});
    // The events carry only their movement and no position, so the distance has to come from the
    // sum of the movements.
    for (const auto& move : moves) PointerEvents::Drag(*pager, PointerEventData{0.0f, {}, move});
    PointerEvents::EndDrag(*pager, PointerEventData{});
  }

  std::shared_ptr<platform::engine::GameObject> pager;
  std::shared_ptr<SwipeController> controller;
  std::vector<Directions> swipes;
};

// An empty `swiped` means that the drag must report nothing.
struct SwipeCase {
  std::string name;
  Movements movement;
  std::vector<Vector2> moves;
  std::optional<Directions> swiped;
};

TEST_F(SwipeControllerTest, TheDistanceAlongTheAxisMustExceedTheThreshold) {
  // The threshold is 100 and strict: -100 reports nothing, while -60 and -41 make -101 and report
  // Left. Going out 120 and back 100 leaves 20, so the peak does not count. Positive y is up, and
  // movement across the measured axis is ignored.
  const std::vector<SwipeCase> cases = {
      {"right 150", Movements::Horizontal, {{100, 5}, {50, -5}}, Directions::Right},
      {"left 100 is not past the threshold", Movements::Horizontal, {{-100, 0}}, std::nullopt},
      {"left 101", Movements::Horizontal, {{-60, 0}, {-41, 0}}, Directions::Left},
      {"out 120 and back to 20", Movements::Horizontal, {{120, 0}, {-100, 0}}, std::nullopt},
      {"vertical up", Movements::Vertical, {{0, 101}}, Directions::Up},
      {"vertical down", Movements::Vertical, {{300, -150}}, Directions::Down},
      {"any measures y only", Movements::Any, {{400, 20}}, std::nullopt},
      {"any down", Movements::Any, {{400, -120}}, Directions::Down},
  };
  for (const auto& swipe : cases) {
    SCOPED_TRACE(swipe.name);
    // The cases share one controller and one list, so the swipes of the previous case have to go
    // first.
    swipes.clear();
    controller->Movement = swipe.movement;
    DragBy(swipe.moves);
    if (swipe.swiped) {
      EXPECT_EQ(swipes, std::vector<Directions>{*swipe.swiped});
    } else {
      EXPECT_TRUE(swipes.empty());
    }
  }
}

TEST_F(SwipeControllerTest, EachDragStartsFromZeroAndTheScriptedDragReachesTheHandlers) {
  DragBy({{-60, 0}});
  // If the sum carried over, the two drags would make -120 and report a swipe.
  DragBy({{-60, 0}});
  EXPECT_TRUE(swipes.empty());
  // The direction is updated even by a drag too short to be reported.
  EXPECT_EQ(controller->Direction, Directions::Left);

  // The path covers 150 units along x, enough for a swipe to the right.
  EXPECT_TRUE(PointerEvents::DragAlong(*pager, Vector2{10, 10}, Vector2{160, 10}, 5));
  EXPECT_EQ(swipes, std::vector<Directions>{Directions::Right});

  // Raising the event directly needs no drag and no distance.
  controller->RaiseSwiped(Directions::Down);
  EXPECT_EQ(swipes.back(), Directions::Down);
}

TEST_F(SwipeControllerTest, ADisabledControllerTakesNoDrag) {
  controller->SetEnabled(false);
  // 300 units would be a swipe on an enabled controller, so the length is not what prevents it.
  EXPECT_FALSE(PointerEvents::DragAlong(*pager, Vector2{0, 0}, Vector2{300, 0}));
  EXPECT_TRUE(swipes.empty());
}

}  // namespace
}  // namespace game
