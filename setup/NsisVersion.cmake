# Whether makensis of the version it prints (makensis -VERSION: "v3.12",
# Debian's "v3.12-1") makes stubs that keep $PLUGINSDIR out of a user's hands.
# The setup runs its helper as SYSTEM from there and loads its plugins from
# there: before 3.11 a user could win the race in which the stub creates it in
# the temporary folder (CVE-2025-43715), and before 3.12 an elevated stub may
# fall back to a temporary folder a user can create (CVE-2026-42171). No
# distribution's older version counts: Debian's 3.08-3+deb12u1 fixed neither.
function(ventalo_nsis_secures_pluginsdir version result)
  string(REGEX MATCH "^v?([0-9]+\\.[0-9]+)(-[0-9][0-9A-Za-z.+~]*)?$" matched "${version}")
  set(secure FALSE)
  if(matched AND CMAKE_MATCH_1 VERSION_GREATER_EQUAL 3.12)
    set(secure TRUE)
  endif()
  set(${result} ${secure} PARENT_SCOPE)
endfunction()
