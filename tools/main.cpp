// lasload: inspect, export, convert and plot well-log files from a shell.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "lasload/Version.h"
#include "tools/CommandEdit.h"
#include "tools/CommandLoad.h"
#include "tools/Commands.h"
#include "tools/Interrupt.h"
#include "util/StringUtils.h"
#ifdef LASLOAD_HAVE_CATALOG
#include "tools/CommandCatalog.h"
#endif

namespace {

using lasload_tool::CommonOptions;
using lasload_tool::ExitCode;

// The options every subcommand takes; they are also accepted before the subcommand's name.
void AddCommonOptions(CLI::App& app, CommonOptions& common) {
  // Each value lands in the one shared CommonOptions, so "lasload --threads 2 info x.las" and
  // "lasload info --threads 2 x.las" fill the same field. The checks run during the parse, so a
  // run sees a listed word or the field's default.
  app.add_option("--format", common.format,
                 "Input format: las, las3, binary, or auto (las3 for a file whose ~Version gives "
                 "VERS 3.x, else the kind of the first ~A or ~B marker)")
      ->check(CLI::IsMember(lasload::FormatWords()));
  app.add_option("--answer", common.answer,
                 "How to answer the reader's questions: yes, no, or ask on the terminal "
                 "(default: ask when standard input and standard error are terminals, else no)")
      ->check(CLI::IsMember(lasload_tool::AnswerChoices()));
  app.add_option("--profile", common.profile,
                 "How much of what real files get wrong to take: lenient (every rule: what a "
                 "careful reader can read, each departure told in a notice; the default), "
                 "standard (what the 2014 update of LAS 2.0 allows), or design (the reader as "
                 "designed, exactly)")
      ->check(CLI::IsMember(lasload::ProfileWords()));
  app.add_option("--threads", common.threads,
                 "Threads that parse a large data section (default: the machine's cores); the "
                 "result is that of one thread")
      ->check(lasload_tool::AtLeastOne());
}

// A subcommand and what runs it: they are made together, so that none is without its run.
struct Subcommand {
  // Not owned: the parent CLI::App owns its subcommands, so this pointer holds for as long as that
  // app does.
  CLI::App* app;
  // Called after a successful parse, when the variables its options are bound to have been filled.
  std::function<ExitCode()> run;
};

// The table of subcommands, with a fixed order of use: every Add with its options, then Finish,
// then the parse, then Misuse, and Run if there was no misuse. It keeps references to the app and
// the common options, so both must outlive it.
class Subcommands {
 public:
  Subcommands(CLI::App& app, CommonOptions& common) : m_app(app), m_common(common) {}

  // Registers name with the parser and its run with the table in one step. The pointer returned is
  // for adding options and stays good as the table grows, since the table holds pointers to the
  // apps and not the apps themselves.
  CLI::App* Add(const char* name, const char* description, std::function<ExitCode()> run) {
    CLI::App* sub = m_app.add_subcommand(name, description);
    m_list.push_back(Subcommand{sub, std::move(run)});
    return sub;
  }

  // --null on a subcommand that loads a well and writes what it holds.
  void AddNullOption(CLI::App* sub) {
    // All subcommands append to the same list in the common options. Without
    // allow_extra_args(false) a list option would go on taking words, and "--null 0 well.las"
    // would swallow the file name; so each --null takes one value and is repeated for more.
    sub->add_option("--null", m_common.nulls,
                    "A further value taken as null after the load, besides the file's NULL "
                    "(repeatable: --null -9999 --null -999)")
        ->allow_extra_args(false);
  }

  // Once every subcommand has its own options: the common ones after them (as help lists them),
  // and what no subcommand or option takes kept for Misuse, which names it, instead of the
  // parser's "A subcommand is required" or its list of arguments "not expected".
  void Finish() {
    // A subcommand added after this loop would lack the common options, and its leftovers would
    // bring back the parser's own error.
    for (const Subcommand& s : m_list) {
      AddCommonOptions(*s.app, m_common);
      // With extras allowed the parse does not fail on an unknown word but keeps it in
      // remaining(), which is where Misuse looks.
      s.app->allow_extras();
    }
    // The same for words before or instead of a subcommand, which the parser keeps on the app
    // itself.
    m_app.allow_extras();
  }

  // What was given that no subcommand or option takes, said as a usage error; empty when the
  // command line is sound.
  std::string Misuse() const {
    // The leftovers of the subcommand given come first, because the message can then say which
    // subcommand refused the word.
    for (const Subcommand& s : m_list) {
      if (!s.app->parsed()) continue;
      // Options are looked for before plain arguments, wherever they stand: "info a.las b.las
      // --colour" leaves b.las and --colour, and the message names --colour.
      for (const std::string& extra : s.app->remaining()) {
        // A lone "-" is an argument, the name of standard output, so an option needs at least one
        // character after the dash.
        if (extra.size() > 1 && extra[0] == '-')
          return "unknown option '" + extra + "' for " + s.app->get_name();
      }
      // No leftover looked like an option, so the first one is named as an argument too many.
      if (!s.app->remaining().empty())
        return "unexpected argument '" + s.app->remaining().front() + "' for " + s.app->get_name();
    }
    // What the app itself could not place. This is empty for a bare "lasload", and the empty
    // result lets Parse fall back on the parser's own message.
    const std::vector<std::string> extras = m_app.remaining();
    if (extras.empty()) return "";
    const std::string& first = extras.front();
    // Only the first leftover is judged: in "--colour info x.las" it is the option, while in "Info
    // x.las" it is the mistyped subcommand and x.las goes unmentioned.
    if (first.size() > 1 && first[0] == '-') return "unknown option '" + first + "'";
    std::string text = "unknown subcommand '" + first + "'";
    // Catches a difference in case alone: "INFO" lowers to "info", which is in the table, and is
    // suggested. A misspelling such as "inof" matches nothing and gets just the list below.
    const std::string lowered = AsciiLower(first);
    for (const Subcommand& s : m_list) {
      if (s.app->get_name() == lowered) text += " (did you mean '" + lowered + "'?)";
    }
    // Listed from the table, so a build without the catalog does not offer it.
    text += "; the subcommands are:";
    for (const Subcommand& s : m_list) text += " " + s.app->get_name();
    return text;
  }

  // Runs the subcommand given. The parser asks for exactly one; none run is a fault here.
  ExitCode Run() const {
    for (const Subcommand& s : m_list) {
      if (s.app->parsed()) return s.run();
    }
    std::fprintf(stderr, "lasload: internal error: no subcommand to run\n");
    return ExitCode::Failure;
  }

 private:
  CLI::App& m_app;
  CommonOptions& m_common;
  // In order of registration, which is also the order in which Misuse lists the names.
  std::vector<Subcommand> m_list;
};

// Says the misuse on standard error, leaving standard output empty for a caller that pipes it, and
// hands back the status to return.
ExitCode Usage(const std::string& misuse) {
  std::fprintf(stderr, "lasload: %s\nRun with --help for more information.\n", misuse.c_str());
  return ExitCode::Usage;
}

// One registration per subcommand: each makes its subcommand, its options and its run. What the
// options fill is the registration's own, kept alive by the run that reads it.

void AddInfo(Subcommands& subcommands, const CommonOptions& common) {
  // The parse happens after this function has returned, so the option cannot be bound to a local
  // string. The run holds common by reference for a like reason: its fields are still at their
  // defaults here.
  auto file = std::make_shared<std::string>();
  CLI::App* info =
      subcommands.Add("info", "A readable summary of a well: header, items, curves",
                      [&common, file] { return lasload_tool::RunInfo(common, *file); });
  subcommands.AddNullOption(info);
  info->add_option("FILE", *file, "The file to read")->required();
}

void AddJson(Subcommands& subcommands, const CommonOptions& common) {
  // The flag is stored as given and turned round in the run: --no-values sets noValues, and
  // RunJson is then passed false for the values.
  struct Args {
    std::string file;
    bool noValues = false;
  };
  auto args = std::make_shared<Args>();
  CLI::App* json = subcommands.Add(
      "json", "The well as one JSON document on standard output",
      [&common, args] { return lasload_tool::RunJson(common, args->file, !args->noValues); });
  subcommands.AddNullOption(json);
  json->add_option("FILE", args->file, "The file to read")->required();
  json->add_flag("--no-values", args->noValues, "Leave the curves' values out");
}

void AddCsv(Subcommands& subcommands, const CommonOptions& common) {
  // Both out and dataset stay empty when their options are not given, and RunCsv receives them so.
  struct Args {
    std::string file;
    std::string out;
    std::string dataset;
  };
  auto args = std::make_shared<Args>();
  CLI::App* csv = subcommands.Add(
      "csv", "The curves as a table: a header row of mnemonics, then one row per sample",
      [&common, args] {
        return lasload_tool::RunCsv(common, args->file, args->out, args->dataset);
      });
  subcommands.AddNullOption(csv);
  csv->add_option("FILE", args->file, "The file to read")->required();
  csv->add_option("-o,--output", args->out,
                  "Write the table to this file (default, or -: standard output)");
  csv->add_option("--dataset", args->dataset,
                  "Write this data set of a LAS 3.0 file instead (array elements as NAME[k])");
}

// The formats convert writes: every format word but the one that detects, and LAS 3.0, which is
// read but not written.
std::vector<std::string> OutputFormatWords() {
  // Filtered from the reader's own list, so a word added there is offered by convert too unless it
  // is excluded here. From las, las3, binary and auto this leaves las and binary.
  std::vector<std::string> words;
  for (const std::string& word : lasload::FormatWords()) {
    if (word != lasload::FormatName(lasload::InputFormat::Auto) &&
        word != lasload::FormatName(lasload::InputFormat::Las3))
      words.push_back(word);
  }
  return words;
}

void AddConvert(Subcommands& subcommands, const CommonOptions& common) {
  // An empty "to" means that --to was not given. The membership check applies to values given, so
  // the empty default passes, and RunConvert gets it along with the output name.
  struct Args {
    std::string in;
    std::string out;
    std::string to;
    bool conform = false;
  };
  auto args = std::make_shared<Args>();
  CLI::App* convert = subcommands.Add(
      "convert", "Load a file and save it as LAS or as the binary-data variant", [&common, args] {
        return lasload_tool::RunConvert(common, args->in, args->out, args->to, args->conform);
      });
  subcommands.AddNullOption(convert);
  convert->add_option("IN", args->in, "The file to read")->required();
  convert
      ->add_option("OUT", args->out, "The file to write (created or replaced; -: standard output)")
      ->required();
  convert
      ->add_option("--to", args->to,
                   "Output format: las or binary (default: binary, las for a .las name or -)")
      ->check(CLI::IsMember(OutputFormatWords()));
  convert->add_flag("--conform", args->conform,
                    "Write a LAS 2.0 file that check finds conforming, as far as the well allows");
}

void AddPlot(Subcommands& subcommands, const CommonOptions& common) {
  struct Args {
    std::string file;
    std::string out;
    lasload_tool::PlotOptions options;
  };
  auto args = std::make_shared<Args>();
  CLI::App* plot =
      subcommands.Add("plot", "A log plot as a standalone SVG file or HTML page", [&common, args] {
        return lasload_tool::RunPlot(common, args->file, args->out, args->options);
      });
  subcommands.AddNullOption(plot);
  plot->add_option("FILE", args->file, "The file to read")->required();
  plot->add_option("-o,--output", args->out,
                   "The file to write: .svg, or .html for a page with a depth cursor and zoom "
                   "(-: SVG on standard output)")
      ->required();
  // The delimiter splits one argument into several names: "GR,ILD" gives two tracks.
  plot->add_option("--curves", args->options.curves,
                   "One track per curve named, in that order (default: depth, correlation, "
                   "resistivity and porosity tracks, then one per other curve, at most 8 tracks)")
      ->delimiter(',');
  // No delimiter here, unlike --curves and --scale: commas part the curves within a track and
  // semicolons part the tracks, so the value must arrive unsplit.
  plot->add_option("--tracks", args->options.tracks,
                   "Curves grouped into tracks: \"GR,CALI;ILD,ILM;NPHI,RHOB\"");
  // Repeating the option and joining with commas come to the same: "GR=0:150,ILD=log" gives two
  // scales.
  plot->add_option("--scale", args->options.scales,
                   "A curve's scale: CURVE=FROM:TO, CURVE=log or CURVE=linear; or the depth "
                   "scale 1:N (1:200, 1:500), the plot's height following it (repeatable)")
      ->delimiter(',');
  plot->add_option("--depth", args->options.depth,
                   "The depth window FROM:TO (either may be left out)");
  plot->add_flag("--no-fill", args->options.noFill,
                 "No shading: neither the gamma ray's from its sand line nor the neutron-density "
                 "crossover");
}

void AddCheck(Subcommands& subcommands, const CommonOptions& common) {
  // One subcommand with two jobs, reporting and repairing. Which options go together depends on
  // --fix, and the run tests that itself before it calls either job.
  struct Args {
    std::vector<std::string> files;
    bool asJson = false;
    std::string versionRules;
    bool fix = false;
    std::string out;
  };
  auto args = std::make_shared<Args>();
  CLI::App* check = subcommands.Add(
      "check", "A conformance report of LAS files: one finding per line, FILE:LINE: ...",
      [&common, args] {
        // Without --fix the output name would have no effect, so "check a.las -o b.las" ends as a
        // usage error instead of a report that leaves b.las unwritten.
        if (!args->fix) {
          if (!args->out.empty()) {
            std::fprintf(stderr, "lasload: check -o writes the file --fix repairs: give --fix\n");
            return lasload_tool::ExitCode::Usage;
          }
          return lasload_tool::RunCheck(args->files, args->asJson, args->versionRules);
        }
        // A repair has one output, so "check --fix a.las b.las" is refused, as are the two options
        // that shape a report. Past this test files holds exactly one name, which files[0] below
        // relies on.
        if (args->files.size() != 1 || args->asJson || !args->versionRules.empty()) {
          std::fprintf(
              stderr, "lasload: check --fix repairs one FILE, without --json or --version-rules\n");
          return lasload_tool::ExitCode::Usage;
        }
        return lasload_tool::RunCheckFix(common, args->files[0], args->out);
      });
  check->add_option("FILE", args->files, "The files to check")->required();
  check->add_flag("--json", args->asJson, "One JSON document per file");
  // Left empty when not given, which is how the run tells that the option was absent and --fix may
  // go ahead.
  check
      ->add_option("--version-rules", args->versionRules,
                   "The rules of this version, whatever VERS says (default: VERS's)")
      ->check(CLI::IsMember({"1.2", "2.0"}));
  check->add_flag("--fix", args->fix,
                  "Write FILE repaired: only the lines with findings change (or are added)");
  check->add_option("-o,--output", args->out,
                    "With --fix: the file to write (default -: standard output)");
}

void AddEdit(Subcommands& subcommands, const CommonOptions& common) {
  // AddEditOptions binds the options to the fields of this object, so it must live on until the
  // run, which shares ownership of it.
  auto args = std::make_shared<lasload_tool::EditArgs>();
  CLI::App* edit = subcommands.Add(
      "edit", "Change header items of LAS files, every line not edited kept byte for byte",
      [&common, args] { return lasload_tool::RunEdit(common, *args); });
  lasload_tool::AddEditOptions(*edit, *args);
}

#ifdef LASLOAD_HAVE_CATALOG
// Built only with LASLOAD_HAVE_CATALOG, as is the call in Run; the two conditions must stay the
// same.
void AddCatalog(Subcommands& subcommands, const CommonOptions& common) {
  auto args = std::make_shared<lasload_tool::CatalogArgs>();
  CLI::App* catalog = subcommands.Add(
      "catalog", "Index every well-log file under the paths given into an SQLite database",
      [&common, args] { return lasload_tool::RunCatalog(common, *args); });
  catalog->add_option("PATH", args->paths, "Files and folders to catalogue (recursively)")
      ->required();
  catalog->add_option("--db", args->db, "The SQLite database to create or bring up to date");
  catalog
      ->add_option("--jobs", args->jobs,
                   "Files loaded at once (default and most: the cores; at most the files)")
      ->check(lasload_tool::AtLeastOne());
  catalog->add_flag("--data", args->data,
                    "Read the data sections too, for per-curve figures (slower)");
  catalog->add_flag("--check", args->check,
                    "Check each LAS file's conformance, as check does, into the findings table");
  catalog->add_flag("--prune", args->prune,
                    "Remove the rows of files under the paths given that are gone");
  catalog->add_flag("--json-lines", args->jsonLines,
                    "One JSON object per file on standard output instead of a database");
  catalog->add_option("--batch", args->batch, "Files per transaction (default: 500)")
      ->check(lasload_tool::AtLeastOne());
  catalog->add_option("--records", args->records,
                      "Also write each log's record (a JSON line in a WellLog record's shape) to "
                      "this file; every file is read again");
}

// The catalog runs unattended: its help offers no "ask", which it refuses (saying why).
void DescribeUnattendedAnswer(CLI::App& catalog) {
  // Call this after Finish, which gives the catalog its --answer; get_option throws when the
  // option is not there. Only the help text changes: the parser still accepts "ask" and leaves the
  // refusal to the catalog.
  CLI::Option* answer = catalog.get_option("--answer");
  answer->description("How to answer the reader's questions: yes or no (default: no)");
  // Index 0 is the word check from AddCommonOptions, the one check on this option. Its description
  // is what help prints as the choices.
  answer->get_validator(0)->description("{yes,no}");
}
#endif

// Parses the command line; the usage error, help or version it asks for is said here, and its
// exit status returned. None when a subcommand is to run.
std::optional<ExitCode> Parse(CLI::App& app, const Subcommands& subcommands, int argc,
                              char** argv) {
  // Help and version requests arrive as exceptions derived from ParseError, so they are caught
  // before it; otherwise --help would end with the usage status. For them app.exit prints the text
  // and returns 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return static_cast<ExitCode>(app.exit(e));
  } catch (const CLI::CallForAllHelp& e) {
    return static_cast<ExitCode>(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return static_cast<ExitCode>(app.exit(e));
  } catch (const CLI::ParseError& e) {
    // The leftovers were gathered before the parser threw, so they can explain the error better:
    // for "Info x.las" the parser would say that a subcommand is required, and Misuse names the
    // word "Info".
    const std::string misuse = subcommands.Misuse();
    if (!misuse.empty()) return Usage(misuse);
    // Prints the parser's message. Its return value is the library's own error number, which is
    // dropped for the documented usage status.
    app.exit(e);
    return ExitCode::Usage;
  }
  // A parse that succeeds may still have left words over, since extras are allowed: "info a.las
  // b.las" parses, and without this test b.las would be ignored in silence.
  const std::string misuse = subcommands.Misuse();
  if (!misuse.empty()) return Usage(misuse);
  return std::nullopt;
}

// Builds the whole command line, parses it and runs the subcommand. The app and the common options
// are declared before the table that refers to them, so they are destroyed after it.
ExitCode Run(int argc, char** argv) {
  CLI::App app(
      "Inspect, export, convert and plot LAS well-log files and their binary-data variant.",
      "lasload");
  app.set_version_flag("--version", "lasload " LASLOAD_VERSION);
  // This text repeats the meaning of the ExitCode values by hand, so a change to them must be made
  // here too.
  app.footer(
      "Exit status: 0 loaded, 1 a fault inside the command, 2 usage, 3 file error, 4 no data "
      "section, 5 the read stopped, 6 the data ran out, 7 check found an error, 8 loaded with "
      "errors (the reader raised an error, a question was answered to go on past values it could "
      "not read, or data lines were left unread: what was read is shown or written, and standard "
      "error says what it cost).");
  app.require_subcommand(1);
  // A path such as /data/x.las is a file, not a Windows-style option.
  app.allow_windows_style_options(false);
  CommonOptions common;
  AddCommonOptions(app, common);

  // The app's parsing settings are made above this point because CLI11 copies them into a
  // subcommand when it is created.
  Subcommands subcommands(app, common);
  AddInfo(subcommands, common);
  AddJson(subcommands, common);
  AddCsv(subcommands, common);
  AddConvert(subcommands, common);
  AddPlot(subcommands, common);
  AddCheck(subcommands, common);
  AddEdit(subcommands, common);
#ifdef LASLOAD_HAVE_CATALOG
  AddCatalog(subcommands, common);
#endif
  // Must follow the last registration and come before the parse.
  subcommands.Finish();
#ifdef LASLOAD_HAVE_CATALOG
  // Relies on Finish having just added --answer. The condition matches that of AddCatalog, as
  // get_subcommand throws for a name not registered.
  DescribeUnattendedAnswer(*app.get_subcommand("catalog"));
#endif

  // The test is whether a status is present, not whether it is zero: --help gives a status of 0
  // and still ends here without running anything.
  if (const std::optional<ExitCode> done = Parse(app, subcommands, argc, argv)) return *done;
  return subcommands.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // Installed first, so that the handlers are in place before a subcommand can begin to write.
  lasload_tool::InstallInterruptHandlers();
  try {
    return static_cast<int>(Run(argc, argv));
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class. The message is a fixed text, so no string
    // has to be built when memory has run out.
    std::fprintf(stderr, "lasload: out of memory\n");
  } catch (const std::exception& e) {
    // Also takes the parser's errors of construction, such as an option name registered twice,
    // which are thrown outside Parse.
    std::fprintf(stderr, "lasload: unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lasload: unexpected failure\n");
  }
  // Reached from all three handlers, so a failure that nothing else handled ends with the status
  // for a fault inside the command.
  return static_cast<int>(ExitCode::Failure);
}
