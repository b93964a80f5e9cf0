# Helpers that keep one static library per source folder and one test
# executable per test folder, so a new file needs no CMake edit.

# castaway_check_includes(<target> <folder>)
# The layer check (tools/layercheck) reads the sources of <folder> as those
# of <target>: they may include headers of their own folder and of the
# libraries that <target> links, directly or through them. Libraries and
# test folders are registered by the helpers below; an executable calls it.
function(castaway_check_includes target folder)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set_property(GLOBAL APPEND PROPERTY CASTAWAY_CHECKED_TARGETS ${target})
  set_property(GLOBAL PROPERTY CASTAWAY_FOLDER_OF_${target} ${rel})
endfunction()

# Writes the registered targets, with their folders and the registered
# targets each links, for the layer check: build/<preset>/layercheck-targets.txt.
function(castaway_write_checked_targets)
  get_property(targets GLOBAL PROPERTY CASTAWAY_CHECKED_TARGETS)
  set(text "")
  foreach(target ${targets})
    get_property(folder GLOBAL PROPERTY CASTAWAY_FOLDER_OF_${target})
    get_property(archive GLOBAL PROPERTY CASTAWAY_ARCHIVE_OF_${target})
    if(NOT archive)
      set(archive ${target})
    endif()
    get_target_property(links ${archive} LINK_LIBRARIES)
    set(line "${target} ${folder}")
    foreach(link ${links})
      if(link IN_LIST targets)
        string(APPEND line " ${link}")
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layercheck-targets.txt CONTENT "${text}" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL castaway_write_checked_targets)

# castaway_library(<target> <folder> [SELF_REGISTERING] [DEPS <targets>...])
#
# SELF_REGISTERING: files of the folder register themselves at program start
# (the screens' static panel registrars) and may be referenced by nothing
# else, so every program that links the library takes all of its objects.
# The archive is then <target>_code, and <target> the name to link.
function(castaway_library target folder)
  cmake_parse_arguments(ARG "SELF_REGISTERING" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # A folder whose code is still to come builds as an empty library.
    set(sources ${PROJECT_BINARY_DIR}/empty_${target}.cpp)
    file(WRITE ${sources} "// ${folder} has no sources yet\n")
  endif()
  set(archive ${target})
  if(ARG_SELF_REGISTERING)
    set(archive ${target}_code)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
    # The layer check knows the library by the name that is linked.
    set_property(GLOBAL PROPERTY CASTAWAY_ARCHIVE_OF_${target} ${archive})
  endif()
  add_library(${archive} STATIC ${sources})
  target_include_directories(${archive} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${archive} PUBLIC ${ARG_DEPS})
  castaway_check_includes(${target} ${folder})
endfunction()

# Time limits of the tests, in seconds (CTest's TIMEOUT property). A test
# that hangs fails when its limit passes and is named in the summary,
# instead of holding the whole run until CI gives up. Each limit stands
# more than ten times above the slowest of its tests under the sanitizers
# on a loaded machine (10 s for a case, 6 s for a monkey seed), so it never
# trips on a slow two-core one; the test TestSuite.EveryTestHasATimeLimitOfItsOwn
# holds every test to a limit.
#  - CASTAWAY_CASE_TIMEOUT: one GoogleTest case (castaway_tests, the tools);
#  - CASTAWAY_PROGRAM_TIMEOUT: one run of a program (a script, a title
#    driver, a fuzz corpus), the default of castaway_default_timeouts();
#  - CASTAWAY_MONKEY_TIMEOUT: one monkey seed of 2000 random inputs, above
#    the minute after which the monkey reports a stuck step itself.
set(CASTAWAY_CASE_TIMEOUT 120)
set(CASTAWAY_PROGRAM_TIMEOUT 120)
set(CASTAWAY_MONKEY_TIMEOUT 300)

# castaway_default_timeouts(): every test added in the calling directory
# that has no TIMEOUT gets CASTAWAY_PROGRAM_TIMEOUT, once the directory is
# read to its end (so tests added after the call count too).
function(castaway_default_timeouts)
  cmake_language(DEFER CALL castaway_apply_default_timeouts)
endfunction()
function(castaway_apply_default_timeouts)
  get_directory_property(tests TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${CASTAWAY_PROGRAM_TIMEOUT})
    endif()
  endforeach()
endfunction()

# castaway_tests(<target> <folder> [DEPS <targets>...])
function(castaway_tests target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  castaway_check_includes(${target} ${folder})
  # castaway_test_main brings main() (tests/support/main/test_main.cpp).
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} castaway_test_main castaway_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    CASTAWAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CASTAWAY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test names as GoogleTest gives them: every parametrised suite names its
  # cases, so no printed parameter value is added to a name.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "CASTAWAY_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets"
               TIMEOUT ${CASTAWAY_CASE_TIMEOUT})
endfunction()
