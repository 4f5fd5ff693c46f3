# What the Windows build takes from outside Debian's MinGW packages: the
# SQLite amalgamation (scripts/fetch-sqlite-amalgamation) compiled into the
# program, and the declarations of Debian's ibase.h for the Firebird client,
# which is loaded at run time.
set(ZOLVAND_SQLITE_DIR ${CMAKE_SOURCE_DIR}/third_party/sqlite CACHE PATH
    "Folder of the SQLite amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${ZOLVAND_SQLITE_DIR}/sqlite3.c)
    message(FATAL_ERROR "${ZOLVAND_SQLITE_DIR}/sqlite3.c not found: run scripts/setup")
endif()
add_library(zolvand_sqlite3 STATIC ${ZOLVAND_SQLITE_DIR}/sqlite3.c)
target_include_directories(zolvand_sqlite3 SYSTEM PUBLIC ${ZOLVAND_SQLITE_DIR})
target_compile_definitions(zolvand_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
# The amalgamation is not the project's code: its warnings are not ours.
target_compile_options(zolvand_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS zolvand_sqlite3)

# Only the header is used; the host's /usr/include must not reach the cross
# compiler, so the two declarations files are copied beside the build.
set(firebird_include ${CMAKE_BINARY_DIR}/firebird-include)
foreach(header ibase.h iberror.h)
    if(NOT EXISTS /usr/include/${header})
        message(FATAL_ERROR "/usr/include/${header} not found (Debian package firebird-dev)")
    endif()
    file(COPY /usr/include/${header} DESTINATION ${firebird_include})
endforeach()
set(FIREBIRD_INCLUDE_DIR ${firebird_include} CACHE PATH "" FORCE)
