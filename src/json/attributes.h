#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// The options a record member may carry besides its key (see record.h): its tags and the skip
// rules for the members below it. Given as extra arguments of JF/JP/JPROP:
//   JF(Items, "i", json::tags("a, b"), json::skip_keys("x"), json::skip_depth(1))
// base_hidden marks a member that the class keeps to itself: it takes part in the class's own
// wire form but not in that of classes derived from it.
struct MemberOpts {
  std::string_view Tags;
  std::string_view SkipKeys;
  std::string_view SkipTags;
  int32_t SkipDepth = INT32_MAX;
  bool BaseHidden = false;
  bool HasTags = false;
  bool HasSkipKeys = false;
  bool HasSkipTags = false;
  bool DefaultWhenAbsent = false;

  constexpr bool HasSkipRules() const noexcept { return HasSkipKeys || HasSkipTags; }
};

struct TagsOpt {
  std::string_view value;
};
struct SkipKeysOpt {
  std::string_view value;
};
struct SkipTagsOpt {
  std::string_view value;
};
struct SkipDepthOpt {
  int32_t value;
};
struct BaseHiddenOpt {};
struct DefaultWhenAbsentOpt {};

constexpr TagsOpt tags(std::string_view value) { return {value}; }
constexpr SkipKeysOpt skip_keys(std::string_view value) { return {value}; }
constexpr SkipTagsOpt skip_tags(std::string_view value) { return {value}; }
constexpr SkipDepthOpt skip_depth(int32_t value) { return {value}; }
inline constexpr BaseHiddenOpt base_hidden{};
inline constexpr DefaultWhenAbsentOpt default_when_absent{};

constexpr void ApplyOpt(MemberOpts& o, TagsOpt t) { o.Tags = t.value, o.HasTags = true; }
constexpr void ApplyOpt(MemberOpts& o, SkipKeysOpt t) {
  o.SkipKeys = t.value, o.HasSkipKeys = true;
}
constexpr void ApplyOpt(MemberOpts& o, SkipTagsOpt t) {
  o.SkipTags = t.value, o.HasSkipTags = true;
}
constexpr void ApplyOpt(MemberOpts& o, SkipDepthOpt t) { o.SkipDepth = t.value; }
constexpr void ApplyOpt(MemberOpts& o, BaseHiddenOpt) { o.BaseHidden = true; }
constexpr void ApplyOpt(MemberOpts& o, DefaultWhenAbsentOpt) { o.DefaultWhenAbsent = true; }

template <class... Opts>
constexpr MemberOpts MakeOpts(Opts... opts) {
  MemberOpts o;
  (ApplyOpt(o, opts), ...);
  return o;
}

// A comma-separated list: each part trimmed of white space, empty parts dropped.
std::vector<std::string> SplitList(std::string_view text);

}  // namespace json
