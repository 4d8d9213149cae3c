#pragma once

// What the normalization event being processed wrote of the scene objects' timed parts: an
// object's state part, its current and next state (and the next state's time), its saleable
// part's upgrade and its recycler's run. An event that writes those of one object only says so
// before it writes; a step that may write those of any object says that. Whatever says nothing
// may have written any object's timed parts, so the scene event search trusts what it kept of
// the objects across one event only when that event named its one object.

#include <cstdint>

namespace game {

struct SceneObject;

// The current event writes the timed parts of `object` and of no other object. Naming a second
// object in the same event counts as naming any. Nothing outside a normalization pass.
void NoteTimedEditsOnlyOf(const SceneObject& object) noexcept;
// The current event may write the timed parts of any object.
void NoteTimedEditsOfAnyObject() noexcept;
// The one object whose timed parts event `event` of pass `pass` said it alone writes; null when
// that event said nothing, said any, or is not the last one that said something.
const SceneObject* TimedEditsOnlyOf(uint64_t pass, uint64_t event) noexcept;

// Whether each scene event search that takes the candidates it kept of the objects also walks
// the objects and throws base::InvalidOperationException unless both find the same event: a
// check for tests, off unless set.
void SetKeptSceneEventSearchChecked(bool checked) noexcept;

}  // namespace game
