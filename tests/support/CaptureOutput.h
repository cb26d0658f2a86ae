// What a writer of the outputs writes to a FILE*, captured in memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lasload_test {

template <class Write>
std::string Capture(Write write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  write(out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

}  // namespace lasload_test
