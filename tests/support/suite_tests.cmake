# Run after a test binary is built: one CTest entry per GoogleTest suite, so
# a process starts per suite rather than per case, each entry with its own
# time limit, and `ctest -R Suite` still picks suites out.
# Takes EXE, OUT, TIMEOUT and ENV (a list of NAME=value).
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # Suites start at the line's start and end with a dot; cases are indented.
  if(line MATCHES "^([^ .#][^ .]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
set(text "")
foreach(suite IN LISTS suites)
  string(APPEND text "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
         "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT} ENVIRONMENT [=[${ENV}]=])\n")
endforeach()
file(WRITE "${OUT}" "${text}")
