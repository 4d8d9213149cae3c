#pragma once

// A member of a view model found by its path, as a person reading the screen names it: names
// joined by dots, each a member (which ends the walk, as in the views' path walk: what follows is
// not read) or an inner view model to go on in, and a collection's row by its index in brackets
// (a map's entry by its integer key), read through the collection's or map's view side:
//
//   Inventory.PocketItems[3].Count     the count of the fourth pocket cell
//   Inventory.PocketItems[3]           the cell's own view model
//   Chests[1042].SceneObject           the snapshot of the map's entry under key 1042
//
// The one walk of the tests' binder and the scripted player. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "core/view_models/view_model.h"

namespace core {

// Where a path leads: a member, or a view model (an inner one or a collection's row).
struct MemberPathTarget {
  IViewModelMember* member = nullptr;
  IViewModel* viewModel = nullptr;
};

// An empty name, or a name that is neither a member nor an inner view model, is
// KeyNotFoundException naming that name; an index on what is no collection, or a
// malformed one, is ArgumentException naming the name; a row outside the collection's count, or
// a key the map does not hold, is ArgumentOutOfRangeException naming the name with its index.
//
// `onRow`, when given, sees each row before the walk reads it: the caller that stands for the
// list's item views enables it there, as they enable the rows they show.
using MemberPathRowVisit = std::function<void(const std::shared_ptr<IRootViewModel>& row)>;
MemberPathTarget ResolveMemberPath(IViewModel& viewModel, std::string_view path,
                                   const MemberPathRowVisit& onRow = nullptr);

// The member at `path`; a path that ends at a view model is KeyNotFoundException naming its last
// name.
IViewModelMember* ResolveMember(IViewModel& viewModel, std::string_view path);

}  // namespace core
