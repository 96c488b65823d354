# cmake -P: the setup made with VENTALO_SIGN_COMMAND runs it on the finished
# setup and on the uninstaller it carries, and fails when the command fails.
# Defined by the caller: MAKENSIS, SCRIPT, WORK_DIR and MAKENSIS_ARGS (the
# build's definitions, a list).
set(log ${WORK_DIR}/signed.txt)
set(out ${WORK_DIR}/SignedSetup.exe)
file(REMOVE ${log} ${out})
set(ENV{VENTALO_SIGN_LOG} ${log})
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)

execute_process(COMMAND ${MAKENSIS} -V1 -WX -NOCD ${MAKENSIS_ARGS} -DVENTALO_OUTFILE=${out}
  "-DVENTALO_SIGN_COMMAND=${here}/fake-sign" ${SCRIPT} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${out})
  message(FATAL_ERROR "makensis with a signing command failed: ${result}")
endif()
file(STRINGS ${log} signed)
list(LENGTH signed count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the uninstaller and the setup to be signed, got: ${signed}")
endif()
list(GET signed 1 last)
if(NOT last STREQUAL out)
  message(FATAL_ERROR "the setup is signed last, once finished: ${signed}")
endif()

# A signing tool that fails fails the build.
file(REMOVE ${out})
execute_process(COMMAND ${MAKENSIS} -V1 -WX -NOCD ${MAKENSIS_ARGS} -DVENTALO_OUTFILE=${out}
  "-DVENTALO_SIGN_COMMAND=false" ${SCRIPT} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "makensis succeeded although signing failed")
endif()
