// Support shared by the fuzz targets: the option prefix of a reader input, a message-box handler
// that answers from it, scratch files for the readers to open, and the check that stops a run.
//
// A reader input is laid out as
//
//   byte 0      flags, read by each target (see the target's comment)
//   bytes 1..4  answer mask, least significant byte first: Yes/No prompt k of a run is answered
//               Yes when bit (k mod 32) is set, No otherwise
//   bytes 5..   the file's bytes
//
// so that the fuzzer explores both answers of every prompt. A shorter input reads as zero
// options and an empty file. Every other box gets the unattended default answer (OK).
//
// Scratch files live in $LASLOAD_FUZZ_DIR, else /dev/shm when it is a directory, else $TMPDIR
// or /tmp; each process uses one path per slot for every input and removes it when it exits
// normally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/MessageBox.h"
#include "reader/ReadSettings.h"

namespace fuzz {

struct ReaderInput {
  std::uint8_t flags = 0;
  std::uint32_t answers = 0;
  const std::uint8_t* file = nullptr;
  std::size_t fileSize = 0;
};

// The reading settings that bits 2 and 3 of the flags choose: 0 design, 1 standard, 2 or 3
// lenient; or, whatever the flags, the profile that LASLOAD_FUZZ_PROFILE names (design, standard
// or lenient), so that a run spends all its inputs under one profile.
ReadSettings ProfileOf(std::uint8_t flags);

// Splits a reader input into its options and the file's bytes.
ReaderInput SplitReaderInput(const std::uint8_t* data, std::size_t size);

// Installs a handler that answers Yes/No prompts from the mask (see above) for the object's life
// and checks every box it is shown.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(std::uint32_t mask);
  ~ScriptedAnswers();
  ScriptedAnswers(const ScriptedAnswers&) = delete;
  ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

  int Prompts() const { return m_nPrompts; }
  int Declined() const { return m_nDeclined; }
  int Boxes() const { return m_nBoxes; }
  // The text of the last box shown (a reading profile's notices aside), and whether it was a
  // Yes/No prompt.
  const std::string& LastText() const { return m_strLast; }
  bool LastWasPrompt() const { return m_bLastPrompt; }
  // Clears the counts and the last box; the answers go on with the next bit of the mask.
  void Reset();

 private:
  std::uint32_t m_mask;
  unsigned m_nAsked = 0;  // prompts answered since construction: the mask's bit index
  int m_nPrompts = 0;
  int m_nDeclined = 0;
  int m_nBoxes = 0;
  std::string m_strLast;
  bool m_bLastPrompt = false;
  MessageBoxHandler m_previous;
};

// The scratch file of this process for a slot (0 or 1), written with the given bytes; returns
// its path.
const std::string& WriteScratch(int slot, const void* data, std::size_t size);
// The path of a slot without writing it.
const std::string& ScratchPath(int slot);

// Stops the run with a message when a property does not hold; the fuzzer reports it as a crash.
[[noreturn]] void Fail(const char* what, const char* detail = nullptr);

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                   \
  do {                                                \
    if (!(condition)) ::fuzz::Fail(what, #condition); \
  } while (0)
