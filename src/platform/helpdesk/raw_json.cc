#include "platform/helpdesk/raw_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "json/json_exception.h"
#include "json/readers/json_reader_str.h"

namespace platform::helpdesk {

namespace {

using json::JsonToken;

RawValue NumberOf(std::string_view text) {
  const bool integral = text.find_first_of(".eE") == std::string_view::npos;
  if (integral) {
    int64_t number = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
    if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size()) {
      return RawValue::Integer(number);
    }
    if (parsed.ec != std::errc::result_out_of_range) {
      throw MalformedAnswerException("a number of the answer is not JSON");
    }
  }
  double number = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
    throw MalformedAnswerException("a number of the answer is not JSON");
  }
  return RawValue::Double(number);
}

RawValue ReadRaw(json::JsonReaderStr& reader, JsonToken token) {
  std::string scratch;
  switch (token) {
    case JsonToken::String:
      return RawValue::Text(std::string(reader.ReadText(token, scratch)));
    case JsonToken::Number:
      return NumberOf(reader.ReadText(token, scratch));
    case JsonToken::True:
      return RawValue::Boolean(true);
    case JsonToken::False:
      return RawValue::Boolean(false);
    case JsonToken::Null:
      return RawValue();
    case JsonToken::SquaredOpen: {
      reader.EnterNesting();
      RawValue::List items;
      JsonToken next = reader.NextToken();
      while (next != JsonToken::SquaredClose) {
        items.push_back(ReadRaw(reader, next));
        next = reader.NextToken();
        if (next == JsonToken::Comma) {
          next = reader.NextToken();
        } else if (next != JsonToken::SquaredClose) {
          throw MalformedAnswerException("a list of the answer is not JSON");
        }
      }
      reader.LeaveNesting();
      return RawValue::FromList(std::move(items));
    }
    case JsonToken::CurlyOpen: {
      reader.EnterNesting();
      RawValue::Record members;
      JsonToken next = reader.NextToken();
      while (next != JsonToken::CurlyClose) {
        if (next != JsonToken::String) throw MalformedAnswerException("a record key is not text");
        std::string key(reader.ReadKey(scratch));
        reader.ExpectColon();
        RawValue value = ReadRaw(reader, reader.NextToken());
        members.push_back({std::move(key), std::move(value)});
        next = reader.NextToken();
        if (next == JsonToken::Comma) {
          next = reader.NextToken();
        } else if (next != JsonToken::CurlyClose) {
          throw MalformedAnswerException("a record of the answer is not JSON");
        }
      }
      reader.LeaveNesting();
      return RawValue::FromRecord(std::move(members));
    }
    default:
      throw MalformedAnswerException("the answer is not JSON");
  }
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendRaw(std::string& out, const RawValue& value) {
  switch (value.GetKind()) {
    case RawValue::Kind::Absent:
      out += "null";
      return;
    case RawValue::Kind::Text:
      AppendQuoted(out, value.AsText());
      return;
    case RawValue::Kind::Double:
      // A JSON number: a double written without a fraction would read back as an integer.
      if (!std::isfinite(std::stod(value.AsText()))) {
        out += "null";
      } else {
        std::string text = value.AsText();
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        out += text;
      }
      return;
    case RawValue::Kind::Integer:
    case RawValue::Kind::Boolean:
      out += value.AsText();
      return;
    case RawValue::Kind::Record: {
      out += '{';
      bool first = true;
      for (const RawValue::Member& member : *value.Members()) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, member.Key);
        out += ':';
        AppendRaw(out, member.Value);
      }
      out += '}';
      return;
    }
    case RawValue::Kind::List: {
      out += '[';
      bool first = true;
      for (const RawValue& item : *value.Items()) {
        if (!first) out += ',';
        first = false;
        AppendRaw(out, item);
      }
      out += ']';
      return;
    }
  }
}

}  // namespace

RawValue ParseRawJson(std::string_view text) {
  try {
    json::JsonReaderStr reader(text);
    RawValue value = ReadRaw(reader, reader.NextToken());
    if (!reader.IsNullOrEmpty()) throw MalformedAnswerException("text after the answer's value");
    return value;
  } catch (const MalformedAnswerException&) {
    throw;
  } catch (const json::JsonException&) {
    // The reader's message quotes the text; the answer's text stays out of the error.
    throw MalformedAnswerException("the answer is not JSON");
  }
}

std::string ToRawJson(const RawValue& value) {
  std::string out;
  AppendRaw(out, value);
  return out;
}

std::string FormatAnswer(const HelpDeskAnswer& answer) {
  std::string out = "{\"r\":";
  AppendQuoted(out, answer.RequestId);
  out += ",\"v\":";
  AppendRaw(out, answer.Value);
  out += ",\"e\":";
  if (answer.Error) {
    out += "{\"c\":" + std::to_string(answer.Error->Code) + ",\"d\":";
    AppendQuoted(out, answer.Error->Description);
    out += '}';
  } else {
    out += "null";
  }
  out += '}';
  return out;
}

HelpDeskAnswer ParseAnswer(std::string_view text) {
  const RawValue raw = ParseRawJson(text);
  if (raw.GetKind() != RawValue::Kind::Record)
    throw MalformedAnswerException("the answer is no record");
  HelpDeskAnswer answer;
  const std::optional<std::string> id = raw["r"].TextValue();
  if (!id) throw MalformedAnswerException("the answer names no request");
  answer.RequestId = *id;
  answer.Value = raw["v"];
  const RawValue& error = raw["e"];
  if (!error.IsAbsent()) {
    if (error.GetKind() != RawValue::Kind::Record) {
      throw MalformedAnswerException("the answer's error is no record");
    }
    answer.Error = HelpDeskError{error["c"].AsInteger(), error["d"].AsText()};
  }
  return answer;
}

}  // namespace platform::helpdesk
