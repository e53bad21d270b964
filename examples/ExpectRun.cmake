# Runs PROGRAM with ARGS and checks its exit status and standard error.
#   cmake -DPROGRAM=P -DARGS=a;b -DEXPECT_STATUS=N -DEXPECT_STDERR=REGEX -P ExpectRun.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${EXPECT_STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_STDERR}':\n${err}")
endif()
