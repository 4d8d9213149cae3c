# Precompiled headers for the targets of many units: the standard library, GoogleTest and the
# player's model, parsed once per target instead of once per unit. Only the sanitizer presets turn
# them on. A precompiled header differs from folder to folder (it holds the paths it was built
# from), so the compiler cache cannot hand a unit that uses one to another build folder: the
# default and developer builds, which share their objects with each other and with other clones,
# stay without. The warnings of the headers in it are not reported in the units that use it (they
# are system headers there); the default build and clang-tidy, which read them as every unit
# includes them, still do.
option(GAMECLIENT_PRECOMPILED_HEADERS "Precompile the headers most units of a target include" OFF)

set(gameclient_pch_standard
    <algorithm> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <tuple> <unordered_map> <utility> <variant> <vector>)
set(gameclient_pch_tests <gtest/gtest.h> <gmock/gmock.h>)
set(gameclient_pch_model [["json/record.h"]] [["game/models/gameplay/gameplay_model.h"]])

# gameclient_precompile_headers(): gives each target of many units the headers most of its units
# include (the compile launcher gives the compiler cache the sloppiness such compiles need).
function(gameclient_precompile_headers)
  if(NOT GAMECLIENT_PRECOMPILED_HEADERS)
    return()
  endif()
  set(model_targets game)
  set(core_targets core)
  if(GAMECLIENT_BUILD_TESTS)
    list(APPEND model_targets game_tests test_support apps_tests)
    list(APPEND core_targets core_tests json_tests base_tests plugins_tests)
  endif()
  foreach(target IN LISTS model_targets core_targets)
    if(NOT TARGET ${target})  # a test program without sources in a build of the threaded tests
      continue()
    endif()
    set(headers ${gameclient_pch_standard})
    if(target MATCHES "test")
      list(APPEND headers ${gameclient_pch_tests})
    endif()
    if(target IN_LIST model_targets)
      list(APPEND headers ${gameclient_pch_model})
    elseif(target STREQUAL "core")
      list(APPEND headers [["json/record.h"]])
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
    # The compiler cache needs clang's precompiled headers without a time stamp.
    target_compile_options(${target} PRIVATE
                           "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  endforeach()
endfunction()
