#include "core/models/network/response_reader.h"

#include <algorithm>
#include <vector>

#include "core/models/network/hasher.h"

namespace core {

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
  auto text = _encoding.Decode(_body.subspan(_offset));
  auto bang = text.rfind('!');
  auto brace = text.rfind('}');
  if (bang != std::string::npos && (brace == std::string::npos || brace < bang)) {
    _signature = text.substr(bang + 1);
    text.resize(bang);
  }
  _json = std::move(text);
  if (_encoding.IsUtf8()) {
    auto last = std::find(_body.rbegin(), _body.rend(), static_cast<uint8_t>('!'));
    _signatureSeparatorIndex = last == _body.rend() ? _body.size() : _body.rend() - last - 1;
  }
}

bool ResponseReader::IsValid(std::string_view preSeed, std::string_view postSeed) {
  Read();
  if (_signature.empty()) return false;
  if (!_hash || *_preSeed != preSeed || *_postSeed != postSeed) {
    std::vector<uint8_t> chain(preSeed.begin(), preSeed.end());
    if (_encoding.IsUtf8()) {
      chain.insert(chain.end(), _body.begin() + static_cast<std::ptrdiff_t>(_offset),
                   _body.begin() + static_cast<std::ptrdiff_t>(_signatureSeparatorIndex));
    } else {
      chain.insert(chain.end(), _json.begin(), _json.end());
    }
    chain.insert(chain.end(), postSeed.begin(), postSeed.end());
    _hash = Hasher::GetMd5(std::span<const uint8_t>(chain));
    _preSeed = std::string(preSeed);
    _postSeed = std::string(postSeed);
  }
  return *_hash == _signature;
}

}  // namespace core
