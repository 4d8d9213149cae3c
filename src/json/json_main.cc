/*
 * Holds the calling thread's naming flag and does the reads by run-time type in two steps, text to
 * tree and tree to type.
 */
#include "json/json_main.h"

namespace json {
namespace {

thread_local bool _ignoreNames = false;

}  // namespace

bool IgnoreNames() { return _ignoreNames; }

namespace detail {

void SetIgnoreNames(bool value) noexcept { _ignoreNames = value; }

// Returns normally when the text scans without error, and the callers then rethrow their own
// failure.
void ThrowSyntaxError(std::string_view utf8, size_t start) {
  JsonReaderStr reader(utf8, start);
  if (!reader.IsNullOrEmpty()) reader.SkipValue(reader.NextToken());
}

}  // namespace detail

Value Parse(std::string_view utf8) { return JsonReaderStr(utf8).Parse(); }

std::any FromJsonStr(std::string_view utf8, const TypeHandle& type) {
  return type.CastTree(Parse(utf8));
}

std::any FromJson(const TextBuffer& buffer, const TypeHandle& type, int32_t start) {
  return type.CastTree(JsonReader(&buffer, start).Parse());
}

}  // namespace json
