/*
 * Keeps one note per thread of which scene object's timed parts the last reporting event writes.
 * The note is stamped with the pass and event numbers, so a reader asking about a different pair
 * gets null instead of a stale object.
 */
#include "game/models/gameplay/modules/scenes/scene_timed_edits.h"

#include "game/models/gameplay/normalization/normalization_pass.h"

namespace game {
namespace {

// The last event that said something, on this thread.
struct TimedEditsNote {
  uint64_t Pass = 0;
  uint64_t Event = 0;
  const SceneObject* Only = nullptr;  // null: any object
};

thread_local TimedEditsNote tNote;

}  // namespace

void NoteTimedEditsOnlyOf(const SceneObject& object) noexcept {
  const uint64_t pass = CurrentNormalizationPass();
  if (pass == 0) return;
  const uint64_t event = CurrentNormalizationEvent();
  if (tNote.Pass == pass && tNote.Event == event) {
    // Null is sticky within an event: naming A, then B, then A again still leaves null.
    if (tNote.Only != &object) tNote.Only = nullptr;
    return;
  }
  tNote = TimedEditsNote{pass, event, &object};
}

void NoteTimedEditsOfAnyObject() noexcept {
  const uint64_t pass = CurrentNormalizationPass();
  if (pass == 0) return;
  tNote = TimedEditsNote{pass, CurrentNormalizationEvent(), nullptr};
}

const SceneObject* TimedEditsOnlyOf(uint64_t pass, uint64_t event) noexcept {
  return pass != 0 && tNote.Pass == pass && tNote.Event == event ? tNote.Only : nullptr;
}

}  // namespace game
