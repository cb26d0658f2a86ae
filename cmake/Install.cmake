# Install rules: the public headers, the static library and the lasload command, with a CMake
# package (find_package(lasload) gives lasload::core) and a pkg-config file.
#
# Headers include each other by folder ("reader/HuxReaderLAS.h"), so they keep their folders
# under include/lasload/, which is the installed include directory.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LASLOAD_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/lasload)
set(LASLOAD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/lasload)

# The public headers: the host operations, the well model, the readers and the database fields,
# and every header they include, found by following their includes; internal headers stay out.
set(LASLOAD_PUBLIC_HEADERS)
file(GLOB public_roots ${PROJECT_SOURCE_DIR}/host/*.h ${PROJECT_SOURCE_DIR}/wellmodel/*.h
  ${PROJECT_SOURCE_DIR}/dbload/*.h)
list(APPEND public_roots ${PROJECT_SOURCE_DIR}/reader/HuxReaderLAS.h
  ${PROJECT_SOURCE_DIR}/reader/HuxReaderPim.h)
set(pending ${public_roots})
while(pending)
  list(POP_FRONT pending header)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
  if(relative IN_LIST LASLOAD_PUBLIC_HEADERS)
    continue()
  endif()
  list(APPEND LASLOAD_PUBLIC_HEADERS ${relative})
  file(STRINGS ${header} includes REGEX "^#include \"[a-z][a-z0-9]*/[A-Za-z0-9_]+\\.h\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
      list(APPEND pending ${PROJECT_SOURCE_DIR}/${included})
    endif()
  endforeach()
endwhile()
list(SORT LASLOAD_PUBLIC_HEADERS)
foreach(header IN LISTS LASLOAD_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${LASLOAD_INSTALL_INCLUDEDIR}/${folder})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/generated/lasload/Version.h
  DESTINATION ${LASLOAD_INSTALL_INCLUDEDIR}/lasload)

target_include_directories(lasload_core PUBLIC
  $<INSTALL_INTERFACE:${LASLOAD_INSTALL_INCLUDEDIR}>)
set_target_properties(lasload_core PROPERTIES EXPORT_NAME core)

# The warning flags stay in this build; only the options' link flags (the sanitizer runtime of a
# sanitizer build) are needed by whoever links the static library.
get_target_property(LASLOAD_LINK_OPTIONS lasload_options INTERFACE_LINK_OPTIONS)
if(LASLOAD_LINK_OPTIONS)
  target_link_options(lasload_core INTERFACE "$<INSTALL_INTERFACE:${LASLOAD_LINK_OPTIONS}>")
else()
  set(LASLOAD_LINK_OPTIONS "")
endif()

install(TARGETS lasload_core EXPORT lasloadTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT lasloadTargets NAMESPACE lasload:: DESTINATION ${LASLOAD_INSTALL_CMAKEDIR})

if(TARGET lasload)
  install(TARGETS lasload RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/lasloadConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lasloadConfig.cmake
  INSTALL_DESTINATION ${LASLOAD_INSTALL_CMAKEDIR})
# Before 1.0 a minor release may change the interface, so only the same minor version matches.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lasloadConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lasloadConfig.cmake
  ${PROJECT_BINARY_DIR}/lasloadConfigVersion.cmake
  DESTINATION ${LASLOAD_INSTALL_CMAKEDIR})

# The pkg-config file finds its prefix from where it lies, so a staged or moved install works.
file(RELATIVE_PATH LASLOAD_PC_PREFIX
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" LASLOAD_PC_PREFIX "${LASLOAD_PC_PREFIX}")
file(RELATIVE_PATH LASLOAD_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH LASLOAD_PC_INCLUDEDIR
  ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR}/lasload)
list(JOIN LASLOAD_LINK_OPTIONS " " LASLOAD_PC_LINK_OPTIONS)
if(LASLOAD_PC_LINK_OPTIONS)
  string(PREPEND LASLOAD_PC_LINK_OPTIONS " ")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/lasload.pc.in ${PROJECT_BINARY_DIR}/lasload.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lasload.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
