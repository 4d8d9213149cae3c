/*
 * Turns a buffer and a start position in UTF-16 units into one UTF-8 text plus the byte offset
 * where reading begins.
 */
#include "json/readers/json_reader.h"

#include "base/exceptions.h"
#include "base/utf16.h"

namespace json {

Utf8Source::Utf8Source(const TextBuffer* buffer, int32_t start) : start(0) {
  int32_t length = buffer ? buffer->Length() : 0;
  if (start < 0 || start > length) throw base::ArgumentOutOfRangeException("start");
  if (!buffer) return;
  std::u16string units = buffer->ToString();
  std::u16string_view view(units);
  // The head is converted alone because its byte length is the offset: start 1 in "éa" gives 2.
  text = base::ToUtf8(view.substr(0, static_cast<size_t>(start)));
  this->start = text.size();
  text += base::ToUtf8(view.substr(static_cast<size_t>(start)));
}

}  // namespace json
