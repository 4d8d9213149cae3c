#pragma once

// The input and output records of logic commands, created per request by the command. The plain
// forms are CmdInput<> and CmdOutput<>; CmdInput<T> and CmdOutput<T> add a value.

#include <string>
#include <utility>

namespace core {

template <class T = void>
struct CmdInput;

template <>
struct CmdInput<void> {
  CmdInput(std::string url, std::string httpMethod, bool outputCached)
      : Url(std::move(url)), HttpMethod(std::move(httpMethod)), IsOutputCached(outputCached) {}

  std::string Url;
  std::string HttpMethod;
  // True: the transport sends nothing and produces the output without a reply.
  bool IsOutputCached;
};

template <class T>
struct CmdInput : CmdInput<> {
  CmdInput(T value, std::string url, std::string httpMethod, bool outputCached)
      : CmdInput<>(std::move(url), std::move(httpMethod), outputCached), Value(std::move(value)) {}

  T Value;
};

template <class TOutput = void>
struct CmdOutput;

template <>
struct CmdOutput<void> {};

template <class TOutput>
struct CmdOutput : CmdOutput<> {
  explicit CmdOutput(TOutput output) : Output(std::move(output)) {}

  TOutput Output;
};

// The game's server commands also name the server method.
template <class T = void>
struct VelmoraCmdInput;

template <>
struct VelmoraCmdInput<void> : CmdInput<> {
  VelmoraCmdInput(std::string url, std::string serverMethod, std::string httpMethod,
                  bool outputCached)
      : CmdInput<>(std::move(url), std::move(httpMethod), outputCached),
        ServerMethod(std::move(serverMethod)) {}

  std::string ServerMethod;
};

template <class T>
struct VelmoraCmdInput : VelmoraCmdInput<> {
  VelmoraCmdInput(T value, std::string url, std::string serverMethod, std::string httpMethod,
                  bool outputCached)
      : VelmoraCmdInput<>(std::move(url), std::move(serverMethod), std::move(httpMethod),
                          outputCached),
        Value(std::move(value)) {}

  T Value;
};

template <class TOutput = void>
struct VelmoraCmdOutput;

template <>
struct VelmoraCmdOutput<void> : CmdOutput<> {};

template <class TOutput>
struct VelmoraCmdOutput : VelmoraCmdOutput<> {
  explicit VelmoraCmdOutput(TOutput value) : Value(std::move(value)) {}

  TOutput Value;
};

}  // namespace core
