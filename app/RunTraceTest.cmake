# Runs one trace test (see bridal_add_trace_test in app/CMakeLists.txt):
#   cmake -DBRIDAL=... -DCHECK=... -DSCRIPT=... -DEXPECT=... -DWORK=... [-DARGS=a;b] -P RunTraceTest.cmake
# Plays the script headless into a trace in WORK, then checks the trace against EXPECT.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${BRIDAL}" --headless --script "${SCRIPT}" --trace "${WORK}/trace.jsonl" --writable "${WORK}/writable" ${ARGS}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bridal ended with status ${status}:\n${errors}")
endif()
execute_process(
  COMMAND "${CHECK}" "${WORK}/trace.jsonl" "${EXPECT}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE failures)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the trace (${WORK}/trace.jsonl) does not meet ${EXPECT}:\n${failures}")
endif()
message(STATUS "${output}")
