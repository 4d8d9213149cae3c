#pragma once

// The text a notification display shows: the message, the scene object it is drawn over and
// how it is drawn. Records compare by their runtime class and their members; a subclass adds
// its own members to Equals and Hash.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "base/format.h"

namespace game {

// How a display draws a text.
enum class MessegeType : int32_t {
  Common = 0,
  Damage = 1,
  LevelUp = 2,
  Experience = 3,
  MeleeDamage = 4,
  RangeDamage = 5,
  BlockedDamage = 6,
  CriticalDamage = 7,
};

// The member name of `type` ("Damage"); "" for a value that is no member.
std::string_view MessegeTypeName(MessegeType type);

class NotificationData {
 public:
  // All members empty.
  NotificationData() = default;
  // The localisation of `key` (the localization service is pulled, required).
  explicit NotificationData(std::string_view key);
  NotificationData(std::string_view key, std::initializer_list<base::FormatArg> args);
  NotificationData(MessegeType type, std::string_view key);
  virtual ~NotificationData() = default;

  // `message` shown unchanged, over no object, drawn as Common.
  static std::shared_ptr<NotificationData> FromMessage(std::string message);

  std::string Messege;
  int32_t Target = 0;  // the scene object drawn over; 0 for none
  MessegeType Type = MessegeType::Common;

  // The same runtime class, ordinally equal Messege, equal Target and Type.
  virtual bool Equals(const NotificationData& other) const;
  // h = hash(Messege) (0 when empty), then h * 397 ^ Target, then h * 397 ^ Type, in 32 bits.
  virtual uint32_t Hash() const;

 protected:
  NotificationData(const NotificationData&) = default;
  NotificationData& operator=(const NotificationData&) = default;
};

}  // namespace game
