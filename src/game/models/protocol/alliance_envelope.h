#pragma once

// The alliance envelope: what every alliance command sends and receives around its own input and
// output. AllianceRequestDto<T> and AllianceResponseDto<T> add the command's value under "o";
// AllianceRequestDto<> and AllianceResponseDto<> are the plain forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/models/commands/cmd_input_output.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "json/record.h"

namespace game {

template <class T = void>
struct AllianceRequestDto;

template <>
struct AllianceRequestDto<void> {
  int64_t AllianceId = 0;
  int64_t KnownAllianceRevision = 0;

  JSON_RECORD(AllianceRequestDto, JF(AllianceId, "i"), JF(KnownAllianceRevision, "r"));
};

template <class T>
struct AllianceRequestDto : AllianceRequestDto<> {
  explicit AllianceRequestDto(T value) : Value(std::move(value)) {}

  T Value;

  JSON_RECORD_BASE(AllianceRequestDto, AllianceRequestDto<>, JF(Value, "o"));

 private:
  AllianceRequestDto() = default;
};

template <class T = void>
struct AllianceResponseDto;

template <>
struct AllianceResponseDto<void> {
  int64_t AllianceRevision = 0;  // 0: the reply states none
  // The alliance's whole state, with a full update; the model takes it over.
  std::shared_ptr<game::AllianceGameData> AllianceGameData;
  std::optional<std::string> Name;  // taken with a full update

  JSON_RECORD(AllianceResponseDto, JF(AllianceRevision, "v"), JF(AllianceGameData, "d"),
              JF(Name, "n"));
};

template <class T>
struct AllianceResponseDto : AllianceResponseDto<> {
  T Value{};

  JSON_RECORD_BASE(AllianceResponseDto, AllianceResponseDto<>, JF(Value, "o"));
};

// The command input and output of an alliance command: the envelope is the value.
template <class TRequestDto>
struct AllianceCmdInput : core::VelmoraCmdInput<TRequestDto> {
  using core::VelmoraCmdInput<TRequestDto>::VelmoraCmdInput;
};

template <class TResponseDto>
struct AllianceCmdOutput : core::VelmoraCmdOutput<TResponseDto> {
  using core::VelmoraCmdOutput<TResponseDto>::VelmoraCmdOutput;
};

}  // namespace game
