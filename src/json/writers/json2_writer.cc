/*
 * Quotes and escapes a UTF-8 text by copying unescaped runs whole, then emits it in one piece.
 */
#include "json/writers/json2_writer.h"

namespace json {

void RuntimeStrOut::PutEscaped(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size() + 2);
  escaped.push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    char letter = 0;
    switch (utf8[i]) {
      case '\t':
        letter = 't';
        break;
      case '\n':
        letter = 'n';
        break;
      case '\r':
        letter = 'r';
        break;
      case '"':
        letter = '"';
        break;
      case '\\':
        letter = '\\';
        break;
      default:
        // Continues the for loop, leaving the run open; bytes of multi-byte characters also land
        // here.
        continue;
    }
    escaped.append(utf8.substr(run, i - run));
    escaped.push_back('\\');
    escaped.push_back(letter);
    // The next run starts after the escaped byte.
    run = i + 1;
  }
  escaped.append(utf8.substr(run));
  escaped.push_back('"');
  PutAscii(escaped);
}

}  // namespace json
