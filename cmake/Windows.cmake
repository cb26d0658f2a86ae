# What a Windows build needs beyond the native one: the test framework and the command-line
# tool's header-only libraries come from Debian's host packages, since none is packaged for
# mingw-w64. See cmake/toolchains/ for the compilers.
if(NOT WIN32)
  return()
endif()

# Packages provided here are found through the redirect folder, which find_package searches
# before anything else, so the folders' own find_package calls stay as they are.
# The version check is the host package's own where it has one.
function(lasload_provide_package name version_script body)
  string(TOLOWER ${name} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake "${body}\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config-version.cmake "${version_script}\n")
endfunction()

set(LASLOAD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
if(LASLOAD_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${LASLOAD_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${LASLOAD_GTEST_SOURCE}: install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${LASLOAD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  file(STRINGS ${LASLOAD_GTEST_SOURCE}/CMakeLists.txt gtest_version REGEX "GOOGLETEST_VERSION [0-9.]+")
  string(REGEX MATCH "[0-9][0-9.]*" gtest_version "${gtest_version}")
  lasload_provide_package(GTest "set(PACKAGE_VERSION ${gtest_version})
if(PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()" "")
endif()

# The test programs cannot run where they are built (no wine for 32-bit here): list their tests
# when ctest runs, through CMAKE_CROSSCOMPILING_EMULATOR, not after linking.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Only these two header folders of the build machine, never all of /usr/include, whose C library
# headers would shadow mingw-w64's own.
if(CMAKE_CROSSCOMPILING)
  set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${host_headers})
  foreach(pkg "CLI11;CLI;CLI11::CLI11" "nlohmann_json;nlohmann;nlohmann_json::nlohmann_json")
    list(GET pkg 0 name)
    list(GET pkg 1 folder)
    list(GET pkg 2 target)
    if(EXISTS /usr/include/${folder})
      file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
      lasload_provide_package(${name} "include(/usr/share/cmake/${name}/${name}ConfigVersion.cmake OPTIONAL)" "if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})
endif()")
    endif()
  endforeach()
endif()
