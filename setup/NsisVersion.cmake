# Whether makensis of the version it prints (makensis -VERSION) makes stubs
# with the fix for the uninstaller's temporary folder (CVE-2023-37378): a
# user who can write that folder could plant files that the elevated
# uninstaller then runs. Fixed upstream in 3.09; Debian carries the fix from
# 3.08-3+deb12u1 on.
function(ventalo_nsis_has_tempdir_fix version result)
  string(REGEX MATCH "^v?([0-9]+\\.[0-9]+)(-([0-9]+)(\\+deb[0-9]+u([0-9]+))?)?" matched "${version}")
  set(fixed FALSE)
  if(matched AND CMAKE_MATCH_1 VERSION_GREATER_EQUAL 3.09)
    set(fixed TRUE)
  elseif(matched AND CMAKE_MATCH_1 VERSION_EQUAL 3.08 AND CMAKE_MATCH_3)
    if(CMAKE_MATCH_3 GREATER_EQUAL 4 OR (CMAKE_MATCH_3 EQUAL 3 AND CMAKE_MATCH_5 GREATER_EQUAL 1))
      set(fixed TRUE)
    endif()
  endif()
  set(${result} ${fixed} PARENT_SCOPE)
endfunction()
