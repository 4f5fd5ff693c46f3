# Cross-builds the Windows program on Debian with MinGW-w64
# (g++-mingw-w64-x86-64). Everything is linked statically, so Zolvand.exe
# needs no DLL of the compiler beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZOLVAND_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOLVAND_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOLVAND_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOLVAND_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZOLVAND_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
