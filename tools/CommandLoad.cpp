#include "tools/CommandLoad.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>

#include "host/ExtraNulls.h"
#include "platform/CFileMap.h"
#include "tools/BoxAnswerer.h"

namespace lasload_tool {

namespace {

AnswerPolicy Policy(const CommonOptions& common) {
  if (common.answer == kAskWord) return AnswerPolicy::Ask;
  if (const std::optional<lasload::AnswerPolicy> policy = ParseAnswerPolicy(common.answer))
    return *policy == lasload::AnswerPolicy::Yes ? AnswerPolicy::Yes : AnswerPolicy::No;
  return DefaultPolicy();
}

}  // namespace

const std::vector<std::string>& AnswerChoices() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> all = AnswerWords();
    all.emplace_back(kAskWord);
    return all;
  }();
  return words;
}

lasload::LoadOutcome LoadForCommand(const CommonOptions& common, const std::string& path,
                                    bool echo) {
  lasload::LoadOptions options;
  // The parser takes only the format words; another would detect the format.
  options.format = ParseFormat(common.format).value_or(lasload::InputFormat::Auto);
  options.answerer = BoxAnswerer(Policy(common), echo);
  // The parser takes only the profiles' names; another would read as designed.
  if (!ReadSettings::FromName(common.profile, options.settings)) options.settings = {};
  options.settings.threads =
      common.threads > 0 ? common.threads
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // The command loads this one file and ends: a mapping of it is left for the exit to release.
  CFileMap::LeaveToExit(SIZE_MAX);
  lasload::LoadOutcome outcome = lasload::LoadFile(path, options);
  if (!common.nulls.empty()) ApplyExtraNulls(*outcome.well, common.nulls);
  if (outcome.shortfall)
    std::fprintf(stderr, "lasload: %s: %s\n", path.c_str(), outcome.shortfall->c_str());
  // The boxes said what went wrong, one by one; this says what it cost the well.
  if (outcome.loss)
    std::fprintf(stderr, "lasload: %s: %s: %s\n", path.c_str(), StatusName(outcome.status),
                 outcome.loss->c_str());
  // A failed open names no file; a failed read names the file itself.
  if (outcome.error) {
    const std::string& message = outcome.error->message;
    if (message.rfind(path + ":", 0) == 0) {
      std::fprintf(stderr, "lasload: %s\n", message.c_str());
    } else {
      std::fprintf(stderr, "lasload: %s: %s\n", path.c_str(), message.c_str());
    }
  }
  return outcome;
}

CLI::Validator AtLeastOne() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno == ERANGE)
          return "must be a whole number of at least 1, not " + text;
        if (value < 1) return "must be at least 1, not " + text;
        if (value > std::numeric_limits<int>::max())
          return "must be at most " + std::to_string(std::numeric_limits<int>::max()) + ", not " +
                 text;
        return {};
      },
      "POSITIVE");
}

}  // namespace lasload_tool
