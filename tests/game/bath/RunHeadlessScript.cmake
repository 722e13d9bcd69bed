# Runs `bridal` headless on a script and checks the trace it writes against expectations.
#   cmake -DBRIDAL=... -DCHECK=... -DSCENE=... -DSCRIPT=... -DEXPECT=... -DWORK=... -P RunHeadlessScript.cmake
# SCENE is the scene the run starts at; WORK a scratch folder (remade) for the trace and settings.
foreach(var BRIDAL CHECK SCENE SCRIPT EXPECT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${BRIDAL} --headless --seed 1 --scene ${SCENE} --script ${SCRIPT} --trace ${WORK}/trace.jsonl
          --writable ${WORK}/writable
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE run_status
  ERROR_VARIABLE run_errors)
if(NOT run_status EQUAL 0)
  message(FATAL_ERROR "bridal ended with ${run_status}:\n${run_errors}")
endif()
execute_process(
  COMMAND ${CHECK} ${WORK}/trace.jsonl ${EXPECT}
  RESULT_VARIABLE check_status
  OUTPUT_VARIABLE check_output
  ERROR_VARIABLE check_errors)
if(NOT check_status EQUAL 0)
  message(FATAL_ERROR "the trace ${WORK}/trace.jsonl does not hold:\n${check_errors}")
endif()
message(STATUS "${check_output}")
