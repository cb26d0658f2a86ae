# Run by CTest in script mode: fails unless README.md holds EXAMPLE, word for word, as one whole
# C++ code block, so the example that the install test builds and runs is the one readers copy.
file(READ ${README} readme)
file(READ ${EXAMPLE} example)
# A checkout with Windows line ends has them in both files.
string(REPLACE "\r" "" readme "${readme}")
string(REPLACE "\r" "" example "${example}")
string(FIND "${readme}" "\n```cpp\n${example}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no ```cpp block that is ${EXAMPLE} word for word: copy the "
    "file into README.md's library example (or the example into the file) so they agree")
endif()
