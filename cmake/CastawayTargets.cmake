# Helpers that keep one static library per source folder and one test
# executable per test folder, so a new file needs no CMake edit.

# castaway_library(<target> <folder> [DEPS <targets>...])
function(castaway_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # A folder whose code is still to come builds as an empty library.
    set(sources ${PROJECT_BINARY_DIR}/empty_${target}.cpp)
    file(WRITE ${sources} "// ${folder} has no sources yet\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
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
  # The test support library brings main() (tests/support/test_main.cpp).
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} castaway_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    CASTAWAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CASTAWAY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test names as GoogleTest gives them: every parametrised suite names its
  # cases, so no printed parameter value is added to a name.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "CASTAWAY_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
endfunction()
