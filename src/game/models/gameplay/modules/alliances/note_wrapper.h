#pragma once

// A cache of public records (notes) of other players, alliances or locations, by id. The records
// are shared with readers and never changed in place: an update stores a new record under its id.
// Edited under the gameplay model's edit guard through INoteWrapper, read under its read guard
// through INoteWrapperReadonly.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

template <class TKey, class TNote>
class INoteWrapperReadonly {
 public:
  virtual ~INoteWrapperReadonly() = default;

  // Queued once per list update. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> NotesChanged{"Notes.NotesChanged"};
  // Queued with the id when an update replaces a held note.
  mutable core::Event<IGameplayModelReadonly, TKey> NoteChanged{"Notes.NoteChanged"};

  // The held note, or none.
  virtual std::shared_ptr<const TNote> Get(const TKey& id) const = 0;

  // Adds the ids that are not held to `result`, made on the first one; `result` stays none when
  // every id is held. Several calls may collect into one set.
  void GetUnknown(std::optional<std::set<TKey>>& result, const std::vector<TKey>& ids) const {
    for (const TKey& id : ids) {
      if (Get(id)) continue;
      if (!result) result.emplace();
      result->insert(id);
    }
  }
};

template <class TKey, class TNote>
class INoteWrapper : public virtual INoteWrapperReadonly<TKey, TNote> {
 public:
  // Stores each note under its id, replacing a held one (and queueing NoteChanged for it), then
  // queues NotesChanged once. An absent or empty list changes nothing and queues nothing; null
  // entries are skipped.
  virtual void Update(const std::optional<std::vector<std::shared_ptr<TNote>>>& notes) = 0;
  // Removes the note of the id and queues NotesChanged; false, queueing nothing, when none is
  // held.
  virtual bool Remove(const TKey& id) = 0;
};

// `TNote` has an `Id` of type `TKey` (a field or an accessor), the key of the cache.
template <class TKey, class TNote>
class NoteWrapper : public GameplayWrapper<IGameplayModel>,
                    public virtual INoteWrapper<TKey, TNote> {
 public:
  std::shared_ptr<const TNote> Get(const TKey& id) const override {
    std::shared_ptr<const TNote> note;
    _notes.TryGetValue(id, note);
    return note;
  }

  void Update(const std::optional<std::vector<std::shared_ptr<TNote>>>& notes) override {
    if (!notes || notes->empty()) return;
    for (const auto& note : *notes) {
      if (!note) continue;
      const TKey id = std::invoke(&TNote::Id, *note);
      const bool held = _notes.ContainsKey(id);
      _notes.Set(id, note);
      if (held) this->NoteChanged.Enqueue(id);
    }
    this->NotesChanged.Enqueue();
  }

  bool Remove(const TKey& id) override {
    if (!_notes.Remove(id)) return false;
    this->NotesChanged.Enqueue();
    return true;
  }

 protected:
  explicit NoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}

  // The held notes in the order they were first stored (a removed one's slot is reused first).
  const base::Dictionary<TKey, std::shared_ptr<const TNote>>& Notes() const noexcept {
    return _notes;
  }

 private:
  base::Dictionary<TKey, std::shared_ptr<const TNote>> _notes;
};

}  // namespace game
