# Runs with -P: COMPILER, REPO_ROOT, SOURCES (comma-separated, relative to
# REPO_ROOT) and OUTPUT_DIR come from the test's command line.
if(NOT COMPILER OR COMPILER MATCHES "NOTFOUND$")
    message(FATAL_ERROR "x86_64-w64-mingw32-g++ not found (Debian package g++-mingw-w64-x86-64)")
endif()

string(REPLACE "," ";" sources "${SOURCES}")
list(APPEND sources tests/windows/LinkCheck.cpp)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(failed "")
set(objects "")
foreach(source ${sources})
    string(REPLACE "/" "_" object_name "${source}")
    set(object ${OUTPUT_DIR}/${object_name}.obj)
    file(REMOVE ${object})
    execute_process(
        COMMAND ${COMPILER} -c -std=c++17 -Wall -Wextra -Werror -fexec-charset=CP1251
                -I ${REPO_ROOT} ${REPO_ROOT}/${source} -o ${object}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT EXISTS ${object})
        list(APPEND failed ${source})
    else()
        message(STATUS "compiled for Windows: ${source}")
        list(APPEND objects ${object})
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "failed to compile for Windows: ${failed}")
endif()

# Linking finds a body that a Windows header's macro has renamed.
set(program ${OUTPUT_DIR}/LinkCheck.exe)
file(REMOVE ${program})
execute_process(COMMAND ${COMPILER} ${objects} -o ${program} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${program})
    message(FATAL_ERROR "the Windows bodies do not link into a program")
endif()
