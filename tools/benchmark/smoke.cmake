# Keeps the benchmark working: makes a small data file and runs every
# measurement once. Nothing is timed here; the run only has to finish and
# print its table.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${MAKE_RECEIPTS} ${FOLDER} --count 2000 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-receipts failed: ${rc}")
endif()
execute_process(COMMAND ${BENCHMARK} ${FOLDER} --runs 1 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
file(REMOVE_RECURSE ${FOLDER})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "benchmark failed: ${rc}")
endif()
if(NOT out MATCHES "\\| operation \\| median \\|")
  message(FATAL_ERROR "benchmark printed no table")
endif()
