# The skin's pictures from their one list, pictures.txt: the resource script's
# IMAGE lines (SkinPictures.rc) and the C++ table of the code that goes through
# every picture (SkinPictureTable.h) are made from it when the build is
# configured, and again whenever it changes. The rules for a line are those of
# picture_table.py, which the artwork scripts read it with: every picture has
# one IMAGE line in each set of the "sets" line, the set of factor k named
# <NAME>_<k>X from the file <k>x/<NAME>.png (the design set, 1, as <NAME> from
# <NAME>.png).
#
# Sets VENTALO_MGR_PICTURE_INPUTS (the pictures' PNG files and the generated
# resource script: what a resource script including them depends on) and
# defines ventalo_mgr_pictures, whose users find images.rc, the pictures and
# the generated files.
set(picture_table ${CMAKE_CURRENT_LIST_DIR}/pictures.txt)
set(picture_output_dir ${CMAKE_CURRENT_BINARY_DIR}/res)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${picture_table})

file(STRINGS ${picture_table} picture_lines)
set(picture_names "")
set(picture_factors "")
set(VENTALO_MGR_PICTURE_INPUTS ${picture_output_dir}/SkinPictures.rc)
set(SKIN_PICTURE_RC_LINES "")
set(SKIN_PICTURE_ROWS "")
# The sets come first, so that every picture line below knows them.
foreach(line IN LISTS picture_lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^sets(([ \t]+[1-9][0-9]*)+)$")
    if(NOT picture_factors STREQUAL "")
      message(FATAL_ERROR "${picture_table}: a second sets line")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" factors)
    string(REGEX REPLACE "[ \t]+" ";" picture_factors "${factors}")
    set(previous 0)
    foreach(factor IN LISTS picture_factors)
      if(factor LESS_EQUAL previous OR (previous EQUAL 0 AND NOT factor EQUAL 1))
        message(FATAL_ERROR "${picture_table}: the sets are 1 and larger factors in rising order: ${line}")
      endif()
      set(previous ${factor})
    endforeach()
  endif()
endforeach()
if(picture_factors STREQUAL "")
  message(FATAL_ERROR "${picture_table}: no sets line")
endif()
string(REPLACE ";" ", " SKIN_PICTURE_SET_FACTORS "${picture_factors}")
foreach(line IN LISTS picture_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^sets[ \t]")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Z][A-Z0-9_]*)[ \t]+([1-9][0-9]*)[ \t]+([1-9][0-9]*)[ \t]+(opaque|cutout)$")
    message(FATAL_ERROR "${picture_table}: not a picture line: ${line}")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(width ${CMAKE_MATCH_2})
  set(height ${CMAKE_MATCH_3})
  set(opaque false)
  if(CMAKE_MATCH_4 STREQUAL "opaque")
    set(opaque true)
  endif()
  if(name IN_LIST picture_names)
    message(FATAL_ERROR "${picture_table}: ${name} is listed twice")
  endif()
  list(APPEND picture_names ${name})
  set(set_names "")
  foreach(factor IN LISTS picture_factors)
    if(factor EQUAL 1)
      set(resource ${name})
      set(file ${name}.png)
    else()
      set(resource ${name}_${factor}X)
      set(file ${factor}x/${name}.png)
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/${file})
      message(FATAL_ERROR "${picture_table}: ${name} has no file ${file}")
    endif()
    list(APPEND VENTALO_MGR_PICTURE_INPUTS ${CMAKE_CURRENT_LIST_DIR}/${file})
    string(APPEND SKIN_PICTURE_RC_LINES "${resource} IMAGE \"${file}\"\n")
    string(APPEND set_names "L\"${resource}\", ")
  endforeach()
  string(REGEX REPLACE ", $" "" set_names "${set_names}")
  string(APPEND SKIN_PICTURE_ROWS "    {L\"${name}\", ${width}, ${height}, ${opaque}, {${set_names}}},\n")
endforeach()

# Written only when their contents change, so that an unchanged table
# rebuilds nothing.
file(CONFIGURE OUTPUT ${picture_output_dir}/SkinPictures.rc
  CONTENT "// Made by the build from pictures.txt.\n@SKIN_PICTURE_RC_LINES@" @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/SkinPictureTable.h.in ${picture_output_dir}/SkinPictureTable.h @ONLY)

add_library(ventalo_mgr_pictures INTERFACE)
target_include_directories(ventalo_mgr_pictures INTERFACE ${CMAKE_CURRENT_LIST_DIR} ${picture_output_dir})
