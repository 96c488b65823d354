# cmake -P: the versions of makensis the build accepts (3.12 or later, as
# upstream and Debian print them) and refuses (older ones, Debian's patched
# 3.08 included, and anything that is not a version).
include(${CMAKE_CURRENT_LIST_DIR}/../../setup/NsisVersion.cmake)
set(cases
  "v3.12=TRUE" "3.12=TRUE" "v3.12-1=TRUE" "3.12-1=TRUE" "v3.12-1+b1=TRUE" "v3.13=TRUE" "v3.13-2~bpo12+1=TRUE"
  "v3.20=TRUE" "v4.00=TRUE"
  "v3.11=FALSE" "3.11-1=FALSE" "v3.10-1=FALSE" "v3.09=FALSE" "v3.08-3+deb12u1=FALSE" "v3.08-3+deb12u2=FALSE"
  "v3.08=FALSE" "v2.51=FALSE" "v3.1=FALSE" "v3.12beta=FALSE" "3.12 garbage=FALSE" "garbage=FALSE" "=FALSE")
set(failed 0)
foreach(case IN LISTS cases)
  string(REGEX MATCH "^(.*)=(TRUE|FALSE)$" ignored "${case}")
  set(version "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  ventalo_nsis_secures_pluginsdir("${version}" actual)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "makensis '${version}': ${actual}, expected ${expected}")
    set(failed 1)
  endif()
endforeach()
