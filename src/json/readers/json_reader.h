#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "json/buffers/text_buffer.h"
#include "json/readers/json_reader_str.h"
#include "json/value.h"

namespace json {

// A buffer's text as UTF-8, with the byte offset of its unit `start` (0 to Length). Lone
// surrogates become U+FFFD, one unit each, so indices in UTF-16 units stay those of the buffer.
struct Utf8Source {
  Utf8Source(const TextBuffer* buffer, int32_t start);
  std::string text;
  size_t start;
};

// The reader over a TextBuffer from a start position: the same grammar and messages as
// JsonReaderStr, indices counted from the start of the buffer. An absent buffer reads as empty.
class JsonReader {
 public:
  explicit JsonReader(const TextBuffer* json, int32_t start = 0)
      : _source(json, start), _reader(_source.text, _source.start) {}
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  Value Parse() { return _reader.Parse(); }
  void Skip() { _reader.Skip(); }

 private:
  Utf8Source _source;
  JsonReaderStr _reader;
};

// The readers of the typed reads: the same classes.
using JsonReaderStrT = JsonReaderStr;
using JsonReaderT = JsonReader;

}  // namespace json
