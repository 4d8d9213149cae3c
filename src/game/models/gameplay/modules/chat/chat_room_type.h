#pragma once

#include <cstdint>
#include <string>

#include "json/contracts/enum_names.h"

namespace game {

// The kind of a chat room: the map room, one language (regional) room per language, or the
// alliance room. A 32-bit integer on the wire.
enum class ChatRoomType : int32_t {
  Map = 1,
  ru_RU = 2,
  en_US = 3,
  de_DE = 4,
  es_ES = 5,
  fr_FR = 6,
  it_IT = 7,
  tr_TR = 8,
  en_ZW = 9,
  ar_AE = 10,
  pt_PT = 11,
  zh_CN = 12,
  ko_KR = 13,
  ja_JP = 14,
  el_GR = 15,
  vi_VN = 16,
  uk_UA = 17,
  zh_TW = 18,
  hi_IN = 19,
  id_ID = 20,
  ms_MY = 21,
  th_TH = 22,
  Alliance = 100,
};
JSON_ENUM(ChatRoomType, Map, ru_RU, en_US, de_DE, es_ES, fr_FR, it_IT, tr_TR, en_ZW, ar_AE, pt_PT,
          zh_CN, ko_KR, ja_JP, el_GR, vi_VN, uk_UA, zh_TW, hi_IN, id_ID, ms_MY, th_TH, Alliance);

struct ChatRoomTypeExtension final {
  // A language room: every kind but the map room and the alliance room.
  static constexpr bool IsRegional(ChatRoomType type) noexcept {
    return type != ChatRoomType::Map && type != ChatRoomType::Alliance;
  }
};

// How full a room is, as the server reports it; the model keeps it uninterpreted.
enum class ChatRoomStatus : int32_t {
  Empty = 0,
  OpenForAuto = 1,
  OpenForManual = 2,
  OpenForModerators = 3,
  Full = 4,
  Overloaded = 5,
};
JSON_ENUM(ChatRoomStatus, Empty, OpenForAuto, OpenForManual, OpenForModerators, Full, Overloaded);

// The member's name ("en_US"); a value without a member as its number.
std::string ToString(ChatRoomType value);
std::string ToString(ChatRoomStatus value);

}  // namespace game
