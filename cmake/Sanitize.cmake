# VAULTLINE_SANITIZE: address and undefined-behaviour sanitizers on every target of the build, not only
# those made by the vl_add_* functions, since a sanitized program needs the runtime on every link line. The
# first fault stops the program, so a test that meets one fails instead of printing a line nobody reads.
if(NOT VAULTLINE_SANITIZE)
    return()
endif()

set(vl_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc leaves float-to-int overflow out of "undefined"; clang has it in.
    list(APPEND vl_sanitize_flags -fsanitize=float-cast-overflow)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # With its function-type check on, clang 14 fails to assemble coroutines ("cannot represent a
    # difference across sections").
    list(APPEND vl_sanitize_flags -fno-sanitize=function)
endif()
add_compile_options(${vl_sanitize_flags})
add_link_options(${vl_sanitize_flags})
