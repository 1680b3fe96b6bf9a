# ERFA (the Sun's place for zhr and radiantmap) and HEALPix C++ (radiantmap's sky grid) as the
# targets ERFA::erfa and HEALPix::healpix.
#
# A Linux build links Debian's binary packages (liberfa-dev, libhealpix-cxx-dev).  The page
# (emscripten) and Windows (mingw-w64) have no build of them in Debian, so those builds compile
# them from Debian's own source packages of bookworm, fetched with `apt-get source` and unpacked
# with its patches by dpkg-source (cmake/fetch_debian_source.sh), once per build folder:
#   ERFA         every C source of its library (Makefile.am's liberfa_la_SOURCES);
#   HEALPix C++  healpix_base and healpix_tables with the cxxsupport files they call.
# The versions and the hashes of their .dsc files are pinned here: a build compiles the same
# sources wherever it fetches them.
include_guard(GLOBAL)

set(METEOR_ERFA_DEBIAN_VERSION 2.0.0-1)
set(METEOR_ERFA_DSC_SHA256 4ae18bd1282e612d8dd2f5cb6a4e3067fb2e50ad3bd199d3c65a1ca50cf2dc6d)
set(METEOR_HEALPIX_DEBIAN_VERSION 3.80.0-5)
set(METEOR_HEALPIX_DSC_SHA256 e5f138d475411acad32cf9c16f3e984aec21d88bab99ddbfd1c99ab1ad90efb3)
set(METEOR_DEBIAN_SOURCES ${CMAKE_BINARY_DIR}/debian-sources CACHE PATH
    "Where the build keeps the Debian source packages it fetched and unpacked")

# Fetches and unpacks PACKAGE at VERSION (if not done yet) and sets OUT_TREE to its folder.
function(meteor_debian_source package version dsc_sha256 out_tree)
  string(REGEX REPLACE "-[^-]+$" "" upstream_version ${version})
  set(tree ${METEOR_DEBIAN_SOURCES}/${package}-${upstream_version})
  execute_process(
    COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch_debian_source.sh
            ${METEOR_DEBIAN_SOURCES} ${package} ${version} ${dsc_sha256} ${tree}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Debian's source package ${package} ${version} could not be fetched "
                        "and unpacked (needs apt-get and dpkg-source, from dpkg-dev)")
  endif()
  set(${out_tree} ${tree} PARENT_SCOPE)
endfunction()

# Third-party code is compiled as its authors wrote it: no warnings of ours over it.
function(meteor_third_party_flags target)
  target_compile_options(${target} PRIVATE -w)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
  find_library(ERFA_LIBRARY erfa REQUIRED)
  find_path(ERFA_INCLUDE_DIR erfa.h REQUIRED)
  add_library(ERFA::erfa UNKNOWN IMPORTED)
  set_target_properties(ERFA::erfa PROPERTIES IMPORTED_LOCATION ${ERFA_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${ERFA_INCLUDE_DIR})

  find_path(HEALPIX_INCLUDE_DIR healpix_base.h PATH_SUFFIXES healpix_cxx REQUIRED)
  find_library(HEALPIX_LIBRARY healpix_cxx REQUIRED)
  add_library(HEALPix::healpix UNKNOWN IMPORTED)
  set_target_properties(HEALPix::healpix PROPERTIES IMPORTED_LOCATION ${HEALPIX_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${HEALPIX_INCLUDE_DIR})
  return()
endif()

enable_language(C)

# ERFA: the sources of its library as its Makefile.am lists them, and the config.h that its
# configure script would write (only erfaversion.c reads it).
meteor_debian_source(erfa ${METEOR_ERFA_DEBIAN_VERSION} ${METEOR_ERFA_DSC_SHA256} erfa_tree)
file(READ ${erfa_tree}/src/Makefile.am erfa_makefile)
string(REGEX MATCH "liberfa_la_SOURCES =([^=]*)\n\n" erfa_sources_text "${erfa_makefile}")
string(REGEX MATCHALL "[a-z0-9_]+\\.c" erfa_sources "${CMAKE_MATCH_1}")
list(TRANSFORM erfa_sources PREPEND ${erfa_tree}/src/)
file(READ ${erfa_tree}/configure.ac erfa_configure)
string(REGEX MATCH "AC_INIT\\(\\[erfa\\],\\[(([0-9]+)\\.([0-9]+)\\.([0-9]+))\\]\\)" _ "${erfa_configure}")
set(ERFA_CONFIG_H "#define PACKAGE_VERSION \"${CMAKE_MATCH_1}\"
#define PACKAGE_VERSION_MAJOR ${CMAKE_MATCH_2}
#define PACKAGE_VERSION_MINOR ${CMAKE_MATCH_3}
#define PACKAGE_VERSION_MICRO ${CMAKE_MATCH_4}
")
string(REGEX MATCH "AC_DEFINE\\(\\[SOFA_VERSION\\], \\[(\"[0-9]+\")\\]" _ "${erfa_configure}")
string(APPEND ERFA_CONFIG_H "#define SOFA_VERSION ${CMAKE_MATCH_1}\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/erfa-config/config.h CONTENT "${ERFA_CONFIG_H}")
add_library(erfa_from_debian STATIC ${erfa_sources})
target_compile_definitions(erfa_from_debian PRIVATE HAVE_CONFIG_H)
target_include_directories(erfa_from_debian PRIVATE ${CMAKE_BINARY_DIR}/erfa-config)
target_include_directories(erfa_from_debian SYSTEM INTERFACE ${erfa_tree}/src)
meteor_third_party_flags(erfa_from_debian)
add_library(ERFA::erfa ALIAS erfa_from_debian)

# HEALPix C++: the pixel scheme and its queries, without FITS, spherical harmonics or OpenMP.
meteor_debian_source(healpix-cxx ${METEOR_HEALPIX_DEBIAN_VERSION} ${METEOR_HEALPIX_DSC_SHA256}
                     healpix_tree)
add_library(healpix_from_debian STATIC
  ${healpix_tree}/Healpix_cxx/healpix_base.cc
  ${healpix_tree}/Healpix_cxx/healpix_tables.cc
  ${healpix_tree}/cxxsupport/geom_utils.cc
  ${healpix_tree}/cxxsupport/pointing.cc
  ${healpix_tree}/cxxsupport/string_utils.cc
  ${healpix_tree}/cxxsupport/error_handling.cc)
target_include_directories(healpix_from_debian SYSTEM PUBLIC
  ${healpix_tree}/Healpix_cxx ${healpix_tree}/cxxsupport)
meteor_third_party_flags(healpix_from_debian)
add_library(HEALPix::healpix ALIAS healpix_from_debian)
