#pragma once

// The defining companion of JSON_RECORD_DECL: in the record's own source file,
//
//   JSON_RECORD_DEFINE(game::SignInResultDto);
//
// at namespace scope compiles the record's contract once for every output and source that
// json/record.h lists (JSON_APART_OUTPUTS_, JSON_APART_SOURCES_); the record's key checks fail
// here as they fail where JSON_RECORD is used.

#include "json/contracts/contracts.h"
#include "json/readers/json_reader_str.h"
#include "json/readers/tree_walker.h"
#include "json/writers/buf_out.h"
#include "json/writers/json2_writer.h"
#include "json/writers/str_out.h"

// NOLINTBEGIN(bugprone-macro-parentheses): T, Out and Src are types, not expressions.
#define JSON_RECORD_DEFINE_WRITE_(T, Out)                                     \
  void T::json_write(::json::Out& out, const T& obj, ::json::WriteCtx& ctx) { \
    ::json::record_entry<T>::Write(out, obj, ctx);                            \
  }
#define JSON_RECORD_DEFINE_READ_(T, Src)                                                     \
  void T::json_read(::json::Src& src, ::json::JsonToken token, T& obj, ::json::ReadCtx& ctx, \
                    ::json::ReadForm form) {                                                 \
    ::json::record_entry<T>::Read(src, token, obj, ctx, form);                               \
  }

#define JSON_RECORD_DEFINE(T)   \
  JSON_RECORD_DEFINE_WRITES(T); \
  JSON_RECORD_DEFINE_READS(T)
// The two halves of JSON_RECORD_DEFINE, for a record whose contract is too heavy for one unit:
// each said once, in two source files of the record.
#define JSON_RECORD_DEFINE_WRITES(T)                \
  JSON_APART_OUTPUTS_(JSON_RECORD_DEFINE_WRITE_, T) \
  static_assert(::json::access::CompiledApart<T>(), "JSON_RECORD_DEFINE needs JSON_RECORD_DECL")
#define JSON_RECORD_DEFINE_READS(T)                \
  JSON_APART_SOURCES_(JSON_RECORD_DEFINE_READ_, T) \
  static_assert(::json::access::CompiledApart<T>(), "JSON_RECORD_DEFINE needs JSON_RECORD_DECL")
// NOLINTEND(bugprone-macro-parentheses)
