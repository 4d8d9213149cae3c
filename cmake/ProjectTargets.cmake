# One library per source folder, one test executable per library. Sources are globbed so that
# adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on every build.

# Collects the .cc files below DIR, leaving out the sub-folders named after EXCLUDE.
function(gameclient_collect out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cc")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# gameclient_library(name dir deps... [EXCLUDE sub...]): a static library of the .cc files below
# dir (an interface library while the folder has headers only). Includes are relative to src/;
# only the test support library adds tests/ (scripts/check_includes.py holds the layer order).
function(gameclient_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  gameclient_collect(sources ${dir} EXCLUDE ${ARG_EXCLUDE})
  list(FILTER sources EXCLUDE REGEX "_test\\.cc$")  # tests beside their code go to gameclient_tests
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# gameclient_tests(name dir deps... [EXCLUDE sub...] [LABEL label]): one GoogleTest executable of
# the *_test.cc files below dir; every test case becomes a CTest test (with the label), so
# ctest -j runs them in parallel and each in a process of its own. With
# GAMECLIENT_THREADED_TESTS_ONLY, only the files that GAMECLIENT_THREADED_TESTS names
# (tests/threaded_tests.txt); the builds without sanitizers link the check that the list names
# every file whose tests start a thread or a program.
function(gameclient_tests name dir)
  cmake_parse_arguments(ARG "" "LABEL" "EXCLUDE" ${ARGN})
  gameclient_collect(sources ${dir} EXCLUDE ${ARG_EXCLUDE})
  list(FILTER sources INCLUDE REGEX "_test\\.cc$")
  if(GAMECLIENT_THREADED_TESTS_ONLY)
    set(threaded "")
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH unit "${PROJECT_SOURCE_DIR}" "${source}")
      if(unit IN_LIST GAMECLIENT_THREADED_TESTS)
        list(APPEND threaded "${source}")
      endif()
    endforeach()
    set(sources ${threaded})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} test_support GTest::gtest_main GTest::gmock)
  if(TARGET test_thread_check)
    target_link_libraries(${name} PRIVATE test_thread_check)
  endif()
  target_compile_options(${name} PRIVATE ${gameclient_test_code_options})
  target_link_options(${name} PRIVATE -rdynamic)
  set(properties TIMEOUT 120)
  if(ARG_LABEL)
    list(APPEND properties LABELS ${ARG_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# gameclient_compile_fail(test source library regex): a ctest that builds SOURCE against LIBRARY
# and passes when the build fails with a message matching REGEX. The builds share the build tree,
# so these tests never run at the same time.
function(gameclient_compile_fail test source library regex)
  add_executable(${test}_target EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${test}_target PRIVATE ${library})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${test}_target)
  set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION "${regex}" RESOURCE_LOCK build_tree)
endfunction()

# gameclient_all_targets(out folder): the targets of `folder` and of the folders below it.
function(gameclient_all_targets out folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    gameclient_all_targets(below "${subfolder}")
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# gameclient_pool_heavy_units(target...): moves the target's sources that GAMECLIENT_HEAVY_UNITS
# names into an object library of the heavy pool, compiled with the target's own flags. Call it
# once every source, flag and library of the targets is set.
function(gameclient_pool_heavy_units)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    # A sub-folder's target names its sources from its own folder; the object library, made
    # here, takes them by their full paths.
    get_target_property(folder ${target} SOURCE_DIR)
    set(light "")
    set(heavy "")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
      file(RELATIVE_PATH unit "${PROJECT_SOURCE_DIR}" "${path}")
      if(unit IN_LIST GAMECLIENT_HEAVY_UNITS)
        list(APPEND heavy "${path}")
      else()
        list(APPEND light "${source}")
      endif()
    endforeach()
    if(NOT heavy)
      continue()
    endif()
    add_library(${target}_heavy OBJECT ${heavy})
    set_property(TARGET ${target}_heavy PROPERTY JOB_POOL_COMPILE gameclient_heavy)
    # A heavy unit compiles alone in a batched build too: a heavy job has room for one.
    set_property(TARGET ${target}_heavy PROPERTY UNITY_BUILD OFF)
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(values ${target} ${property})
      if(values)
        set_property(TARGET ${target}_heavy PROPERTY ${property} "${values}")
      endif()
    endforeach()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(libraries)
      target_link_libraries(${target}_heavy PRIVATE ${libraries})
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${light} $<TARGET_OBJECTS:${target}_heavy>)
  endforeach()
endfunction()
