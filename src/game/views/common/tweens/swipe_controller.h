#pragma once

// SwipeController turns a drag on its object into a swipe in one of four directions: the drag's
// signed distance along the measured axis must exceed the threshold, and its sign gives the
// direction. Main thread only.

#include <cstdint>
#include <functional>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/pointer_events.h"

namespace game {

enum class Movements : int32_t { Horizontal = 0, Vertical = 1, Any = 2 };

class SwipeController : public platform::engine::Component,
                        public platform::engine::IBeginDragHandler,
                        public platform::engine::IDragHandler,
                        public platform::engine::IEndDragHandler {
 public:
  enum class Directions : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
  using SwipeDelegate = std::function<void(Directions)>;

  base::MulticastEvent<Directions> Swiped;
  Movements Movement = Movements::Horizontal;
  // Kept as settings; the swipe decision is the distance test alone.
  float MinTimeResponseValue = 0.3f;
  float MinDistanceForSwipe = 100.0f;
  float SwipeDistanceCoefficient = 0.25f;
  Directions Direction = Directions::Up;

  // Raises Swiped with `direction`, with no test.
  void RaiseSwiped(Directions direction);
  bool CanSwipe() const;

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnEndDrag(const platform::engine::PointerEventData& eventData) override;
  void OnDrag(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(SwipeController, Component, EF(Movement), EF(MinTimeResponseValue),
                   EF(MinDistanceForSwipe), EF(SwipeDistanceCoefficient));

 protected:
  virtual void EnableImpl() {}
  virtual void StartImpl() {}
  virtual void DisableImpl() {}
  // Resets the distance and raises Swiped with the current Direction.
  virtual void OnSwiped(Directions direction);
  virtual float GetMinDistanceForSwipe() const { return MinDistanceForSwipe; }

  void OnEnable() override { EnableImpl(); }
  void OnStart() override { StartImpl(); }
  void OnDisable() override { DisableImpl(); }

 private:
  // Scaled game time at the last drag begin.
  float _swipeTime = 0.0f;
  float _distance = 0.0f;
};

}  // namespace game
