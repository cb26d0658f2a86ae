// The command's load: the options every subcommand takes, turned into the host load
// (host/LoadFile.h) with the command's answerer, and what went wrong said on standard error.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "host/LoadFile.h"

namespace lasload_tool {

// The command is built on the library: its names are the command's own.
using namespace lasload;

// The answer that puts each question on the terminal: the command's own, beside the library's.
constexpr const char* kAskWord = "ask";

struct CommonOptions {
  std::string format = "auto";      // a word of FormatWords()
  std::string answer;               // a word of AnswerWords() or kAskWord; empty for the default
  std::string profile = "lenient";  // a word of ProfileWords() (ReadSettings::FromName)
  int threads = 0;                  // threads of a large data section's parse; 0: the cores
  std::vector<double> nulls;        // --null: further values the load makes the well's null
};

// The words --answer takes: the library's, then kAskWord.
const std::vector<std::string>& AnswerChoices();

// Loads the file (the --null values then made the well's null, host/ExtraNulls.h), echoing each
// message box on standard error unless echo is off (questions that must be asked are put there all
// the same). A file error, a binary shortfall and what the errors of a load that raised them cost
// are said on standard error too; the outcome holds them as well.
lasload::LoadOutcome LoadForCommand(const CommonOptions& common, const std::string& path,
                                    bool echo);

// A count option's check (--threads, --jobs, --batch): a whole number from 1 that fits an int,
// said so plainly when it is not (CLI11's own range message spells out the largest double).
CLI::Validator AtLeastOne();

}  // namespace lasload_tool
