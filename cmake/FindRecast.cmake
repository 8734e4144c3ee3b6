# Finds Recast (navigation-mesh building) and Detour (queries on the built mesh); the Debian package ships
# neither a CMake package nor a pkg-config file.
#
# Imported targets: Recast::Recast and Recast::Detour, whose headers come in as system includes so their
# warnings stay out of ours. Headers are included by bare name ("Recast.h", "DetourNavMesh.h").
# Variables: Recast_FOUND, Recast_INCLUDE_DIR, Recast_LIBRARY, Recast_Detour_LIBRARY.
find_path(Recast_INCLUDE_DIR NAMES Recast.h DetourNavMesh.h PATH_SUFFIXES recastnavigation)
find_library(Recast_LIBRARY NAMES Recast)
find_library(Recast_Detour_LIBRARY NAMES Detour)
mark_as_advanced(Recast_INCLUDE_DIR Recast_LIBRARY Recast_Detour_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_LIBRARY Recast_Detour_LIBRARY Recast_INCLUDE_DIR)

function(_recast_import target location)
    if(NOT TARGET ${target})
        add_library(${target} UNKNOWN IMPORTED)
        set_target_properties(${target} PROPERTIES
            IMPORTED_LOCATION "${location}"
            INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}"
            INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
endfunction()

if(Recast_FOUND)
    _recast_import(Recast::Recast "${Recast_LIBRARY}")
    _recast_import(Recast::Detour "${Recast_Detour_LIBRARY}")
endif()
