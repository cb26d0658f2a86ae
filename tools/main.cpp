// lasload: inspect, export, convert and plot well-log files from a shell.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "lasload/Version.h"
#include "tools/Commands.h"

namespace {

using lasload_tool::CommonOptions;

// The options every subcommand takes; they are also accepted before the subcommand's name.
void AddCommonOptions(CLI::App& app, CommonOptions& common) {
  app.add_option("--format", common.format,
                 "Input format: las, binary, or auto (the kind of the first ~A or ~B marker)")
      ->check(CLI::IsMember({"las", "binary", "auto"}));
  app.add_option("--answer", common.answer,
                 "How to answer the reader's questions: yes, no, or ask on the terminal "
                 "(default: ask when standard input and standard error are terminals, else no)")
      ->check(CLI::IsMember({"yes", "no", "ask"}));
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Inspect, export, convert and plot LAS well-log files and their binary-data variant.",
      "lasload");
  app.set_version_flag("--version", "lasload " LASLOAD_VERSION);
  app.require_subcommand(1);
  // A path such as /data/x.las is a file, not a Windows-style option.
  app.allow_windows_style_options(false);
  CommonOptions common;
  AddCommonOptions(app, common);

  std::string file;
  std::string out;
  bool noValues = false;
  std::string to;
  std::vector<std::string> curves;
  std::string depth;

  CLI::App* info =
      app.add_subcommand("info", "A readable summary of a well: header, items, curves");
  info->add_option("FILE", file, "The file to read")->required();
  AddCommonOptions(*info, common);

  CLI::App* json = app.add_subcommand("json", "The well as one JSON document on standard output");
  json->add_option("FILE", file, "The file to read")->required();
  json->add_flag("--no-values", noValues, "Leave the curves' values out");
  AddCommonOptions(*json, common);

  CLI::App* csv = app.add_subcommand(
      "csv", "The curves as a table: a header row of mnemonics, then one row per sample");
  csv->add_option("FILE", file, "The file to read")->required();
  csv->add_option("-o,--output", out, "Write the table to this file (default: standard output)");
  AddCommonOptions(*csv, common);

  std::string convertIn;
  CLI::App* convert =
      app.add_subcommand("convert", "Load a file and save it as LAS or as the binary-data variant");
  convert->add_option("IN", convertIn, "The file to read")->required();
  convert->add_option("OUT", out, "The file to write (created or replaced)")->required();
  convert
      ->add_option("--to", to,
                   "Output format: las or binary (default: las for a .las name, else binary)")
      ->check(CLI::IsMember({"las", "binary"}));
  AddCommonOptions(*convert, common);

  CLI::App* plot = app.add_subcommand("plot", "A log plot as a standalone SVG file");
  plot->add_option("FILE", file, "The file to read")->required();
  plot->add_option("-o,--output", out, "The SVG file to write")->required();
  plot->add_option("--curves", curves,
                   "The curves to plot, by mnemonic (default: all but the depth, at most 8)")
      ->delimiter(',');
  plot->add_option("--depth", depth, "The depth window FROM:TO (either may be left out)");
  AddCommonOptions(*plot, common);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return lasload_tool::kExitUsage;
  }

  if (info->parsed()) return lasload_tool::RunInfo(common, file);
  if (json->parsed()) return lasload_tool::RunJson(common, file, !noValues);
  if (csv->parsed()) return lasload_tool::RunCsv(common, file, out);
  if (convert->parsed()) return lasload_tool::RunConvert(common, convertIn, out, to);
  return lasload_tool::RunPlot(common, file, out, curves, depth);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lasload: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lasload: unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lasload: unexpected failure\n");
  }
  return 1;
}
