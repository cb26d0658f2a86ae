// The page's view of the library: one file at a time, loaded from its bytes as the worker hands
// them over (no file is made of them), and every output the page shows, each as text, or offers
// as a download, each as a file of the worker's in-memory file system (outside the module's
// memory, and never one string). The outputs are those
// the command writes for the same file and profile, its questions answered no. A failure (memory
// the browser would not give, a write cut short) is thrown to the worker as a script Error that
// says what went wrong.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "check/LasCheck.h"
#include "export/CheckReportJson.h"
#include "export/JsonWriter.h"
#include "export/Outputs.h"
#include "host/LoadFile.h"
#include "host/SaveFile.h"
#include "platform/CException.h"
#include "plot/PlotLayout.h"
#include "plot/PlotOutput.h"
#include "wellmodel/HuxDekWell.h"

namespace {

struct Session {
  std::string path;
  // The file's bytes, held for the check, the one reader of them after the load, and let go
  // once it has read them.
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::optional<std::string> checkJson;  // the check's report, once made
  std::unique_ptr<lasload::LoadOutcome> outcome;
};

Session& Current() {
  static Session session;
  return session;
}

constexpr const char* kOutOfMemory =
    "out of memory: the browser gave the page no more memory for this file";

// What f returns; a C++ exception it ends with becomes a script Error (embind would give the
// script a bare pointer), the exception and the message's copy gone before the Error is thrown.
template <typename F>
auto Guarded(F f) -> decltype(f()) {
  emscripten::val error = emscripten::val::undefined();
  {
    std::string failure;
    try {
      return f();
    } catch (const std::bad_alloc&) {
      failure = kOutOfMemory;
    } catch (const CMemoryException&) {
      failure = kOutOfMemory;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    error = emscripten::val::global("Error").new_(failure);
  }
  error.throw_();
}

// Closes a stream written to; false when a write did not reach its end (the memory ran out): a
// stream cut short would be a download or a page missing its end, given as whole.
bool Finished(std::FILE* out) {
  const bool failed = std::ferror(out) != 0;
  return std::fclose(out) == 0 && !failed;
}

// What a writer to a stdio stream writes, as text.
template <typename Write>
std::string Captured(Write write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  if (out == nullptr) throw std::bad_alloc();
  write(out);
  const bool whole = Finished(out);
  std::string text(whole ? data : "", whole ? size : 0);
  std::free(data);
  if (!whole) throw std::bad_alloc();
  return text;
}

// Loads the file of the given bytes (a Uint8Array), named path in the outputs, under the profile
// ("design", "standard", "lenient"); returns the status's name, or "bad-profile".
std::string Open(const std::string& path, const emscripten::val& bytes,
                 const std::string& profile) {
  lasload::LoadOptions options;
  if (!ReadSettings::FromName(profile, options.settings)) return "bad-profile";
  options.answers = lasload::AnswerPolicy::No;
  options.headerItems = true;
  Session& session = Current();
  // The file before is let go first: two large wells need not fit together, and a load that
  // fails leaves none for the outputs.
  session.outcome.reset();
  session.bytes.reset();
  session.size = 0;
  session.checkJson.reset();
  session.path = path;
  const std::size_t size = bytes["length"].as<std::size_t>();
  session.bytes.reset(new char[size ? size : 1]);
  session.size = size;
  emscripten::val(emscripten::typed_memory_view(size, session.bytes.get()))
      .call<void>("set", bytes);
  session.outcome = std::make_unique<lasload::LoadOutcome>(
      lasload::LoadBytes(session.bytes.get(), session.size, path, options));
  return lasload::StatusName(session.outcome->status);
}

std::string Json(bool withValues) {
  const Session& session = Current();
  if (!session.outcome) return std::string();
  std::string text;
  lasload::WriteJson(text, *session.outcome, withValues);
  return text;
}

// The header's item lines outside ~C, in file order, as a JSON array of objects with the
// section's letter and the item's four fields as the file gives them.
std::string HeaderItems() {
  const Session& session = Current();
  std::string text;
  lasload::JsonWriter json(text);
  json.BeginArray();
  if (session.outcome) {
    for (const lasload::HeaderItem& item : session.outcome->headerItems) {
      const std::string section(1, item.section);
      const std::pair<const char*, const std::string*> fields[] = {{"section", &section},
                                                                   {"mnem", &item.mnemonic},
                                                                   {"unit", &item.unit},
                                                                   {"value", &item.value},
                                                                   {"desc", &item.description}};
      json.BeginObject();
      for (const auto& [key, field] : fields) {
        json.Key(key);
        json.Text(field->c_str());
      }
      json.EndObject();
    }
  }
  json.EndArray();
  json.Finish();
  return text;
}

// The load's error and loss, one line each, as the command tells them.
std::string Problems() {
  const Session& session = Current();
  if (!session.outcome) return std::string();
  std::string text;
  if (session.outcome->error) text += session.outcome->error->message + "\n";
  if (session.outcome->shortfall) text += *session.outcome->shortfall + "\n";
  if (session.outcome->loss) text += *session.outcome->loss + "\n";
  return text;
}

// The check's report as the command's check --json gives it; empty when no file is open.
std::string CheckJson() {
  Session& session = Current();
  if (!session.checkJson && session.bytes) {
    lasload::LasChecker checker(lasload::CheckRules::FromFile);
    checker.Feed(session.bytes.get(), session.size);
    const lasload::CheckReport report = checker.Finish();
    std::string text;
    lasload::JsonWriter json(text);
    lasload::WriteCheckReportJson(json, session.path, report);
    session.checkJson = std::move(text);
    session.bytes.reset();
  }
  return session.checkJson.value_or(std::string());
}

// The plot page of every curve over the whole depth range; empty when the load read no samples.
std::string PlotPage() {
  const Session& session = Current();
  if (!session.outcome || !HasSamples(*session.outcome)) return std::string();
  std::string error;
  const std::vector<lasload::PlotTrack> tracks =
      lasload::SelectTracks(*session.outcome->well, {}, error);
  if (!error.empty()) return std::string();
  // The read-out's samples those of the plot's rows, so that the page stays a string the
  // browser can make however long the log.
  return Captured([&](std::FILE* out) {
    lasload::WriteLogPage(out, *session.outcome, tracks, lasload::DepthWindow{},
                          lasload::PlotSettings{}, true);
  });
}

// A download ("json" with values, "csv", "las") written to target, a file of the worker's
// in-memory file system, whose bytes the script holds outside the module's memory: the worker
// reads and removes it. False when there is nothing to write (no samples read); a write that
// fails throws.
bool WriteDownload(const std::string& what, const std::string& target) {
  const Session& session = Current();
  if (!session.outcome) return false;
  const lasload::LoadOutcome& outcome = *session.outcome;
  if (what == "las") {
    // A LAS 3.0 file as LAS 3.0, every data set of it.
    if (outcome.las3) {
      lasload::SaveFile(target, *outcome.las3);
      return true;
    }
    if (!HasSamples(outcome)) return false;
    lasload::SaveFile(target, *outcome.well, lasload::SaveFormat::Las);
    return true;
  }
  if (what == "csv" && !HasSamples(outcome)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(target.c_str(), "wb"),
                                                      &std::fclose);
  if (!out) throw CFileException(CFileException::OsErrorToCause(errno), errno, target.c_str());
  if (what == "csv")
    lasload::WriteCsv(out.get(), outcome);
  else
    lasload::WriteJson(out.get(), outcome, true);
  if (!Finished(out.release())) throw std::bad_alloc();
  return true;
}

}  // namespace

EMSCRIPTEN_BINDINGS(lasload_web) {
  emscripten::function(
      "open",
      +[](const std::string& path, const emscripten::val& bytes, const std::string& profile) {
        return Guarded([&] { return Open(path, bytes, profile); });
      });
  emscripten::function(
      "json", +[](bool withValues) { return Guarded([&] { return Json(withValues); }); });
  emscripten::function(
      "headerItems", +[] { return Guarded(HeaderItems); });
  emscripten::function(
      "problems", +[] { return Guarded(Problems); });
  emscripten::function(
      "checkJson", +[] { return Guarded(CheckJson); });
  emscripten::function(
      "plotPage", +[] { return Guarded(PlotPage); });
  emscripten::function(
      "writeDownload", +[](const std::string& what, const std::string& target) {
        return Guarded([&] { return WriteDownload(what, target); });
      });
}
