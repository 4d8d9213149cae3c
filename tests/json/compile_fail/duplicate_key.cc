// Must not compile: two members of one record share the key "c". Built only by the CTest test
// json_duplicate_key_does_not_compile, which expects the compiler's "duplicate JSON key".
#include <cstdint>

#include "json/json_main.h"

struct Twice {
  int32_t Code = 0;
  int32_t Count = 0;
  JSON_RECORD(Twice, JF(Code, "c"), JF(Count, "c"));
};

int main() { return static_cast<int>(json::ToJsonStr(Twice{}).size()); }
