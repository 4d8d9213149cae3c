/*
 * Reads and writes the records with RapidJSON. The DOM reads parse into a Document and let the
 * shared binders walk it through DomAccess; the SAX read feeds parser events to a handler that
 * fills the records without a tree; the writers stream members in a fixed order into the caller's
 * buffer. ParseDom and ParseInsitu stop after the parse and return the root's member count. Parse
 * errors become std::runtime_error, and binding finishes before the Document is destroyed, because
 * the text views point into it.
 */
#include <charconv>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/writer.h>

#include "codecs.h"
#include "documents_binding.h"
#include "row_binding.h"

namespace bench::rapid {
namespace {

using rapidjson::SizeType;
using RValue = rapidjson::Value;

// Takes the length from the value, not from a terminator, so text holding a zero character stays
// whole. The view is valid only while the document is.
std::string_view View(const RValue& v) { return {v.GetString(), v.GetStringLength()}; }

struct DomAccess {
  static int64_t Int64(const RValue& v) { return v.GetInt64(); }
  static double Double(const RValue& v) { return v.GetDouble(); }
  static std::string_view Text(const RValue& v) { return View(v); }
  static bool IsNull(const RValue& v) { return v.IsNull(); }
  // Accepts both spellings of a flag: true or false, and the number that the writers here produce.
  // For 1, IsBool is false and 1 != 0 gives true.
  static bool Bool(const RValue& v) { return v.IsBool() ? v.GetBool() : v.GetInt64() != 0; }
  template <class F>
  static void ForEachMember(const RValue& v, F&& f) {
    for (const auto& m : v.GetObject()) f(View(m.name), m.value);
  }
  template <class T, class F>
  static void ReadArray(const RValue& v, std::vector<T>& out, F&& readItem) {
    // A light handle onto the value's elements, not a copy of them.
    auto array = v.GetArray();
    out.reserve(array.Size());
    for (const RValue& item : array) readItem(item, out.emplace_back());
  }
};

// Binds the SAX events of the document straight into the records: one state per container kind.
class SaxBinder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SaxBinder> {
 public:
  // Keeps a reference, so the data must outlive the parse.
  explicit SaxBinder(StaticData& data) : _data(data) {}

  // Returning false from a handler stops the reader with an error. A null therefore ends the read,
  // and an absent optional has to be left out of the text.
  bool Null() { return false; }
  bool Bool(bool) { return false; }
  bool Int(int v) { return Integer(v); }
  bool Uint(unsigned v) { return Integer(v); }
  bool Int64(int64_t v) { return Integer(v); }
  // Positive numbers too large for 32 unsigned bits arrive here, such as a price of 4,500,000,000,
  // which int64_t holds unchanged.
  bool Uint64(uint64_t v) { return Integer(static_cast<int64_t>(v)); }

  // Called for numbers written with a fraction or an exponent. A weight written as plain 12
  // arrives as an integer and is stored by RowInteger.
  bool Double(double v) {
    if (_state != State::Row) return false;
    switch (_field) {
      case RowField::Weight:
        _row->Weight = v;
        return true;
      case RowField::Chance:
        _row->Chance = v;
        return true;
      default:
        return false;
    }
  }

  bool String(const char* s, SizeType length, bool) {
    std::string_view text(s, length);
    // Within a text object the key is compared directly, because _field still names the row member
    // that holds the list.
    if (_state == State::Text && _key == "c") {
      _row->Texts.back().Text = text;
      return true;
    }
    if (_state != State::Row) return false;
    switch (_field) {
      case RowField::Name:
        _row->Name = text;
        return true;
      case RowField::Description:
        _row->Description = text;
        return true;
      default:
        return false;
    }
  }

  bool Key(const char* s, SizeType length, bool) {
    _key.assign(s, length);  // the reader's copy of the key lives only during this call
    // Only keys directly in a row change _field, so keys of nested objects leave it alone. IntKey
    // throws on a key that is not a number, and that exception passes through the reader to the
    // caller.
    if (_state == State::Row)
      _field = RowKey(_key);
    else if (_state == State::Drops)
      _mapKey = IntKey(_key);
    return true;
  }

  // Enters a container by switching state. No stack is needed: each nested state has exactly one
  // parent, so the End handlers know where to return.
  bool StartObject() {
    switch (_state) {
      case State::Start:
        _state = State::Root;
        return true;
      case State::Rows:
        // The pointer stays good while the row is filled, since Rows grows only when the next row
        // starts, and then it is taken anew.
        _row = &_data.Rows.emplace_back();
        _state = State::Row;
        return true;
      case State::Texts:
        _row->Texts.emplace_back();
        _state = State::Text;
        return true;
      case State::Costs:
        _row->Costs.emplace_back();
        _state = State::Cost;
        return true;
      case State::Row:
        // Drops is the one row member whose value is an object.
        if (_field != RowField::Drops) return false;
        _row->Drops.emplace();
        _state = State::Drops;
        return true;
      default:
        return false;
    }
  }

  bool EndObject(SizeType) {
    switch (_state) {
      case State::Root:
        _state = State::Done;
        return true;
      case State::Row:
        _state = State::Rows;
        return true;
      case State::Text:
        _state = State::Texts;
        return true;
      case State::Cost:
        _state = State::Costs;
        return true;
      case State::Drops:
        _state = State::Row;
        return true;
      default:
        return false;
    }
  }

  bool StartArray() {
    switch (_state) {
      case State::Root:
        _state = State::Rows;
        // The state has already moved on, but a false result ends the parse, so the root accepts
        // an array only under "r".
        return _key == "r";
      case State::Grid:
        // Appended before any number arrives, so an empty inner array still leaves an empty line
        // in the grid.
        _row->Grid.emplace_back();
        _state = State::GridLine;
        return true;
      case State::Row:
        switch (_field) {
          case RowField::Texts:
            _state = State::Texts;
            return true;
          case RowField::Tags:
            _state = State::Tags;
            return true;
          case RowField::Costs:
            _state = State::Costs;
            return true;
          case RowField::Grid:
            _state = State::Grid;
            return true;
          default:
            return false;
        }
      default:
        return false;
    }
  }

  bool EndArray(SizeType) {
    switch (_state) {
      case State::Rows:
        _state = State::Root;
        return true;
      // These four lists are all members of a row, so they share the way back to it.
      case State::Texts:
      case State::Tags:
      case State::Costs:
      case State::Grid:
        _state = State::Row;
        return true;
      case State::GridLine:
        _state = State::Grid;
        return true;
      default:
        return false;
    }
  }

 private:
  // The container being filled at the moment. For {"r":[{"gr":[[5]]}]} the path is Start, Root,
  // Rows, Row, Grid, GridLine, and then back out through Grid, Row, Rows and Root to Done.
  enum class State : uint8_t {
    Start,
    Root,
    Rows,
    Row,
    Texts,
    Text,
    Tags,
    Costs,
    Cost,
    Drops,
    Grid,
    GridLine,
    Done
  };

  // All integer events end here, and the state picks the target. The narrowed copy serves the
  // 32-bit targets, while RowInteger gets the full value because Price needs 64 bits.
  bool Integer(int64_t v) {
    auto i32 = static_cast<int32_t>(v);
    switch (_state) {
      case State::Root:
        if (_key != "v") return false;
        _data.Version = i32;
        return true;
      case State::Tags:
        _row->Tags.push_back(i32);
        return true;
      case State::GridLine:
        _row->Grid.back().push_back(i32);
        return true;
      case State::Drops:
        // The Key event just before this number has set _mapKey.
        _row->Drops->Add(_mapKey, i32);
        return true;
      case State::Cost:
        // The same letters mean other things in a row, so a cost's keys are matched here and not
        // through RowKey.
        if (_key == "i")
          _row->Costs.back().ItemId = i32;
        else if (_key == "n")
          _row->Costs.back().Count = i32;
        else
          return false;
        return true;
      case State::Row:
        return RowInteger(v);
      default:
        return false;
    }
  }

  bool RowInteger(int64_t v) {
    auto i32 = static_cast<int32_t>(v);
    switch (_field) {
      case RowField::Id:
        _row->Id = i32;
        return true;
      case RowField::TypeId:
        _row->TypeId = i32;
        return true;
      case RowField::Price:
        _row->Price = v;
        return true;
      case RowField::Weight:
        // Whole numbers are legal text for a double member: 12 is stored as 12.0.
        _row->Weight = static_cast<double>(v);
        return true;
      case RowField::Chance:
        _row->Chance = static_cast<double>(v);
        return true;
      case RowField::Stackable:
        _row->Stackable = v != 0;
        return true;
      case RowField::Tradable:
        _row->Tradable = v != 0;
        return true;
      case RowField::MaxStack:
        _row->MaxStack = i32;
        return true;
      case RowField::Level:
        _row->Level = i32;
        return true;
      // A member that RowKey does not know stops the read here, whereas BindRow skips it.
      default:
        return false;
    }
  }

  StaticData& _data;
  // The last row of _data.Rows. Null until the first row starts, which is before any state that
  // uses it can be reached.
  Row* _row = nullptr;
  State _state = State::Start;
  // The row member named last. It survives the nested containers, so StartArray and StartObject
  // can tell what they are opening.
  RowField _field = RowField::Unknown;
  // The last key at any level, copied out of the reader.
  std::string _key;
  // Key of the drop entry whose count comes next.
  int32_t _mapKey = 0;
};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Passes the length along, so the view needs no terminator.
void Key(Writer& w, std::string_view key) { w.Key(key.data(), static_cast<SizeType>(key.size())); }
void Text(Writer& w, std::string_view text) {
  w.String(text.data(), static_cast<SizeType>(text.size()));
}
// Flags go out as numbers, the form that BindRow and RowInteger expect.
void Bool(Writer& w, bool b) { w.Int(b ? 1 : 0); }

// The callback must write exactly one JSON value per item, or the array comes out malformed. No
// items give [].
template <class T, class F>
void WriteArray(Writer& w, const std::vector<T>& items, F&& writeItem) {
  w.StartArray();
  for (const T& item : items) writeItem(item);
  w.EndArray();
}

// The Writer needs a key and then its value. The comma operator keeps each pair in one statement
// and runs it from left to right.
void WriteRow(Writer& w, const Row& row) {
  w.StartObject();
  Key(w, "i"), w.Int(row.Id);
  Key(w, "t"), w.Int(row.TypeId);
  Key(w, "p"), w.Int64(row.Price);
  Key(w, "w"), w.Double(row.Weight);
  Key(w, "ch"), w.Double(row.Chance);
  Key(w, "s"), Bool(w, row.Stackable);
  Key(w, "tr"), Bool(w, row.Tradable);
  Key(w, "x"), w.Int(row.MaxStack);
  Key(w, "n"), Text(w, row.Name);
  // The comma makes key and value one statement, so the if guards both and an absent description
  // leaves no stray key behind.
  if (row.Description) Key(w, "d"), Text(w, *row.Description);
  if (row.Level) Key(w, "l"), w.Int(*row.Level);
  Key(w, "lt");
  WriteArray(w, row.Texts, [&](const LocalizedText& t) {
    w.StartObject();
    Key(w, "c"), Text(w, t.Text);
    w.EndObject();
  });
  Key(w, "g");
  WriteArray(w, row.Tags, [&](int32_t tag) { w.Int(tag); });
  Key(w, "c");
  WriteArray(w, row.Costs, [&](const Cost& c) {
    w.StartObject();
    Key(w, "i"), w.Int(c.ItemId);
    Key(w, "n"), w.Int(c.Count);
    w.EndObject();
  });
  if (row.Drops) {
    Key(w, "m");
    w.StartObject();
    for (const auto& [key, count] : *row.Drops) {
      // The longest int32_t, -2147483648, takes 11 characters, so to_chars has room for any key.
      // It writes no terminator, hence the length computed from the end pointer.
      char digits[16];
      auto end = std::to_chars(digits, digits + sizeof digits, key).ptr;
      Key(w, std::string_view(digits, static_cast<size_t>(end - digits)));
      w.Int(count);
    }
    w.EndObject();
  }
  Key(w, "gr");
  // A grid is an array of arrays: the outer callback writes one line as its single value, and an
  // empty line becomes [].
  WriteArray(w, row.Grid, [&](const std::vector<int32_t>& line) {
    WriteArray(w, line, [&](int32_t n) { w.Int(n); });
  });
  w.EndObject();
}

void Int64s(Writer& w, const std::vector<int64_t>& items) {
  WriteArray(w, items, [&](int64_t n) { w.Int64(n); });
}

// Writes neither key nor value when the text is absent, so a reader finds the member missing and
// not null.
void OptionalText(Writer& w, std::string_view key, const std::optional<std::string>& text) {
  if (text) Key(w, key), Text(w, *text);
}

// The object is opened even for an empty map, which gives {} under the key.
void Names(Writer& w, std::string_view key, const NameMap& names) {
  Key(w, key);
  w.StartObject();
  for (const auto& [k, name] : names) Key(w, k), Text(w, name);
  w.EndObject();
}

void WriteTweet(Writer& w, const Tweet& t) {
  w.StartObject();
  Key(w, "created_at"), Text(w, t.CreatedAt);
  Key(w, "id"), w.Int64(t.Id);
  Key(w, "text"), Text(w, t.Text);
  // Guarded like the optional texts: a tweet that answers nothing has no such member.
  if (t.InReplyToStatusId) Key(w, "in_reply_to_status_id"), w.Int64(*t.InReplyToStatusId);
  Key(w, "user");
  w.StartObject();
  Key(w, "id"), w.Int64(t.User.Id);
  Key(w, "screen_name"), Text(w, t.User.ScreenName);
  w.EndObject();
  Key(w, "retweet_count"), w.Int64(t.RetweetCount);
  Key(w, "favorite_count"), w.Int64(t.FavoriteCount);
  w.EndObject();
}

// The optional texts vanish when absent, while the id lists are written even when empty, as [].
void WriteEvent(Writer& w, const CitmEvent& e) {
  w.StartObject();
  OptionalText(w, "description", e.Description);
  Key(w, "id"), w.Int64(e.Id);
  OptionalText(w, "logo", e.Logo);
  Key(w, "name"), Text(w, e.Name);
  Key(w, "subTopicIds"), Int64s(w, e.SubTopicIds);
  OptionalText(w, "subjectCode", e.SubjectCode);
  OptionalText(w, "subtitle", e.Subtitle);
  Key(w, "topicIds"), Int64s(w, e.TopicIds);
  w.EndObject();
}

void WritePerformance(Writer& w, const CitmPerformance& p) {
  w.StartObject();
  Key(w, "eventId"), w.Int64(p.EventId);
  Key(w, "id"), w.Int64(p.Id);
  OptionalText(w, "logo", p.Logo);
  OptionalText(w, "name", p.Name);
  Key(w, "prices");
  // Every price carries all three numbers, so nothing inside the array is conditional.
  WriteArray(w, p.Prices, [&](const CitmPrice& price) {
    w.StartObject();
    Key(w, "amount"), w.Int64(price.Amount);
    Key(w, "audienceSubCategoryId"), w.Int64(price.AudienceSubCategoryId);
    Key(w, "seatCategoryId"), w.Int64(price.SeatCategoryId);
    w.EndObject();
  });
  Key(w, "seatCategories");
  WriteArray(w, p.SeatCategories, [&](const CitmSeatCategory& c) {
    w.StartObject();
    Key(w, "areas");
    WriteArray(w, c.Areas, [&](const CitmArea& a) {
      w.StartObject();
      Key(w, "areaId"), w.Int64(a.AreaId);
      Key(w, "blockIds"), Int64s(w, a.BlockIds);
      w.EndObject();
    });
    Key(w, "seatCategoryId"), w.Int64(c.SeatCategoryId);
    w.EndObject();
  });
  OptionalText(w, "seatMapImage", p.SeatMapImage);
  Key(w, "start"), w.Int64(p.Start);
  Key(w, "venueCode"), Text(w, p.VenueCode);
  w.EndObject();
}

// The full records, member by member through Fields (documents_binding.h); booleans as 1 and 0
// and absent optionals left out, as ours writes them.
void WriteValue(Writer& w, int64_t n) { w.Int64(n); }
void WriteValue(Writer& w, bool b) { Bool(w, b); }
void WriteValue(Writer& w, double d) { w.Double(d); }
void WriteValue(Writer& w, const std::string& text) { Text(w, text); }
// Declared ahead so that the record template below can see it. Without this, a vector member would
// be taken for a record there and handed to Fields.
template <class T>
void WriteValue(Writer& w, const std::vector<T>& items);

// Catches the types that no other overload fits better. For int64_t, bool, double and std::string
// the plain functions win, and for vectors the more specialized template does.
template <class R>
void WriteValue(Writer& w, const R& record) {
  w.StartObject();
  Fields(record, [&](std::string_view key, const auto& member) {
    // Only optional members have has_value. The test is made at compile time, so plain members
    // never need to compile the dereference.
    if constexpr (requires { member.has_value(); }) {
      if (member) Key(w, key), WriteValue(w, *member);
    } else {
      Key(w, key), WriteValue(w, member);
    }
    return false;
  });
  w.EndObject();
}

template <class T>
void WriteValue(Writer& w, const std::vector<T>& items) {
  WriteArray(w, items, [&](const T& item) { WriteValue(w, item); });
}

// Parses and binds while the document is alive on this stack. The result must own its text, since
// views into the document end with this call.
template <class T, class Bind>
T ReadDomWith(const std::string& text, Bind&& bind) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) throw std::runtime_error("RapidJSON: parse error");
  return bind(static_cast<const RValue&>(doc));
}

}  // namespace

size_t ParseDom(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) throw std::runtime_error("RapidJSON: parse error");
  // MemberCount needs an object at the root.
  return doc.MemberCount();
}

// Decodes strings inside the caller's buffer, which is overwritten: the text has to be copied
// afresh for each parse. The parse relies on the terminator that std::string keeps after its data.
size_t ParseInsitu(std::string& copy) {
  rapidjson::Document doc;
  doc.ParseInsitu(copy.data());
  if (doc.HasParseError()) throw std::runtime_error("RapidJSON: in-situ parse error");
  return doc.MemberCount();
}

StaticData ReadDom(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) throw std::runtime_error("RapidJSON: parse error");
  return BindStaticData<DomAccess>(static_cast<const RValue&>(doc));
}

StaticData ReadSax(const std::string& text) {
  StaticData data;
  SaxBinder binder(data);
  rapidjson::Reader reader;
  // This stream ends at the first zero byte, which c_str supplies after the text.
  rapidjson::StringStream stream(text.c_str());
  // Parse also fails when a handler returns false, so malformed text and an unexpected member end
  // in the same error. The partly filled data is dropped.
  if (!reader.Parse(stream, binder)) throw std::runtime_error("RapidJSON: SAX parse or bind error");
  return data;
}

// Appends to the buffer without clearing it, so a reused buffer still holds whatever was in it
// before.
void Write(const StaticData& data, rapidjson::StringBuffer& out) {
  Writer w(out);
  w.StartObject();
  Key(w, "v"), w.Int(data.Version);
  Key(w, "r");
  WriteArray(w, data.Rows, [&](const Row& row) { WriteRow(w, row); });
  w.EndObject();
}

}  // namespace bench::rapid

namespace bench::rapid {

Tweets ReadTweetsDom(const std::string& text) {
  return ReadDomWith<Tweets>(text, [](const RValue& root) { return BindTweets<DomAccess>(root); });
}

Citm ReadCitmDom(const std::string& text) {
  return ReadDomWith<Citm>(text, [](const RValue& root) { return BindCitm<DomAccess>(root); });
}

void Write(const Tweets& tweets, rapidjson::StringBuffer& out) {
  Writer w(out);
  w.StartObject();
  Key(w, "statuses");
  WriteArray(w, tweets.Statuses, [&](const Tweet& t) { WriteTweet(w, t); });
  w.EndObject();
}

FullTweets ReadFullTweetsDom(const std::string& text) {
  return ReadDomWith<FullTweets>(
      text, [](const RValue& root) { return BindFullTweets<DomAccess>(root); });
}

void Write(const FullTweets& tweets, rapidjson::StringBuffer& out) {
  Writer w(out);
  // One call covers the whole document: the overloads call each other down through records,
  // vectors and optionals.
  WriteValue(w, tweets);
}

void Write(const Citm& citm, rapidjson::StringBuffer& out) {
  Writer w(out);
  w.StartObject();
  Names(w, "areaNames", citm.AreaNames);
  Names(w, "audienceSubCategoryNames", citm.AudienceSubCategoryNames);
  Names(w, "blockNames", citm.BlockNames);
  Key(w, "events");
  w.StartObject();
  // The object's key comes from the map and the id inside it from the event, so the two are
  // written independently.
  for (const auto& [id, event] : citm.Events) Key(w, id), WriteEvent(w, event);
  w.EndObject();
  Key(w, "performances");
  WriteArray(w, citm.Performances, [&](const CitmPerformance& p) { WritePerformance(w, p); });
  Names(w, "seatCategoryNames", citm.SeatCategoryNames);
  Names(w, "subTopicNames", citm.SubTopicNames);
  Names(w, "subjectNames", citm.SubjectNames);
  Names(w, "topicNames", citm.TopicNames);
  Key(w, "topicSubTopics");
  w.StartObject();
  for (const auto& [id, ids] : citm.TopicSubTopics) Key(w, id), Int64s(w, ids);
  w.EndObject();
  Names(w, "venueNames", citm.VenueNames);
  w.EndObject();
}

}  // namespace bench::rapid
