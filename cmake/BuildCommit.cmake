# Run at every build (cmake -P): writes OUTPUT, a header naming the commit
# the program is built from, as `git describe` gives it (a tag, or the
# commit's short hash, "-dirty" when the tree has uncommitted changes). A
# source tree that is not a git checkout of its own (a tarball, perhaps
# unpacked inside some other repository) says so instead. The header is
# rewritten only when its text changes, so an unchanged commit rebuilds
# nothing.
#
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<header> -P BuildCommit.cmake

# A script run with -P starts with no policies set; take the project's.
cmake_minimum_required(VERSION 3.25)

set(commit "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --tags --always --dirty
        OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(failed)
        set(commit "")
      endif()
    endif()
  endif()
endif()

if(commit STREQUAL "")
  set(description "built from a source tree without git history, commit unknown")
else()
  set(description "commit ${commit}")
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
"// Written by cmake/BuildCommit.cmake at build time; not kept in git.
#pragma once
#define CASTAWAY_BUILD_COMMIT \"@commit@\"
#define CASTAWAY_BUILD_DESCRIPTION \"@description@\"
" @ONLY)
