/*
 * Token kinds shared by the text and tree sources; the text reader's NextToken relies on True,
 * False and Null being the highest.
 */
#pragma once

namespace json {

enum class JsonToken {
  None = -1,
  CurlyOpen = 0,
  CurlyClose = 1,
  SquaredOpen = 2,
  SquaredClose = 3,
  Colon = 4,
  Comma = 5,
  String = 6,
  Number = 7,
  True = 8,
  False = 9,
  Null = 10,
};

}  // namespace json
