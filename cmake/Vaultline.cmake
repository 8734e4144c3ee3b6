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

# vl_add_library(NAME engine_core ALIAS engine::core SOURCES ... DEPS ... PRIVATE_DEPS ...)
# Headers are included as "engine/core/Foo.h" from the repository root.
function(vl_add_library)
    cmake_parse_arguments(A "" "NAME;ALIAS" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${A_NAME} ${A_SOURCES})
    add_library(${A_ALIAS} ALIAS ${A_NAME})
    target_include_directories(${A_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# vl_add_test(NAME engine_core_tests SOURCES ... DEPS ...): one GoogleTest executable, found by ctest.
# Parameterised cases are registered under their generated name (Suite.Test/just_under), never their printed
# value: a printed struct is a byte dump holding addresses, so the name would change from build to build.
function(vl_add_test)
    cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${A_NAME} ${A_SOURCES})
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${A_NAME} PRIVATE VAULTLINE_ASSETS_DIR="${VAULTLINE_ASSETS_DIR}"
                                                 VAULTLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${A_NAME} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# vl_add_bench(NAME engine_core_bench SOURCES ... DEPS ...): one Google Benchmark program.
function(vl_add_bench)
    cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${A_NAME} ${A_SOURCES})
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark)
    target_compile_definitions(${A_NAME} PRIVATE VAULTLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
