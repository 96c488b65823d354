# Shipped build: 32-bit Windows programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VENTALO_TRIPLET i686-w64-mingw32)
set(VENTALO_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
