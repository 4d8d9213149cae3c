#pragma once

// The typed id by which model code names a user, a location or an alliance. A value: an absent
// id is std::optional<EntityId>.

#include <cstdint>
#include <string>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

enum class EntityType : int32_t {
  User = 0,
  Location = 1,
  Alliance = 2,
};

// The member name, or the number for a value without one.
std::string ToString(EntityType type);

struct EntityId {
  int64_t Id = 0;
  EntityType Type = EntityType::User;

  constexpr EntityId() noexcept = default;
  constexpr EntityId(int64_t id, EntityType type) noexcept : Id(id), Type(type) {}

  static constexpr EntityId User(int64_t id) noexcept { return {id, EntityType::User}; }
  static constexpr EntityId Location(int64_t id) noexcept { return {id, EntityType::Location}; }
  static constexpr EntityId Alliance(int64_t id) noexcept { return {id, EntityType::Alliance}; }

  // A user id of this user.
  constexpr bool Is(int64_t userId) const noexcept {
    return Type == EntityType::User && Id == userId;
  }
  // "{0}:{1}": the id and the type's member name ("15:User").
  std::string ToString() const;
  int32_t CalcHash() const { return core::Hash::Of(Id).With(Type); }

  friend constexpr bool operator==(const EntityId&, const EntityId&) noexcept = default;

  JSON_RECORD(EntityId, JF(Id, "i"), JF(Type, "t"));
};

}  // namespace game
