# Runs with -P: PROGRAM (Zolvand.exe), OBJDUMP and WINDRES (MinGW-w64's).
# What a shop copies is one file: it needs no DLL but Windows' own, and it
# carries icon 128, its version and its manifest.
cmake_minimum_required(VERSION 3.25)
foreach(tool OBJDUMP WINDRES)
    if(NOT ${tool} OR ${tool} MATCHES "NOTFOUND$")
        message(FATAL_ERROR "${tool} not found (Debian package binutils-mingw-w64-x86-64)")
    endif()
endforeach()
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "${PROGRAM} was not built")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(windows_dlls KERNEL32.dll USER32.dll GDI32.dll COMCTL32.dll msvcrt.dll ADVAPI32.dll)
foreach(import ${imports})
    string(REPLACE "DLL Name: " "" dll "${import}")
    if(NOT dll IN_LIST windows_dlls)
        message(FATAL_ERROR "Zolvand.exe needs ${dll}, which Windows does not bring")
    endif()
endforeach()

execute_process(COMMAND ${WINDRES} -i ${PROGRAM} -O rc OUTPUT_VARIABLE resources
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres cannot read the resources of ${PROGRAM}")
endif()
foreach(expected "128 14 /\\* RT_GROUP_ICON \\*/" "1 VERSIONINFO" "VALUE \"ProductName\", \"Zolvand\""
                 "1 24 /\\* RT_MANIFEST \\*/")
    if(NOT resources MATCHES "${expected}")
        message(FATAL_ERROR "no resource matching '${expected}' in Zolvand.exe")
    endif()
endforeach()
string(REGEX MATCH "\\\"\\\\100\\\\100[^\n]*" largest "${resources}")
if(NOT largest)
    message(FATAL_ERROR "icon 128 has no 64 x 64 picture")
endif()

# The manifest is kept as its UTF-8 text.
file(STRINGS ${PROGRAM} manifest REGEX "asInvoker|dpiAware|Common-Controls")
string(JOIN " " manifest ${manifest})
foreach(expected "level=\"asInvoker\"" "<dpiAware[^>]*>true</dpiAware>"
                 "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"")
    if(NOT manifest MATCHES "${expected}")
        message(FATAL_ERROR "the manifest lacks ${expected}")
    endif()
endforeach()
message(STATUS "Zolvand.exe: Windows' own DLLs only; icon 128, version and manifest present")
