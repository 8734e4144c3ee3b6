# Run as a test: cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P CheckFormat.cmake
# Fails, naming each file, when a source of the project differs from what .clang-format makes of it.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp"
     "${SOURCE_DIR}/apps/*.h" "${SOURCE_DIR}/apps/*.cpp" "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
     "${SOURCE_DIR}/bench/*.h" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")
list(SORT sources)
list(LENGTH sources count)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    # Each difference is reported as "file:line:col: error: code should be clang-formatted"; name each file once.
    string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" hits "${out}")
    set(files "")
    foreach(hit IN LISTS hits)
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${hit}")
        list(APPEND files "${file}")
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(LENGTH files n)
    list(JOIN files "\n  " listing)
    message(FATAL_ERROR "${n} of ${count} source files differ from .clang-format (run clang-format -i on them):\n  ${listing}")
endif()
message(STATUS "${count} source files match .clang-format")
