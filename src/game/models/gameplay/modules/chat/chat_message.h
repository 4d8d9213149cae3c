#pragma once

// One chat message as the server sends it, with the client's own read mark.

#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct ChatMessage final {
  int64_t Id = 0;
  base::DateTime Time;
  int64_t UserId = 0;
  std::string UserName;
  std::string Text;
  bool IsRead = false;  // the client's mark, never on the wire

  JSON_RECORD(ChatMessage, JF(Id, "i"), JF(Time, "t"), JF(UserId, "u"), JF(UserName, "n"),
              JF(Text, "m"));
};

}  // namespace game
