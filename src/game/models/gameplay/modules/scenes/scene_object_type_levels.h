#pragma once

// A walk along a level chain of scene object types, from a row up by NextTypeId or down by
// PreviousTypeId, nearest level first. The walk is lazy: each step looks its row up anew in the
// scene section; every begin() starts a walker of its own, so walks never disturb one another.
// A walk ends at a link that is not set, after the section's warning at a link to a missing row,
// and where the chain comes back to its start or to a row it has yielded (an error is logged
// once per type id), so it never yields more rows than the table holds.

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {

struct SceneObjectType;
struct StaticUserSceneData;

class SceneObjectTypeLevels {
 public:
  enum class Direction { Next, Previous };

  class Iterator {
   public:
    using value_type = std::shared_ptr<const SceneObjectType>;
    using difference_type = std::ptrdiff_t;
    using reference = const value_type&;
    using iterator_concept = std::input_iterator_tag;

    Iterator() = default;

    reference operator*() const noexcept { return _row; }
    const SceneObjectType* operator->() const noexcept { return _row.get(); }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept {
      return it._row == nullptr;
    }

   private:
    friend class SceneObjectTypeLevels;
    Iterator(const SceneObjectTypeLevels* walk) : _walk(walk) {}
    void Step(std::optional<SceneObjectTypeId> link);

    const SceneObjectTypeLevels* _walk = nullptr;
    std::shared_ptr<const SceneObjectType> _row;
    std::vector<SceneObjectTypeId> _passed;  // the start and every row yielded
  };

  // No walk at all: yields nothing.
  SceneObjectTypeLevels() = default;
  // The walk from the row `startId` whose link in the direction is `firstLink`, over the
  // section; `keep` keeps the section alive while the walk is held.
  SceneObjectTypeLevels(std::shared_ptr<const void> keep, const StaticUserSceneData* section,
                        SceneObjectTypeId startId, std::optional<SceneObjectTypeId> firstLink,
                        Direction direction)
      : _keep(std::move(keep)),
        _section(section),
        _startId(startId),
        _firstLink(firstLink),
        _direction(direction) {}

  Iterator begin() const;
  std::default_sentinel_t end() const noexcept { return {}; }

  // Whether a row with the id is on the walk; stops at the first.
  bool Contains(SceneObjectTypeId typeId) const;

 private:
  std::shared_ptr<const void> _keep;
  const StaticUserSceneData* _section = nullptr;
  SceneObjectTypeId _startId{};
  std::optional<SceneObjectTypeId> _firstLink;
  Direction _direction = Direction::Next;
};

}  // namespace game
