#pragma once
// The commands of stowix-cli: what the command line gave each (filled by
// the argument parser in cli_app.cpp), and one function per command that
// returns the exit code.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_support.h"
#include "commands/extraction_walk.h"

namespace cli {

// How much extract and replace say on standard output and on the terminal.
enum class verbosity {
  quiet,    // -q: errors alone (no summary, no progress)
  normal,   // the summary
  verbose,  // -v: each file or entry written, then the summary
};

struct list_call {
  std::string archive;
  bool long_form = false;  // columns with exact numbers and a total line
  bool json = false;       // one JSON object per entry
  bool names_only = false; // -1: full names alone, one a line
  bool null_separated = false;  // --null: the names of -1 each ended by a NUL
};

struct info_call {
  std::string archive;
  std::vector<std::string> entries;
  std::optional<std::string> game_directory;
};

struct extract_call {
  std::string archive;
  std::vector<std::string> entries;   // all entries when empty
  std::vector<std::string> excludes;  // entries left out
  std::optional<std::string> directory;  // -C DIR
  bool flat = false;
  bool original = false;
  bool to_stdout = false;
  std::optional<commands::overwrite_policy> overwrite;
  std::optional<std::string> game_directory;
  verbosity said = verbosity::normal;
};

struct replace_call {
  std::string archive;
  std::vector<std::string> replacements;  // ENTRY=FILE
  std::vector<std::string> from_sets;     // mod sets whose lines come before ENTRY=FILE
  std::optional<std::string> record;      // the mod set to write after the save
  bool force = false;                     // apply sets to entries that changed since
  bool dry_run = false;
  std::optional<std::string> game_directory;
  verbosity said = verbosity::normal;
};

struct check_call {
  std::string archive;
};

struct backups_call {
  std::string archive;
  bool json = false;
  std::optional<std::string> game_directory;
};

struct restore_call {
  std::string archive;
  std::int64_t number = 0;
  std::optional<std::string> game_directory;
};

struct diff_call {
  std::string old_side;  // an archive or a folder
  std::string new_side;
  bool json = false;
};

int run_list(const list_call& call);
int run_info(const info_call& call);
int run_extract(const extract_call& call);
int run_replace(const replace_call& call);
int run_check(const check_call& call);
int run_diff(const diff_call& call);
int run_backups(const backups_call& call);
int run_restore(const restore_call& call);

// Parses the command line and runs the command it names.
int run_command_line(int argc, const char* const* argv);

}  // namespace cli
