/*
 * Turns a fuzzer's bytes into a load's settings and file content, and supplies the surroundings
 * such a load needs. SplitReaderInput cuts the input into flags, an answer mask and the file
 * bytes; ProfileOf picks the reading profile from those flags, and ScriptedAnswers replies to
 * message boxes from the mask while it lives. WriteScratch puts bytes on disk under one of two
 * paths that carry the process id. A broken expectation ends in Fail, which aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

constexpr std::size_t kOptionBytes = 5;

std::string ScratchDir() {
  if (const char* dir = std::getenv("LASLOAD_FUZZ_DIR"); dir && *dir) return dir;
  struct stat info {};
  if (::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  if (const char* dir = std::getenv("TMPDIR"); dir && *dir) return dir;
  return "/tmp";
}

// The scratch paths of this process, removed at a normal exit. A crashed run leaves its files;
// scripts/fuzz gives every run a folder of its own and removes it.
struct ScratchFiles {
  std::string paths[2];
  ScratchFiles() {
    const std::string base = ScratchDir() + "/lasload-fuzz-" + std::to_string(::getpid());
    paths[0] = base + "-0";
    paths[1] = base + "-1";
  }
  ~ScratchFiles() {
    for (const std::string& path : paths) std::remove(path.c_str());
  }
};

ScratchFiles& Scratch() {
  static ScratchFiles files;
  return files;
}

}  // namespace

// Input shorter than five bytes is padded with zeros, so every size is accepted. The file part
// points into data without a copy, so data must outlive the result. Bytes 04 05 00 00 00 give
// flags 4 and, low byte first, answers 5.
ReaderInput SplitReaderInput(const std::uint8_t* data, std::size_t size) {
  ReaderInput input;
  std::uint8_t options[kOptionBytes] = {};
  if (size > 0) std::memcpy(options, data, size < kOptionBytes ? size : kOptionBytes);
  input.flags = options[0];
  input.answers =
      static_cast<std::uint32_t>(options[1]) | static_cast<std::uint32_t>(options[2]) << 8 |
      static_cast<std::uint32_t>(options[3]) << 16 | static_cast<std::uint32_t>(options[4]) << 24;
  if (size > kOptionBytes) {
    input.file = data + kOptionBytes;
    input.fileSize = size - kOptionBytes;
  }
  return input;
}

namespace {

// The profile LASLOAD_FUZZ_PROFILE names (0 design, 1 standard, 2 lenient), or -1 when unset.
int ProfileFromEnvironment() {
  const char* name = std::getenv("LASLOAD_FUZZ_PROFILE");
  if (!name || !*name) return -1;
  static const char* const kNames[] = {"design", "standard", "lenient"};
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(name, kNames[i]) == 0) return i;
  Fail("LASLOAD_FUZZ_PROFILE is none of design, standard and lenient", name);
}

}  // namespace

ReadSettings ProfileOf(std::uint8_t flags) {
  // Read once, on the first call; a set name then overrides the flags of every input.
  static const int fixed = ProfileFromEnvironment();
  // Bits 2 and 3 choose: flags 4 gives 1, the standard profile; 2 and 3 both give lenient.
  switch (fixed >= 0 ? static_cast<unsigned>(fixed) : (flags >> 2) & 3u) {
    case 0:
      return ReadSettings::Design();
    case 1:
      return ReadSettings::Standard();
    default:
      return ReadSettings::Lenient();
  }
}

ScriptedAnswers::ScriptedAnswers(std::uint32_t mask) : m_mask(mask) {
  m_previous = SetMessageBoxHandler([this](const CMessageBoxRequest& box) -> int {
    FUZZ_CHECK(box.text != nullptr, "a box without text");
    ++m_nBoxes;
    const unsigned type = box.style & MB_TYPEMASK;
    // A reading profile's notices come at the end of a load, after the box that explains a stop:
    // they inform, and are never that box.
    if ((box.style & MB_ICONMASK) == MB_ICONINFORMATION) {
      FUZZ_CHECK(type == MB_OK, "a notice that asks");
      return IDOK;
    }
    m_strLast = box.text;
    m_bLastPrompt = type == MB_YESNO;
    if (!m_bLastPrompt) {
      FUZZ_CHECK(type == MB_OK, "a box that is neither OK nor Yes/No");
      return DefaultAnswer(box.style);
    }
    ++m_nPrompts;
    // Bit 0 answers the first prompt, and the mask repeats after 32: mask 5 gives Yes, No, Yes,
    // then No up to the 32nd.
    if ((m_mask >> (m_nAsked++ % 32)) & 1u) return IDYES;
    ++m_nDeclined;
    return IDNO;
  });
}

// m_nAsked is kept, so later prompts go on from the next bit of the mask.
void ScriptedAnswers::Reset() {
  m_nPrompts = m_nDeclined = m_nBoxes = 0;
  m_strLast.clear();
  m_bLastPrompt = false;
}

// The handler holds this object's address, so it must go first; nested objects must end in reverse
// order.
ScriptedAnswers::~ScriptedAnswers() { SetMessageBoxHandler(std::move(m_previous)); }

const std::string& ScratchPath(int slot) { return Scratch().paths[slot & 1]; }

const std::string& WriteScratch(int slot, const void* data, std::size_t size) {
  const std::string& path = ScratchPath(slot);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot create the scratch file", path.c_str());
  // Buffered bytes may fail only on closing, so both results count.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) Fail("cannot write the scratch file", path.c_str());
  return path;
}

void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail ? ": " : "",
               detail ? detail : "");
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
