#pragma once

// Decodes one reply body and splits it into the JSON text and an optional trailing signature:
// the text after the last "!" when no "}" follows it. Decodes once; remembers the digest of its
// last check. The body must outlive the reader. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/http/text_encoding.h"

namespace core {

class ResponseReader {
 public:
  // The encoding named by the charset, UTF-8 when none or empty; an unknown name is an
  // ArgumentException. A body that begins with the encoding's byte-order mark is read without it;
  // only the first mark is left out.
  ResponseReader(std::span<const uint8_t> body, const std::optional<std::string>& charset);

  // The decoded JSON text (UTF-8).
  const std::string& Json();
  // The text after the separator, or empty.
  const std::string& Signature();

  // Whether the signature is exactly the lower-case MD5 of the pre-seed, the JSON's bytes and
  // the post-seed. For a UTF-8 body the JSON's bytes are the body's own, from the end of the
  // byte-order mark to the last "!"; for other encodings the UTF-8 of the decoded text. The three
  // are digested as one StreamChain, nothing copied. An empty signature never matches.
  bool IsValid(std::string_view preSeed, std::string_view postSeed);

 private:
  void Read();

  std::span<const uint8_t> _body;
  platform::http::TextEncoding _encoding;
  size_t _offset;
  size_t _signatureSeparatorIndex = 0;  // byte position of the last "!" in a UTF-8 body
  bool _readed = false;
  std::string _json;
  std::string _signature;
  std::optional<std::string> _preSeed, _postSeed, _hash;
};

}  // namespace core
