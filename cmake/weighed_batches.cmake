# Weighed batches: the light sources of each target's folder compiled a few at a time as one
# unit, so that the headers they share are parsed, and their templates instantiated, once per
# batch. Sources of one module share most of that work: a batch of three inventory tests takes
# half their time apart. The default build turns it on; the sanitizer builds batch by count
# (cmake/unity_build.cmake) instead.
#
# Each batch stays within the budget of one unit (25 s and 1.2 GB): cmake/unit_weights.txt holds
# each source's last compile on its own (scripts/build_report.sh --weights), and a folder's
# sources, in name order, join a batch while its estimate, the heaviest member's time and memory
# plus a share of the others', stays within GAMECLIENT_BATCH_SECONDS and GAMECLIENT_BATCH_MIB.
# A source the list does not name (a new one) compiles alone until the list is made again, so a
# new heavy unit shows in the build report on its own; so do the heavy pool's units and a source
# with flags of its own. The build report holds every batch to a budget scaled by its sources.
#
# A batch is a file of the build folder that includes its sources by their paths from the source
# root and is written only when its list changes: another clone's build makes the same batches,
# so the compiler cache serves them across clones as it does single sources, and adding a source
# changes no batch. The sources of a batch share their file scope: a file-local name is unique
# across the tree (STYLE.md), which the file_local_names test checks in every build.
option(GAMECLIENT_WEIGHED_BATCHES "Compile each folder's light sources in batches of measured weight" OFF)
set(GAMECLIENT_BATCH_SECONDS 20 CACHE STRING "Estimated seconds of one weighed batch at most")
set(GAMECLIENT_BATCH_MIB 1100 CACHE STRING "Estimated compiler memory of one weighed batch at most, in MiB")
foreach(setting GAMECLIENT_BATCH_SECONDS GAMECLIENT_BATCH_MIB)
  if(NOT ${setting} MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${setting} must be a positive whole number, not '${${setting}}'")
  endif()
endforeach()
# Measured over the default build's 355 batches: a source beside the heaviest adds a tenth of its
# time alone and of its memory in half of them, but up to 0.58 of its time and 0.65 of its memory
# (two sources of little in common); the estimate takes six tenths of both.
set(gameclient_batch_time_share 6)
set(gameclient_batch_memory_share 6)

# Ends the open batch of gameclient_weigh_batches: a source alone stays as it was, two or more
# become a batch file in its place.
macro(gameclient_close_batch)
  list(LENGTH batch count)
  if(count EQUAL 1)
    list(APPEND kept "${PROJECT_SOURCE_DIR}/${batch}")
  else()
    # In the target's build folder, named after its first source as the target names it.
    list(GET batch 0 first)
    file(RELATIVE_PATH name "${folder}" "${PROJECT_SOURCE_DIR}/${first}")
    string(REGEX REPLACE "\\.cc$" ".batch${count}.cc" name "${name}")
    set(file "${binary_folder}/batches/${name}")
    set(content "// A batch of ${count} sources compiled as one unit (cmake/weighed_batches.cmake).\n")
    foreach(member IN LISTS batch)
      string(APPEND content "#include \"${member}\"\n")
      # Listed, so the folder's tools see it; compiled through the batch.
      set_property(SOURCE "${PROJECT_SOURCE_DIR}/${member}" DIRECTORY "${folder}"
                   PROPERTY HEADER_FILE_ONLY ON)
      list(APPEND kept "${PROJECT_SOURCE_DIR}/${member}")
    endforeach()
    set(old "")
    if(EXISTS "${file}")
      file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${file}" "${content}")
      math(EXPR written "${written} + 1")
    endif()
    # Its sources by their paths from the root. g++ takes every file but the unit's first as a
    # header and warns of a class that holds a type of the file's anonymous namespace, which
    # within one source file is sound: the sources compiled alone keep the warning.
    set_property(SOURCE "${file}" DIRECTORY "${folder}"
                 PROPERTY INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_property(SOURCE "${file}" DIRECTORY "${folder}"
                   PROPERTY COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    list(APPEND kept "${file}")
  endif()
  set(batch "")
endmacro()

# gameclient_weigh_batches(target...): batches the light sources of each target that builds
# objects. Call it last, once the heavy units are pooled.
function(gameclient_weigh_batches)
  if(NOT GAMECLIENT_WEIGHED_BATCHES OR GAMECLIENT_UNITY_BUILD)
    return()
  endif()
  set(weights_file "${PROJECT_SOURCE_DIR}/cmake/unit_weights.txt")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${weights_file}")
  file(STRINGS "${weights_file}" lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) ([0-9]+)\\.([0-9]) ([0-9]+)$")
      message(FATAL_ERROR "cmake/unit_weights.txt: not a unit, seconds and MiB: '${line}'")
    endif()
    # Times in tenths of a second: CMake's arithmetic is whole numbers.
    set("gameclient_weight_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}${CMAKE_MATCH_3};${CMAKE_MATCH_4}")
  endforeach()
  math(EXPR max_tenths "${GAMECLIENT_BATCH_SECONDS} * 10")
  set(written 0)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(excluded)
      continue()  # the compile-fail tests' programs: one source each, built on their own
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(binary_folder ${target} BINARY_DIR)
    set(kept "")
    set(batch "")
    set(batch_folder "")
    foreach(source IN LISTS sources)
      set(weight "")
      if(source MATCHES "\\.cc$" AND NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
        file(RELATIVE_PATH unit "${PROJECT_SOURCE_DIR}" "${path}")
        get_property(own_definitions SOURCE "${path}" DIRECTORY "${folder}"
                     PROPERTY COMPILE_DEFINITIONS SET)
        get_property(own_options SOURCE "${path}" DIRECTORY "${folder}" PROPERTY COMPILE_OPTIONS SET)
        if(DEFINED "gameclient_weight_${unit}" AND NOT own_definitions AND NOT own_options
           AND NOT unit MATCHES "^\\.\\./")
          set(weight ${gameclient_weight_${unit}})
          cmake_path(GET unit PARENT_PATH unit_folder)
        endif()
      endif()
      # Close the open batch when this source cannot join it.
      if(batch)
        set(joins FALSE)
        if(weight AND unit_folder STREQUAL batch_folder)
          list(GET weight 0 tenths)
          list(GET weight 1 mib)
          set(max_t ${batch_max_t})
          set(max_m ${batch_max_m})
          if(tenths GREATER max_t)
            set(max_t ${tenths})
          endif()
          if(mib GREATER max_m)
            set(max_m ${mib})
          endif()
          math(EXPR sum_t "${batch_sum_t} + ${tenths}")
          math(EXPR sum_m "${batch_sum_m} + ${mib}")
          math(EXPR est_t "${max_t} + (${sum_t} - ${max_t}) * ${gameclient_batch_time_share} / 10")
          math(EXPR est_m "${max_m} + (${sum_m} - ${max_m}) * ${gameclient_batch_memory_share} / 10")
          if(NOT est_t GREATER max_tenths AND NOT est_m GREATER GAMECLIENT_BATCH_MIB)
            set(joins TRUE)
          endif()
        endif()
        if(joins)
          list(APPEND batch "${unit}")
          set(batch_max_t ${max_t})
          set(batch_max_m ${max_m})
          set(batch_sum_t ${sum_t})
          set(batch_sum_m ${sum_m})
          continue()
        endif()
        gameclient_close_batch()
      endif()
      if(weight)
        set(batch "${unit}")
        set(batch_folder "${unit_folder}")
        list(GET weight 0 batch_max_t)
        list(GET weight 1 batch_max_m)
        set(batch_sum_t ${batch_max_t})
        set(batch_sum_m ${batch_max_m})
      else()
        list(APPEND kept "${source}")
      endif()
    endforeach()
    if(batch)
      gameclient_close_batch()
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  endforeach()
  if(written)
    message(STATUS "Weighed batches: ${written} batch files written")
  endif()
endfunction()
