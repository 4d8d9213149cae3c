/*
 * Resolves a dotted path against a view model by cutting off one step per pass, parsing it into a
 * name and optional index, and looking the name up on the view model reached so far. In
 * "Inventory.PocketItems[3].Count", pass one enters the inner view model, pass two the row at
 * index 3, and pass three returns the member. Rows and map entries are read through the view
 * twins, and each failure is an exception, so a returned target has exactly one pointer set.
 */
#include "core/view_models/member_path.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "base/exceptions.h"
#include "core/view_models/collection.h"
#include "core/view_models/map.h"

namespace core {
namespace {

// One name of a path and the row index that follows it, if any.
struct MemberPathStep {
  // Points into the caller's path text, which must outlive the step.
  std::string_view name;
  std::optional<int32_t> row;
};

MemberPathStep MemberPathStepOf(std::string_view text) {
  const size_t open = text.find('[');
  if (open == std::string_view::npos) {
    if (text.empty()) throw base::KeyNotFoundException(std::string(text));
    return {text, std::nullopt};
  }
  const std::string_view name = text.substr(0, open);
  const std::string_view index = text.substr(open + 1);
  int32_t row = 0;
  const char* begin = index.data();
  const char* end = index.data() + index.size();
  const auto parsed = std::from_chars(begin, end, row);
  // The order matters: for "A[3" parsing stops at the end, so the length test fails before
  // `*parsed.ptr` is read. "A[]", "A[3]x" and an index too large for int32 are refused too, while
  // "A[-1]" passes, since a map may have negative keys.
  if (name.empty() || parsed.ec != std::errc() || parsed.ptr + 1 != end || *parsed.ptr != ']') {
    throw base::ArgumentException("Not a row index: " + std::string(text), std::string(name));
  }
  return {name, row};
}

// A map's entry under the step's key, read through the map's view side; an absent key is
// ArgumentOutOfRangeException (the entry may come with a later change).
template <class TKey>
std::shared_ptr<IRootViewModel> MemberPathEntry(const ViewMap<TKey>& map,
                                                const MemberPathStep& step) {
  const TKey key = *step.row;
  // Looked up first because `Item` would report an absent key as KeyNotFoundException. The visitor
  // can't stop the walk, so `found` has to stay true once set.
  bool found = false;
  map.Enumerate([&](const TKey& entry, const std::shared_ptr<IRootViewModel>&) {
    found = found || entry == key;
  });
  if (!found) {
    throw base::ArgumentOutOfRangeException(
        std::string(step.name) + "[" + std::to_string(key) + "]",
        "The map holds no such key among its " + std::to_string(map.Count()) + " entries.");
  }
  return map.Item(key);
}

}  // namespace

MemberPathTarget ResolveMemberPath(IViewModel& viewModel, std::string_view path,
                                   const MemberPathRowVisit& onRow) {
  IViewModel* current = &viewModel;
  std::shared_ptr<IRootViewModel> row;  // the row walked into, alive while the walk goes on
  for (;;) {
    const size_t dot = path.find('.');
    const MemberPathStep step = MemberPathStepOf(path.substr(0, dot));
    const bool last = dot == std::string_view::npos;
    IViewModelMember* member = nullptr;
    // Members are tried first, so a member hides an inner view model of the same name.
    if (current->TryGetMember(step.name, member) && member) {
      // A member ends the path, as in the views' path walk.
      if (!step.row) return {member, nullptr};
      if (auto* map = dynamic_cast<IMap<int32_t>*>(member)) {
        row = MemberPathEntry(*map->GetViewMap(), step);
      } else if (auto* longMap = dynamic_cast<IMap<int64_t>*>(member)) {
        row = MemberPathEntry(*longMap->GetViewMap(), step);
      } else {
        auto* collection = dynamic_cast<ICollection*>(member);
        if (!collection) {
          throw base::ArgumentException("Not a collection: " + std::string(step.name),
                                        std::string(step.name));
        }
        const auto& rows = collection->GetViewCollection();
        if (*step.row < 0 || *step.row >= rows->Count()) {
          throw base::ArgumentOutOfRangeException(
              std::string(step.name) + "[" + std::to_string(*step.row) + "]",
              "The collection has " + std::to_string(rows->Count()) + " rows.");
        }
        row = rows->Item(*step.row);
      }
      // A map accepts a null child from its `create`, so a key that was found can still give no
      // row.
      if (!row) throw base::KeyNotFoundException(std::string(path.substr(0, dot)));
      if (onRow) onRow(row);
      if (last) return {nullptr, row.get()};
      current = row.get();
    } else {
      IViewModel* inner = nullptr;
      // An inner view model takes no index.
      if (step.row || !current->TryGetInnerViewModel(step.name, inner) || !inner) {
        throw base::KeyNotFoundException(std::string(step.name));
      }
      if (last) return {nullptr, inner};
      current = inner;
    }
    // A trailing dot leaves an empty path, which the next pass refuses as an empty name.
    path = path.substr(dot + 1);
  }
}

IViewModelMember* ResolveMember(IViewModel& viewModel, std::string_view path) {
  const MemberPathTarget target = ResolveMemberPath(viewModel, path);
  if (!target.member) {
    const size_t dot = path.rfind('.');
    throw base::KeyNotFoundException(
        std::string(dot == std::string_view::npos ? path : path.substr(dot + 1)));
  }
  return target.member;
}

}  // namespace core
