# Run by CTest in script mode: installs the build tree into STAGE_DIR, then configures, builds and
# runs the consumer project in WORK_DIR against that install only. Any failing step fails the test.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${ARGN}")
  endif()
endfunction()

# A stale stage or consumer build would hide a file that the install no longer provides.
file(REMOVE_RECURSE ${STAGE_DIR} ${WORK_DIR})

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR} --config ${CONFIG})

# The installed command runs from the prefix and tells the project's version.
if(TOOL)
  execute_process(COMMAND ${EMULATOR} ${STAGE_DIR}/${TOOL} --version
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(FIND "${said}" "lasload ${VERSION}" at)
  if(NOT status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${TOOL} --version gave ${status}: ${said}")
  endif()
endif()

set(configure_args -S ${CONSUMER_DIR} -B ${WORK_DIR} -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=${CONFIG}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_PREFIX_PATH=${STAGE_DIR}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DLASLOAD_EXPECTED_VERSION=${VERSION})
# A cross build searches its target's root only; a staging prefix is searched as it is.
if(TOOLCHAIN_FILE)
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -DCMAKE_STAGING_PREFIX=${STAGE_DIR})
endif()
run("consumer configure" ${CMAKE_COMMAND} ${configure_args})
run("consumer build" ${CMAKE_COMMAND} --build ${WORK_DIR} --config ${CONFIG})

# The consumer lists its programs, one per way of finding the library.
file(STRINGS ${WORK_DIR}/programs-${CONFIG}.txt programs)
if(NOT programs)
  message(FATAL_ERROR "the consumer build made no program")
endif()
foreach(program IN LISTS programs)
  run("${program}" ${EMULATOR} ${program} ${SCRATCH_FILE})
endforeach()
