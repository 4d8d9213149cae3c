/*
 * Splits a reply body into JSON text and signature and checks that signature with an MD5 digest.
 * Each public method goes through Read, which does its work on the first call only, and IsValid
 * hashes again only when a seed differs from the last check.
 */
#include "core/models/network/response_reader.h"

#include <algorithm>
#include <memory>

#include "core/models/network/hasher.h"
#include "core/models/network/stream_chain.h"

namespace core {

namespace {

// Appends the text's UTF-8 bytes, borrowed.
void AddText(StreamChain& chain, std::string_view text) {
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  chain.Add(std::make_unique<ByteSpanStream>(bytes), 0, static_cast<int64_t>(text.size()));
}

}  // namespace

ResponseReader::ResponseReader(std::span<const uint8_t> body,
                               const std::optional<std::string>& charset)
    : _body(body),
      _encoding(platform::http::TextEncoding::GetEncoding(charset.value_or(std::string()))),
      _offset(_encoding.PreambleLength(body)) {}

const std::string& ResponseReader::Json() {
  Read();
  return _json;
}

const std::string& ResponseReader::Signature() {
  Read();
  return _signature;
}

void ResponseReader::Read() {
  if (_readed) return;
  _readed = true;
  // Decode leaves out the one mark _offset measured; a second one is text.
  auto text = _encoding.Decode(_body);
  auto bang = text.rfind('!');
  auto brace = text.rfind('}');
  // The text {"a":1}!abc gives the JSON {"a":1} and the signature abc, while {"a":"x!"} has a
  // brace after its last mark and stays whole.
  if (bang != std::string::npos && (brace == std::string::npos || brace < bang)) {
    _signature = text.substr(bang + 1);
    text.resize(bang);
  }
  _json = std::move(text);
  if (_encoding.IsUtf8()) {
    auto last = std::find(_body.rbegin(), _body.rend(), static_cast<uint8_t>('!'));
    // Turns the reverse position into a forward index: in the 11 bytes of {"a":1}!abc it is 8 - 1
    // = 7.
    _signatureSeparatorIndex = last == _body.rend() ? _body.size() : _body.rend() - last - 1;
  }
}

bool ResponseReader::IsValid(std::string_view preSeed, std::string_view postSeed) {
  Read();
  if (_signature.empty()) return false;
  if (!_hash || *_preSeed != preSeed || *_postSeed != postSeed) {
    StreamChain chain;
    AddText(chain, preSeed);
    if (_encoding.IsUtf8()) {
      // Both positions count from the start of the body, so a 3-byte mark before that text gives a
      // length of 10 - 3 = 7.
      chain.Add(std::make_unique<ByteSpanStream>(_body), static_cast<int64_t>(_offset),
                static_cast<int64_t>(_signatureSeparatorIndex - _offset));
    } else {
      AddText(chain, _json);
    }
    AddText(chain, postSeed);
    _hash = Hasher::GetMd5(chain);
    _preSeed = std::string(preSeed);
    _postSeed = std::string(postSeed);
  }
  return *_hash == _signature;
}

}  // namespace core
