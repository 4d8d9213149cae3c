#include "json/json_main.h"

#include "core/system/utf16.h"

namespace json {
namespace {

thread_local bool _ignoreNames = false;

}  // namespace

bool IgnoreNames() { return _ignoreNames; }

namespace detail {

void SetIgnoreNames(bool value) noexcept { _ignoreNames = value; }

Utf8Source::Utf8Source(const TextBuffer& buffer, int32_t start) {
  if (start < 0 || start > buffer.Length()) throw core::ArgumentOutOfRangeException("start");
  std::u16string units = buffer.ToString();
  std::u16string_view view(units);
  text = core::ToUtf8(view.substr(0, static_cast<size_t>(start)));
  this->start = text.size();
  text += core::ToUtf8(view.substr(static_cast<size_t>(start)));
}

void ThrowSyntaxError(std::string_view utf8, size_t start) {
  JsonReaderStr reader(utf8, start);
  if (!reader.IsNullOrEmpty()) reader.SkipValue(reader.NextToken());
}

}  // namespace detail

Value Parse(std::string_view utf8) { return JsonReaderStr(utf8).Parse(); }

std::any FromJsonStr(std::string_view utf8, const TypeHandle& type) { return type.CastTree(Parse(utf8)); }

std::any FromJson(const TextBuffer& buffer, const TypeHandle& type, int32_t start) {
  detail::Utf8Source source(buffer, start);
  return type.CastTree(JsonReaderStr(source.text, source.start).Parse());
}

}  // namespace json
