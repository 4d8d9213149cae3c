/*
 * Resolves notification texts from localisation keys or takes them ready-made, and gives the
 * records value equality with a matching hash. The keyed constructors look the text up during
 * construction, not when it is displayed. Equals and Hash read the same three members, so equal
 * records hash alike, which the distinct waiting queue of NotificationQueue depends on.
 */
#include "game/view_models/modules/notifications/game/notification_data.h"

#include <typeinfo>
#include <utility>

#include "core/app/localization.h"
#include "core/app/services.h"

namespace game {
namespace {

// FNV-1a over the text's bytes: the same value in every run.
uint32_t NotificationTextHash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (const char c : text) {
    // Through unsigned char a byte such as 0xC3 stays 0xC3; as a signed char it would widen to
    // 0xFFFFFFC3 and change the hash between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::string_view MessegeTypeName(MessegeType type) {
  switch (type) {
    case MessegeType::Common:
      return "Common";
    case MessegeType::Damage:
      return "Damage";
    case MessegeType::LevelUp:
      return "LevelUp";
    case MessegeType::Experience:
      return "Experience";
    case MessegeType::MeleeDamage:
      return "MeleeDamage";
    case MessegeType::RangeDamage:
      return "RangeDamage";
    case MessegeType::BlockedDamage:
      return "BlockedDamage";
    case MessegeType::CriticalDamage:
      return "CriticalDamage";
  }
  // Reached only by a value cast from outside the enum. With no default label, compilers can warn
  // when a new member lacks a case.
  return {};
}

NotificationData::NotificationData(std::string_view key)
    : Messege(core::PullRequired<core::ILocalization>()->Localize(key)) {}

NotificationData::NotificationData(std::string_view key,
                                   std::initializer_list<base::FormatArg> args)
    : Messege(core::PullRequired<core::ILocalization>()->Localize(key, args)) {}

NotificationData::NotificationData(MessegeType type, std::string_view key) : NotificationData(key) {
  Type = type;
}

std::shared_ptr<NotificationData> NotificationData::FromMessage(std::string message) {
  auto data = std::make_shared<NotificationData>();
  data->Messege = std::move(message);
  return data;
}

bool NotificationData::Equals(const NotificationData& other) const {
  // typeid of a reference gives the dynamic class, so a subclass record never equals a base
  // record, even with the same text, target and type.
  return typeid(*this) == typeid(other) && Messege == other.Messege && Target == other.Target &&
         Type == other.Type;
}

uint32_t NotificationData::Hash() const {
  // Unsigned arithmetic wraps by definition. With an empty message, Target 2 and Type Damage (1),
  // h goes 0, then 2, then 794 ^ 1 = 795.
  uint32_t h = Messege.empty() ? 0u : NotificationTextHash(Messege);
  h = (h * 397u) ^ static_cast<uint32_t>(Target);
  h = (h * 397u) ^ static_cast<uint32_t>(Type);
  return h;
}

}  // namespace game
