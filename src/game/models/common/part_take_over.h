#pragma once

// A held part's slot taking the incoming part of a merge (updatable.h), keeping the held part's
// memory where no one could tell. Replacing the pointer frees the held record and keeps the
// incoming one: after a merge of a large state the held records lie between the holes of the
// incoming copy's freed ones, and the next read allocates into that broken heap. Where no other
// owner holds either part, the held record takes the incoming value in place instead, so that the
// held records stay where they are and the incoming copy's records are freed with it.
//
// The two sides are exchanged, never overwritten: afterwards the incoming side holds what the held
// side held, so a merge that has to be taken back merges the incoming copy back in the same way
// (scene_objects_undo.h). Exchanging values and pointers does not throw.

#include <memory>
#include <type_traits>
#include <utility>

namespace game {
namespace UpdatableExtensions {

// Both parts are present and each is the only reference to its record.
template <class T>
bool IsOwnedAlone(const std::shared_ptr<T>& held, const std::shared_ptr<T>& incoming) noexcept {
  return held && incoming && held.use_count() == 1 && incoming.use_count() == 1;
}

// The slot takes the incoming part and the incoming slot the held one, as `held.swap(incoming)`
// does. When both are present and each is the only reference to its record, the held record keeps
// its place and exchanges values with the incoming one through `adopt(heldValue, incomingValue)`;
// no owner can see the difference.
template <class T, class TAdopt>
void TakeOverPart(std::shared_ptr<T>& held, std::shared_ptr<T>& incoming, TAdopt&& adopt) noexcept {
  if (IsOwnedAlone(held, incoming)) {
    adopt(*held, *incoming);
  } else {
    held.swap(incoming);
  }
}

// The two values are exchanged by their moves.
template <class T>
void TakeOverPart(std::shared_ptr<T>& held, std::shared_ptr<T>& incoming) noexcept {
  TakeOverPart(held, incoming, [](T& to, T& from) noexcept { std::swap(to, from); });
}

// One child part of a record for AdoptRecord: the member and how its value is taken over.
template <class TRecord, class TChild, class TAdopt>
struct ChildPart {
  std::shared_ptr<TChild> TRecord::*Member;
  TAdopt Adopt;
};

template <class TRecord, class TChild, class TAdopt>
ChildPart<TRecord, TChild, TAdopt> Child(std::shared_ptr<TChild> TRecord::*member, TAdopt adopt) {
  return {member, std::move(adopt)};
}

template <class TRecord, class TChild>
auto Child(std::shared_ptr<TChild> TRecord::*member) {
  return Child(member, [](TChild& to, TChild& from) noexcept { std::swap(to, from); });
}

// `std::swap(held, incoming)`, with the child parts named taken over as TakeOverPart takes them:
// each such child keeps the held record's memory where no one else holds either side. Every other
// member is exchanged as the record's moves exchange it, so a member not named is never lost.
template <class TRecord, class... TChildren>
void AdoptRecord(TRecord& held, TRecord& incoming, const TChildren&... children) noexcept {
  static_assert(
      std::is_nothrow_move_constructible_v<TRecord> && std::is_nothrow_move_assignable_v<TRecord>,
      "records are exchanged by moves that cannot fail");
  // A child exchanged in place is parked in `incoming`, for the exchange to bring it back.
  const auto park = [&held, &incoming](const auto& child) noexcept {
    auto& heldChild = held.*child.Member;
    auto& incomingChild = incoming.*child.Member;
    if (IsOwnedAlone(heldChild, incomingChild)) {
      child.Adopt(*heldChild, *incomingChild);
      heldChild.swap(incomingChild);
    }
  };
  (park(children), ...);
  std::swap(held, incoming);
}

}  // namespace UpdatableExtensions
}  // namespace game
