#pragma once

// A cache of public records (notes) of other players, alliances or locations, by id. The records
// are shared with readers and never changed in place: an update stores a new record under its id.
// Edited under the gameplay model's edit guard through INoteWrapper, read under its read guard
// through INoteWrapperReadonly.

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "json/json_main.h"

namespace game {

template <class TKey, class TNote>
class INoteWrapperReadonly {
 public:
  using Predicate = std::function<bool(const TNote&)>;

  virtual ~INoteWrapperReadonly() = default;

  // Queued once per list update. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> NotesChanged{"Notes.NotesChanged"};
  // Queued with the id when an update replaces a held note.
  mutable core::Event<IGameplayModelReadonly, TKey> NoteChanged{"Notes.NoteChanged"};

  virtual int32_t Count() const = 0;
  virtual bool Contains(const TKey& id) const = 0;
  // The held note, or none.
  virtual std::shared_ptr<const TNote> Get(const TKey& id) const = 0;
  // Every held note, in the cache's order.
  virtual std::vector<std::shared_ptr<const TNote>> Get() const = 0;
  // The held notes the predicate holds for, in the cache's order; none for an empty predicate.
  virtual std::vector<std::shared_ptr<const TNote>> Get(const Predicate& where) const = 0;
  // The first held note the predicate holds for, or none.
  virtual std::shared_ptr<const TNote> Find(const Predicate& predicate) const = 0;

  // Adds the ids that are not held to `result`, made on the first one; `result` stays none when
  // every id is held. Several calls may collect into one set.
  template <std::ranges::input_range Ids>
  void GetUnknown(std::optional<std::set<TKey>>& result, const Ids& ids) const {
    for (const auto& id : ids) {
      if (Contains(id)) continue;
      if (!result) result.emplace();
      result->insert(id);
    }
  }
  // An absent sequence leaves `result` as it was.
  template <std::ranges::input_range Ids>
  void GetUnknown(std::optional<std::set<TKey>>& result, const std::optional<Ids>& ids) const {
    if (ids) GetUnknown(result, *ids);
  }
};

template <class TKey, class TNote>
class INoteWrapper : public virtual INoteWrapperReadonly<TKey, TNote> {
 public:
  using Edit = std::function<void(TNote&)>;

  // Stores the note under its id, replacing a held one (queueing NoteChanged for it first), then
  // queues NotesChanged. A null note changes nothing.
  virtual void Update(const std::shared_ptr<TNote>& note) = 0;
  // Stores each note under its id, replacing a held one (and queueing NoteChanged once per
  // replaced id), then queues NotesChanged once. A later note of an id wins over an earlier one of
  // the list. An absent or empty list changes nothing and queues nothing; null entries are
  // skipped.
  virtual void Update(const std::optional<std::vector<std::shared_ptr<TNote>>>& notes) = 0;
  // Replaces the held note of the id with an edited deep copy, so a reader's object keeps its
  // values, and queues NoteChanged and NotesChanged. Nothing happens for an id not held or an
  // empty edit. Not undone with a rejected command.
  virtual void Update(const TKey& id, const Edit& edit) = 0;
  // Removes the note of the id and queues NotesChanged; false, queueing nothing, when none is
  // held.
  virtual bool Remove(const TKey& id) = 0;
  // Forgets every note; queues nothing.
  virtual void Clear() = 0;
};

// `TNote` has an `Id` of type `TKey` (a field or an accessor), the key of the cache.
template <class TKey, class TNote>
class NoteWrapper : public GameplayWrapper<IGameplayModel>,
                    public virtual INoteWrapper<TKey, TNote> {
 public:
  using typename INoteWrapperReadonly<TKey, TNote>::Predicate;
  using typename INoteWrapper<TKey, TNote>::Edit;

  int32_t Count() const override { return _notes.Count(); }

  bool Contains(const TKey& id) const override { return _notes.ContainsKey(id); }

  std::shared_ptr<const TNote> Get(const TKey& id) const override {
    std::shared_ptr<const TNote> note;
    _notes.TryGetValue(id, note);
    return note;
  }

  std::vector<std::shared_ptr<const TNote>> Get() const override {
    std::vector<std::shared_ptr<const TNote>> all;
    all.reserve(static_cast<size_t>(_notes.Count()));
    for (const auto& [id, note] : _notes) all.push_back(note);
    return all;
  }

  std::vector<std::shared_ptr<const TNote>> Get(const Predicate& where) const override {
    std::vector<std::shared_ptr<const TNote>> found;
    if (!where) return found;
    for (const auto& [id, note] : _notes) {
      if (where(*note)) found.push_back(note);
    }
    return found;
  }

  std::shared_ptr<const TNote> Find(const Predicate& predicate) const override {
    if (!predicate) return nullptr;
    for (const auto& [id, note] : _notes) {
      if (predicate(*note)) return note;
    }
    return nullptr;
  }

  void Update(const std::shared_ptr<TNote>& note) override {
    if (!note) return;
    const TKey id = std::invoke(&TNote::Id, *note);
    if (_notes.ContainsKey(id)) this->NoteChanged.Enqueue(id);
    _notes.Set(id, note);
    this->NotesChanged.Enqueue();
    PostUpdate(id);
  }

  void Update(const std::optional<std::vector<std::shared_ptr<TNote>>>& notes) override {
    if (!notes || notes->empty()) return;
    std::set<TKey> changed;
    for (const auto& note : *notes) {
      if (!note) continue;
      const TKey id = std::invoke(&TNote::Id, *note);
      if (_notes.ContainsKey(id) && changed.insert(id).second) this->NoteChanged.Enqueue(id);
      _notes.Set(id, note);
    }
    this->NotesChanged.Enqueue();
    PostUpdate(*notes);
  }

  void Update(const TKey& id, const Edit& edit) override {
    if (!edit) return;
    const std::shared_ptr<const TNote> held = Get(id);
    if (!held) return;
    std::shared_ptr<TNote> copy = json::FromJsonStr<std::shared_ptr<TNote>>(json::ToJsonStr(*held));
    if (!copy) return;
    edit(*copy);
    _notes.Set(id, std::move(copy));
    this->NoteChanged.Enqueue(id);
    this->NotesChanged.Enqueue();
    PostUpdate(id);
  }

  bool Remove(const TKey& id) override {
    if (!_notes.Remove(id)) return false;
    PostRemove(id);
    this->NotesChanged.Enqueue();
    return true;
  }

  void Clear() override {
    _notes.Clear();
    PostClear();
  }

 protected:
  explicit NoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}

  // The held notes in the order they were first stored (a removed one's slot is reused first).
  const base::Dictionary<TKey, std::shared_ptr<const TNote>>& Notes() const noexcept {
    return _notes;
  }

  // Run after a one-note update, after a list update, after a removal and after Clear; they do
  // nothing here.
  virtual void PostUpdate(const TKey& /*id*/) {}
  virtual void PostUpdate(const std::vector<std::shared_ptr<TNote>>& /*notes*/) {}
  virtual void PostRemove(const TKey& /*id*/) {}
  virtual void PostClear() {}

 private:
  base::Dictionary<TKey, std::shared_ptr<const TNote>> _notes;
};

}  // namespace game
