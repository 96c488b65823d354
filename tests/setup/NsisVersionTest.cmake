# cmake -P: the versions of makensis the build accepts and refuses.
include(${CMAKE_CURRENT_LIST_DIR}/../../setup/NsisVersion.cmake)
set(cases
  "v3.08-3+deb12u1=TRUE" "v3.08-3+deb12u2=TRUE" "v3.08-4=TRUE" "v3.09=TRUE" "v3.10-1=TRUE" "3.11=TRUE"
  "v3.08=FALSE" "v3.08-3=FALSE" "v3.08-2+deb11u1=FALSE" "v3.07-2+deb11u1=FALSE" "v2.51=FALSE" "=FALSE"
  "garbage=FALSE")
set(failed 0)
foreach(case IN LISTS cases)
  string(REGEX MATCH "^(.*)=(TRUE|FALSE)$" ignored "${case}")
  set(version "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  ventalo_nsis_has_tempdir_fix("${version}" actual)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "makensis '${version}': ${actual}, expected ${expected}")
    set(failed 1)
  endif()
endforeach()
