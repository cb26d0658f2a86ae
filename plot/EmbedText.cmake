# A text file of the source tree as a C++ string in the build tree, so that a page's script and
# style stay files of their own (edited, linted and diffed as such) yet the plot needs nothing
# beside the program at run time.
#
# Included: lasload_embed_text(<target> <file> <name>) generates <build>/embedded/<file>.h,
# defining lasload::<name> as a char array holding the file's bytes (a terminating zero after
# them), and lets the target include it as "<file>.h". The header is regenerated when the file
# changes.
# Run as a script (cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P EmbedText.cmake): writes it.
#
# Every byte is written as a hexadecimal escape: the text may hold any character, quotes,
# backslashes or what would end a raw string, and comes out byte for byte.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" length)
  set(body "")
  # 32 bytes to a line.
  set(offset 0)
  while(offset LESS length)
    string(SUBSTRING "${hex}" ${offset} 64 chunk)
    string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
    string(APPEND body "    \"${chunk}\"\n")
    math(EXPR offset "${offset} + 64")
  endwhile()
  if(body STREQUAL "")
    set(body "    \"\"\n")
  endif()
  get_filename_component(source ${INPUT} NAME)
  set(text "// Generated at build time from ${source}: edit that file, not this one.
#pragma once

namespace lasload {

inline constexpr char ${NAME}[] =
${body};

}  // namespace lasload
")
  file(WRITE ${OUTPUT} "${text}")
  return()
endif()

set(LASLOAD_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(lasload_embed_text target file name)
  set(input ${PROJECT_SOURCE_DIR}/${file})
  set(output ${PROJECT_BINARY_DIR}/embedded/${file}.h)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
      -P ${LASLOAD_EMBED_SCRIPT}
    DEPENDS ${input} ${LASLOAD_EMBED_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/embedded)
endfunction()
