# Cross-builds the same source tree for Windows with MinGW-w64 into
# <build>/windows, as part of every build, so the tests under Wine find
# Zolvand.exe and their Windows programs there.
include(ExternalProject)
set(ZOLVAND_WINDOWS_BUILD_DIR ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(zolvand_windows
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${ZOLVAND_WINDOWS_BUILD_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/MinGW-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DZOLVAND_SQLITE_DIR=${CMAKE_SOURCE_DIR}/third_party/sqlite
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
