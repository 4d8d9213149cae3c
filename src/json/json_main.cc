#include "json/json_main.h"

namespace json {
namespace {

thread_local bool _ignoreNames = false;

}  // namespace

bool IgnoreNames() { return _ignoreNames; }

namespace detail {

void SetIgnoreNames(bool value) noexcept { _ignoreNames = value; }

void ThrowSyntaxError(std::string_view utf8) {
  JsonReaderStr reader(utf8);
  if (!reader.IsNullOrEmpty()) reader.SkipValue(reader.NextToken());
}

}  // namespace detail

Value Parse(std::string_view utf8) { return JsonReaderStr(utf8).Parse(); }

std::any FromJsonStr(std::string_view utf8, const TypeHandle& type) { return type.CastTree(Parse(utf8)); }

}  // namespace json
