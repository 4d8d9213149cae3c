#pragma once

// What one test of an adviser condition looks at besides the model: the trigger under test, and,
// when the adviser checks an object the hero passes by, that object and the hero's place, and the
// pass the test belongs to, when its caller made one (condition_pass.h). A small value passed by
// copy; it borrows them all, which the caller keeps alive for the test.

namespace game {

class ConditionPass;
struct SceneObject;
struct SceneObjectPlace;
struct WizardTrigger;

struct ConditionContext final {
  // No passing-by object and no place: the adviser's regular check.
  static const ConditionContext Empty;

  constexpr ConditionContext() noexcept = default;
  constexpr ConditionContext(const SceneObject* passingBy,
                             const SceneObjectPlace* playerPlace) noexcept
      : PassingBy(passingBy), PlayerPlace(playerPlace) {}

  // A context without a trigger for the object the hero passes by at `playerPlace`.
  static constexpr ConditionContext Nearby(const SceneObject* object,
                                           const SceneObjectPlace* playerPlace) noexcept {
    return ConditionContext(object, playerPlace);
  }

  // A copy with the trigger set.
  constexpr ConditionContext For(const WizardTrigger& trigger) const noexcept {
    ConditionContext copy = *this;
    copy.Trigger = &trigger;
    return copy;
  }
  // A copy whose conditions read what the pass found for them.
  constexpr ConditionContext Within(const ConditionPass& pass) const noexcept {
    ConditionContext copy = *this;
    copy.Pass = &pass;
    return copy;
  }

  const WizardTrigger* Trigger = nullptr;         // set by the condition under test
  const SceneObject* PassingBy = nullptr;         // an object near the hero, or null
  const SceneObjectPlace* PlayerPlace = nullptr;  // the hero's place, or null
  const ConditionPass* Pass = nullptr;            // the pass under way, or null
};

inline const ConditionContext ConditionContext::Empty{};

}  // namespace game
