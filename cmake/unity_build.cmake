# Batched compiles: each target's sources compiled GAMECLIENT_UNITY_BATCH_SIZE at a time as one
# unit, so the headers they share are parsed once per batch. Only the sanitizer presets turn it
# on. A batch is a file of the build folder that names its sources by their absolute paths, so
# the compiler cache cannot hand it to another clone, and it changes whenever a source of the
# target is added: the default and developer builds, which share their objects with other clones
# and keep each unit within the budget of one compile, batch by measured weight instead
# (cmake/weighed_batches.cmake). The sources of a batch share their file scope: a file-local name
# (an anonymous namespace's, a `static` or `const` one, a file-scope `using`) is unique across the
# tree (STYLE.md), which the file_local_names test checks in every build.
option(GAMECLIENT_UNITY_BUILD "Compile the sources of each target in batches" OFF)
set(GAMECLIENT_UNITY_BATCH_SIZE 8 CACHE STRING "Sources in one batch of a batched build")
if(NOT GAMECLIENT_UNITY_BATCH_SIZE MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "GAMECLIENT_UNITY_BATCH_SIZE must be a positive number, not "
                      "'${GAMECLIENT_UNITY_BATCH_SIZE}'")
endif()
if(GAMECLIENT_UNITY_BUILD)
  # Targets made from here on take these as their UNITY_BUILD properties.
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${GAMECLIENT_UNITY_BATCH_SIZE})
endif()
