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

# The consumer is the README's example: it prints the depth and GR of the file it is given and
# exits 0 when the file loaded, 2 when part of its data was read, 1 when none could be. The full
# file's middle sample is a non-number, so its value is null only when the reader's question was
# answered yes; the short file's data end a sample early, so the well holds the two samples read
# (printed as they are); the missing file is never written.
set(header [=[~V
VERS.   2.0 :
WRAP.   NO  :
~W
STRT.M  1000.0 :
STOP.M  1001.0 :
STEP.M  0.5    :
NULL.   -999.25 :
~C
DEPT.M  :
GR  .GAPI :
~A
1000.0  81.5
1000.5  abc
]=])
get_filename_component(scratch_dir ${SCRATCH_FILE} DIRECTORY)
set(short_file ${scratch_dir}/short.las)
set(missing_file ${scratch_dir}/missing.las)
file(WRITE ${SCRATCH_FILE} "${header}1001.0  82.5\n")
file(WRITE ${short_file} "${header}")

# Runs program on file and fails unless it exits with status, prints exactly printed, and says
# why on stderr when the status is not 0.
function(expect program file status printed)
  execute_process(COMMAND ${EMULATOR} ${program} ${file}
    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")  # a Windows program's text output ends lines in CR LF
  if(NOT got STREQUAL status OR NOT out STREQUAL printed)
    message(FATAL_ERROR "${program} ${file}: exit ${got} (${status} expected), printed\n${out}"
      "(expected\n${printed})\nstderr:\n${err}")
  endif()
  if(NOT status EQUAL 0 AND err STREQUAL "")
    message(FATAL_ERROR "${program} ${file}: exit ${got} without a word on stderr")
  endif()
  message(STATUS "${program} ${file}: exit ${got}\n${out}${err}")
endfunction()

# The consumer lists its programs, one per way of finding the library.
file(STRINGS ${WORK_DIR}/programs-${CONFIG}.txt programs)
if(NOT programs)
  message(FATAL_ERROR "the consumer build made no program")
endif()
foreach(program IN LISTS programs)
  # The non-number answered past is a value lost: loaded with errors, which the consumer takes
  # for part of the data.
  expect(${program} ${SCRATCH_FILE} 2 "DEPT GR\n1000 81.5\n1000.5 -999.25\n1001 82.5\n")
  expect(${program} ${short_file} 2 "DEPT GR\n1000 81.5\n1000.5 -999.25\n")
  expect(${program} ${missing_file} 1 "")
endforeach()
