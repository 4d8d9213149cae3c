#include "apps/headless_client/client_settings_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/optional_traits.h"
#include "json/json_main.h"
#include "json/readers/json_reader_str.h"
#include "json/record.h"

namespace apps {
namespace {

// The file's form, member for member the records the client settings take.
struct SignatureSeedsDto {
  std::string RequestPreSeed;
  std::string ResponsePreSeed;
  JSON_RECORD(SignatureSeedsDto, JF(RequestPreSeed), JF(ResponsePreSeed));
};

struct TrustedCertificateDto {
  std::string Issuer;
  std::string Subject;
  std::string DateTo;           // YYYY-MM-DD
  std::string CertificateHash;  // the SHA-1 thumbprint in hexadecimal
  JSON_RECORD(TrustedCertificateDto, JF(Issuer), JF(Subject), JF(DateTo), JF(CertificateHash));
};

struct TrustedCertificatesDto {
  std::vector<TrustedCertificateDto> Certificates;
  JSON_RECORD(TrustedCertificatesDto, JF(Certificates));
};

struct ConnectivityCheckDto {
  std::string Url;
  JSON_RECORD(ConnectivityCheckDto, JF(Url));
};

struct ClientSettingsDto {
  std::optional<SignatureSeedsDto> SignatureSeedSettings;
  std::optional<TrustedCertificatesDto> TrustedCertificatesSettings;
  std::optional<ConnectivityCheckDto> ConnectivityCheckSettings;
  JSON_RECORD(ClientSettingsDto, JF(SignatureSeedSettings), JF(TrustedCertificatesSettings),
              JF(ConnectivityCheckSettings));
};

// What is wrong at a place of the file; the place is a path of known keys.
class ShapeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Place(const std::string& path) { return path.empty() ? "the file" : path; }

std::string Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T, std::size_t I>
using MemberType = typename std::tuple_element_t<
    I, std::remove_const_t<decltype(json::record_traits<T>::ordered)>>::value_type;

// Walks the text's tokens against a record type, strictly: the JSON grammar of objects and lists
// (the typed binders forgive a missing comma), no key the record does not declare and none twice,
// every member that is not optional present, texts as strings and nothing in place of an
// optional record but the record. The typed read that follows then gives exactly the file.
class ShapeCheck {
 public:
  explicit ShapeCheck(std::string_view text) : _reader(text) {}

  template <class T>
  void Root() {
    if (_reader.IsNullOrEmpty()) throw ShapeError("the file is empty; expected a JSON object");
    Check<T>(_reader.NextToken(), "");
    if (!_reader.IsNullOrEmpty()) throw ShapeError("text follows the settings object");
  }

 private:
  template <class T>
  void Check(json::JsonToken token, const std::string& path) {
    using json::JsonToken;
    if constexpr (base::kIsOptional<T>) {
      Check<typename T::value_type>(token, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (token != JsonToken::String) throw ShapeError(Place(path) + ": expected a string");
      _reader.ReadText(token, _scratch);
    } else if constexpr (IsVector<T>::value) {
      if (token != JsonToken::SquaredOpen) throw ShapeError(Place(path) + ": expected a list");
      for (std::size_t i = 0;; ++i) {
        token = _reader.NextToken();
        if (i == 0 && token == JsonToken::SquaredClose) return;
        Check<typename T::value_type>(token, path + "[" + std::to_string(i) + "]");
        token = _reader.NextToken();
        if (token == JsonToken::SquaredClose) return;
        if (token != JsonToken::Comma) throw ShapeError(Place(path) + ": not valid JSON");
      }
    } else {
      static_assert(json::Record<T>, "a record, a list, a string or an optional of one");
      if (token != JsonToken::CurlyOpen) throw ShapeError(Place(path) + ": expected an object");
      Object<T>(path, std::make_index_sequence<json::record_traits<T>::size>());
    }
  }

  template <class T, std::size_t... I>
  void Object(const std::string& path, std::index_sequence<I...>) {
    using json::JsonToken;
    using Traits = json::record_traits<T>;
    constexpr std::array<std::string_view, sizeof...(I)> keys = {
        Traits::template Key<I>(json::Mode::Keys)...};
    constexpr std::array<bool, sizeof...(I)> required = {!base::kIsOptional<MemberType<T, I>>...};
    std::array<bool, sizeof...(I)> seen{};
    for (bool first = true;; first = false) {
      JsonToken token = _reader.NextToken();
      if (first && token == JsonToken::CurlyClose) break;
      if (token != JsonToken::String) throw ShapeError(Place(path) + ": not valid JSON");
      const std::string key(_reader.ReadKey(_scratch));
      _reader.ExpectColon();
      std::size_t index = 0;
      while (index < keys.size() && keys[index] != key) ++index;
      if (index == sizeof...(I)) {
        // The key itself is not repeated: it may be a value put in the wrong place.
        std::string known;
        for (const auto name : keys) known += (known.empty() ? "" : ", ") + std::string(name);
        throw ShapeError(Place(path) + ": an unknown key (known keys: " + known + ")");
      }
      if (seen[index]) throw ShapeError(Member(path, key) + ": given twice");
      seen[index] = true;
      token = _reader.NextToken();
      ((index == I ? Check<MemberType<T, I>>(token, Member(path, keys[I])) : void()), ...);
      token = _reader.NextToken();
      if (token == JsonToken::CurlyClose) break;
      if (token != JsonToken::Comma) throw ShapeError(Place(path) + ": not valid JSON");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (required[i] && !seen[i]) throw ShapeError(Member(path, keys[i]) + ": missing");
    }
  }

  json::JsonReaderStr _reader;
  std::string _scratch;
};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint8_t HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return static_cast<uint8_t>(c - 'A' + 10);
}

// "3f2a..." (40 digits) or "3F:2A:..." (20 pairs joined by colons), either case.
std::optional<std::vector<uint8_t>> ParseThumbprint(std::string_view text) {
  constexpr std::size_t kBytes = 20;
  const bool colons = text.size() == kBytes * 3 - 1;
  if (!colons && text.size() != kBytes * 2) return std::nullopt;
  const std::size_t step = colons ? 3 : 2;
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += step) {
    if (!IsHexDigit(text[i]) || !IsHexDigit(text[i + 1])) return std::nullopt;
    if (colons && i + 2 < text.size() && text[i + 2] != ':') return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(HexValue(text[i]) << 4 | HexValue(text[i + 1])));
  }
  return bytes;
}

// "YYYY-MM-DD", a day of the calendar, at midnight UTC.
std::optional<base::DateTime> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  try {
    return base::DateTime(*year, *month, *day, base::DateTimeKind::Utc);
  } catch (const base::ArgumentOutOfRangeException&) {
    return std::nullopt;
  }
}

// 32 characters shared with the servers: printable ASCII, so that the bytes signed are the
// characters written.
bool IsPreSeed(std::string_view text) {
  if (text.size() != 32) return false;
  for (const char c : text) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// "http://" or "https://", a host, and nothing that is no printable ASCII or a blank.
bool IsProbeUrl(std::string_view text) {
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.starts_with(scheme)) rest = text.substr(scheme.size());
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (const char c : text) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

ClientSettingsRecords ParseClientSettings(std::string_view text,
                                          const std::filesystem::path& path) {
  std::optional<ClientSettingsDto> dto;
  try {
    ShapeCheck(text).Root<ClientSettingsDto>();
    dto = json::FromJsonStr<ClientSettingsDto>(text);
  } catch (const ShapeError& error) {
    throw ConfigFileError(path, error.what());
  } catch (...) {
    // The reader's own messages may quote the text.
    throw ConfigFileError(path, "not valid JSON");
  }
  if (!dto) throw ConfigFileError(path, "expected a JSON object");

  ClientSettingsRecords records;
  if (const auto& seeds = dto->SignatureSeedSettings) {
    for (const auto& [value, key] : {std::pair{&seeds->RequestPreSeed, "RequestPreSeed"},
                                     std::pair{&seeds->ResponsePreSeed, "ResponsePreSeed"}}) {
      if (!IsPreSeed(*value)) {
        throw ConfigFileError(path, std::string("SignatureSeedSettings.") + key +
                                        ": expected 32 printable ASCII characters");
      }
    }
    auto record = std::make_shared<game::SignatureSeedSettings>();
    record->RequestPreSeed = seeds->RequestPreSeed;
    record->ResponsePreSeed = seeds->ResponsePreSeed;
    records.signatureSeeds = std::move(record);
  }
  if (const auto& trusted = dto->TrustedCertificatesSettings) {
    auto record = std::make_shared<game::TrustedCertificatesSettings>();
    for (std::size_t i = 0; i < trusted->Certificates.size(); ++i) {
      const auto& entry = trusted->Certificates[i];
      const std::string place =
          "TrustedCertificatesSettings.Certificates[" + std::to_string(i) + "].";
      if (entry.Issuer.empty()) throw ConfigFileError(path, place + "Issuer: empty");
      if (entry.Subject.empty()) throw ConfigFileError(path, place + "Subject: empty");
      const auto dateTo = ParseDate(entry.DateTo);
      if (!dateTo) throw ConfigFileError(path, place + "DateTo: expected a date, YYYY-MM-DD");
      auto hash = ParseThumbprint(entry.CertificateHash);
      if (!hash) {
        throw ConfigFileError(path, place +
                                        "CertificateHash: expected the SHA-1 thumbprint, 40 "
                                        "hexadecimal digits (colons between bytes allowed)");
      }
      record->Certificates.emplace_back(entry.Issuer, entry.Subject, *dateTo, std::move(*hash));
    }
    records.trustedCertificates = std::move(record);
  }
  if (const auto& check = dto->ConnectivityCheckSettings) {
    if (!IsProbeUrl(check->Url)) {
      throw ConfigFileError(
          path, "ConnectivityCheckSettings.Url: expected an http:// or https:// address");
    }
    auto record = std::make_shared<game::ConnectivityCheckSettings>();
    record->Url = check->Url;
    records.connectivityCheck = std::move(record);
  }
  return records;
}

ClientSettingsRecords ReadClientSettingsFile(const std::filesystem::path& path) {
  ConfigFileRules rules;
  rules.ownerOnly = true;
  return ParseClientSettings(ReadConfigFile(path, rules), path);
}

}  // namespace apps
