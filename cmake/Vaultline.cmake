# Adds every direct subfolder of DIR that holds a CMakeLists.txt, in name order, so a new engine or game
# library only needs its own folder.
# VAULTLINE_ONLY (a list of folder names such as "core;math") limits a developer's build to those
# libraries and their tests, so a half-written neighbour cannot break the configure step.
set(VAULTLINE_ONLY "" CACHE STRING "Build only these engine/game folders (empty: all)")

function(vl_wanted name out)
    if(VAULTLINE_ONLY STREQUAL "" OR name IN_LIST VAULTLINE_ONLY)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(vl_add_subdirectories dir)
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        vl_wanted("${child}" wanted)
        if(wanted AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt")
            add_subdirectory("${dir}/${child}")
        endif()
    endforeach()
endfunction()

# The warning set of the project's own code. Targets link it privately through the vl_add_* functions, so
# it never reaches third-party headers (those come in as system includes through imported targets).
add_library(vl_warnings INTERFACE)
target_compile_options(vl_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
                                             -Woverloaded-virtual $<$<BOOL:${VAULTLINE_WERROR}>:-Werror>)

# vl_add_library(NAME engine_core ALIAS engine::core SOURCES ... DEPS ... PRIVATE_DEPS ...)
# Headers are included as "engine/core/Foo.h" from the repository root.
# A static library that is always linked whole: component and record types (VL_COMPONENT, VL_RECORD) and
# frame hooks register themselves from static initialisers in their own .cpp files, which nothing else
# names, so a linker picking objects from an archive would drop them. Users link the ALIAS, which carries
# the whole-archive feature; the archive is then linked once, however many libraries depend on it. (Link
# the ALIAS only: CMake refuses one archive named both with and without the feature.)
function(vl_add_library)
    cmake_parse_arguments(A "" "NAME;ALIAS" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${A_NAME} STATIC ${A_SOURCES})
    target_include_directories(${A_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} vl_warnings)
    add_library(${A_NAME}_whole INTERFACE)
    target_link_libraries(${A_NAME}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${A_NAME}>")
    add_library(${A_ALIAS} ALIAS ${A_NAME}_whole)
endfunction()

# vl_add_executable(NAME vaultline SOURCES ... DEPS ...): a program of the project (the runner).
function(vl_add_executable)
    cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${A_NAME} ${A_SOURCES})
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} vl_warnings)
endfunction()

# vl_add_test(NAME engine_core_tests SOURCES ... DEPS ...): one GoogleTest executable, found by ctest.
# Parameterised cases are registered under their generated name (Suite.Test/just_under), never their printed
# value: a printed struct is a byte dump holding addresses, so the name would change from build to build.
function(vl_add_test)
    cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${A_NAME} ${A_SOURCES})
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main vl_warnings)
    target_compile_definitions(${A_NAME} PRIVATE VAULTLINE_ASSETS_DIR="${VAULTLINE_ASSETS_DIR}"
                                                 VAULTLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${A_NAME} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# vl_add_bench(NAME engine_core_bench SOURCES ... DEPS ...): one Google Benchmark program. Left out when
# VAULTLINE_ONLY leaves out a library it needs.
function(vl_add_bench)
    cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
    foreach(dep IN LISTS A_DEPS)
        if(dep MATCHES "^(engine|game)::" AND NOT TARGET ${dep})
            message(STATUS "${A_NAME} left out: ${dep} is not in this build")
            return()
        endif()
    endforeach()
    add_executable(${A_NAME} ${A_SOURCES})
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark vl_warnings)
    target_compile_definitions(${A_NAME} PRIVATE VAULTLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
