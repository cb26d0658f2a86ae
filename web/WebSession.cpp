// The page's view of the library: one file at a time, loaded from the worker's in-memory file
// system, and every output the page shows or offers as a download, each as text (a download as
// its bytes, which no bound on a script's strings limits). The outputs are those the command
// writes for the same file and profile, its questions answered no. A failure (memory the browser
// would not give) is thrown to the worker as a script Error that says what ran out.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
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
  std::unique_ptr<lasload::LoadOutcome> outcome;
  std::string download;  // the last download's bytes, until the worker has copied them
};

Session& Current() {
  static Session session;
  return session;
}

// What f returns; a C++ exception it ends with becomes a script Error (embind would give the
// script a bare pointer), the exception itself gone before the Error is thrown.
template <typename F>
auto Guarded(F f) -> decltype(f()) {
  std::string failure;
  try {
    return f();
  } catch (const std::bad_alloc&) {
    failure = "out of memory: the browser gave the page no more memory for this file";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  emscripten::val::global("Error").new_(failure).throw_();
}

// What a writer to a stdio stream writes, as text.
template <typename Write>
std::string Captured(Write write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  if (out == nullptr) return std::string();
  write(out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

// Loads the file under the profile ("design", "standard", "lenient"); returns the status's name,
// or "bad-profile".
std::string Open(const std::string& path, const std::string& profile) {
  lasload::LoadOptions options;
  if (!ReadSettings::FromName(profile, options.settings)) return "bad-profile";
  options.answers = lasload::AnswerPolicy::No;
  options.headerItems = true;
  Session& session = Current();
  session.path = path;
  session.outcome = std::make_unique<lasload::LoadOutcome>(lasload::LoadFile(path, options));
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

// The check's report as the command's check --json gives it; empty when the file cannot be read.
std::string CheckJson() {
  const Session& session = Current();
  lasload::CheckReport report;
  std::string why;
  if (!lasload::CheckLasFile(session.path, lasload::CheckRules::FromFile, report, why))
    return std::string();
  std::string text;
  lasload::JsonWriter json(text);
  lasload::WriteCheckReportJson(json, session.path, report);
  return text;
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

std::string Csv() {
  const Session& session = Current();
  if (!session.outcome || !HasSamples(*session.outcome)) return std::string();
  return Captured([&](std::FILE* out) { lasload::WriteCsv(out, *session.outcome); });
}

// The file converted to LAS (a LAS 3.0 file as LAS 3.0, every data set of it); empty when there is
// nothing to write or the write failed.
std::string ConvertedLas() {
  const Session& session = Current();
  if (!session.outcome) return std::string();
  const lasload::LoadOutcome& outcome = *session.outcome;
  if (!outcome.las3 && !HasSamples(outcome)) return std::string();
  const std::string target = "/tmp/converted.las";
  try {
    if (outcome.las3) {
      lasload::SaveFile(target, *outcome.las3);
    } else {
      lasload::SaveFile(target, *outcome.well, lasload::SaveFormat::Las);
    }
  } catch (const CFileException&) {
    return std::string();
  }
  std::string text;
  if (std::FILE* in = std::fopen(target.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
  }
  std::remove(target.c_str());
  return text;
}

// A download ("json" with values, "csv", "las") as a view of its bytes, valid until the next call
// into the module: the worker copies it at once. Empty when there is nothing to write.
emscripten::val Download(const std::string& what) {
  Session& session = Current();
  session.download = std::string();
  session.download = what == "json" ? Json(true) : what == "csv" ? Csv() : ConvertedLas();
  return emscripten::val(emscripten::typed_memory_view(
      session.download.size(), reinterpret_cast<const unsigned char*>(session.download.data())));
}

void ReleaseDownload() { std::string().swap(Current().download); }

}  // namespace

EMSCRIPTEN_BINDINGS(lasload_web) {
  emscripten::function(
      "open", +[](const std::string& path, const std::string& profile) {
        return Guarded([&] { return Open(path, profile); });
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
      "download", +[](const std::string& what) { return Guarded([&] { return Download(what); }); });
  emscripten::function("releaseDownload", &ReleaseDownload);
}
