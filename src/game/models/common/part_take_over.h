#pragma once

// A held part's slot taking the incoming part of a merge (updatable.h), keeping the held part's
// memory where no one could tell. Replacing the pointer frees the held record and keeps the
// incoming one: after a merge of a large state the held records lie between the holes of the
// incoming copy's freed ones, and the next read allocates into that broken heap. Where no other
// owner holds either part, the held record takes the incoming value in place instead and the
// incoming record is freed, so that the incoming copy is freed whole and the held records stay
// where they are.

#include <memory>
#include <utility>

namespace game {
namespace UpdatableExtensions {

// Both parts are present and each is the only reference to its record.
template <class T>
bool IsOwnedAlone(const std::shared_ptr<T>& held, const std::shared_ptr<T>& incoming) noexcept {
  return held && incoming && held.use_count() == 1 && incoming.use_count() == 1;
}

// The slot takes the incoming part, as `held = std::move(incoming)` does. When both are present
// and each is the only reference to its record, the held record keeps its place and takes the
// incoming value through `adopt(heldValue, incomingValue)`, and the incoming record is freed; no
// owner can see the difference. `incoming` ends empty either way.
template <class T, class TAdopt>
void TakeOverPart(std::shared_ptr<T>& held, std::shared_ptr<T>&& incoming, TAdopt&& adopt) {
  if (IsOwnedAlone(held, incoming)) {
    adopt(*held, *incoming);
    incoming.reset();
  } else {
    held = std::move(incoming);
  }
}

// The held value takes the incoming one by its move assignment.
template <class T>
void TakeOverPart(std::shared_ptr<T>& held, std::shared_ptr<T>&& incoming) {
  TakeOverPart(held, std::move(incoming), [](T& to, T& from) { to = std::move(from); });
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
  return Child(member, [](TChild& to, TChild& from) { to = std::move(from); });
}

// `held = std::move(incoming)`, with the child parts named taken over as TakeOverPart takes them:
// each such child keeps the held record's memory where no one else holds either side. Every other
// member moves as the record's assignment moves it, so a member not named is replaced, never lost.
template <class TRecord, class... TChildren>
void AdoptRecord(TRecord& held, TRecord& incoming, const TChildren&... children) {
  // A child taken over in place is parked in `incoming`, for the assignment to bring it back.
  const auto park = [&held, &incoming](const auto& child) {
    auto& heldChild = held.*child.Member;
    auto& incomingChild = incoming.*child.Member;
    if (IsOwnedAlone(heldChild, incomingChild)) {
      child.Adopt(*heldChild, *incomingChild);
      heldChild.swap(incomingChild);
    }
  };
  (park(children), ...);
  held = std::move(incoming);
}

}  // namespace UpdatableExtensions
}  // namespace game
