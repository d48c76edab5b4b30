// The command line of stowix-cli: its commands, options and arguments, the
// help texts, and the one way wrong calls are reported (exit code 2).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "app/cli/cli_commands.h"
#include "app/cli/path_arguments.h"
#include "platform/platform_error.h"

namespace cli {

namespace {

// Adjacent string literals join at compile time, so STOWIX_VERSION and STOWIX_VERSION_LABEL must
// each expand to a string literal; the joined text is what --version prints.
constexpr const char* version_text = "stowix-cli " STOWIX_VERSION " (Qel Stowix " STOWIX_VERSION_LABEL ")";

// Footer text shared by the top-level help and by the help of info, extract and replace, where it
// stands above the exit status text.
constexpr const char* entries_text =
    "ENTRY names an entry by its full stored name with \"/\" or \"\\\" (textures/wall.bmp),\n"
    "by #N for entry N counted from 1, or by a pattern with * (any run, \"/\" included),\n"
    "? (one character) and [...] (one of a set: [a-c], [!0-9]). Names and patterns\n"
    "match without regard to ASCII case;\n"
    "when names differ only in case, the exact one is taken.";

// Footer of every command but diff, which sets its own statuses in its own footer.
constexpr const char* exit_status_text =
    "Exit status: 0 done; 1 failed (a file could not be read or written, not an\n"
    "archive, entries refused, cancelled); 2 wrong usage, or an ENTRY that names no entry.";

// "ENTRY=FILE": an entry's name, "=", a file's path (which may hold "=" itself).
const CLI::Validator entry_equals_file(
    [](std::string& word) -> std::string {
      // The first "=" splits the word, so "a=b=c" is ENTRY "a" with FILE "b=c". A word with no
      // "=", "=f" (empty ENTRY) and "e=" (empty FILE) are refused with the returned message.
      const auto equals = word.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == word.size())
        return "'" + word + "' is not of the form ENTRY=FILE";
      return {};
    },
    "ENTRY=FILE");

// A path of this system, used as it is (see path_arguments.h).
const CLI::Validator native_path(as_native_argument, "");

// -q and -v of the commands that write files.
CLI::Option* add_verbosity(CLI::App& command, verbosity& said, const char* what_verbose) {
  auto* quiet = command.add_flag_callback("-q,--quiet", [&said] { said = verbosity::quiet; },
                                          "Print nothing but errors: no summary, no progress");
  auto* verbose = command.add_flag_callback("-v,--verbose", [&said] { said = verbosity::verbose; }, what_verbose);
  // The exclusion means said is set by at most one of the two flags. Returning -q lets a caller
  // add more exclusions, as replace does against --dry-run.
  quiet->excludes(verbose);
  return quiet;
}

#ifdef _WIN32
constexpr const char* game_directory_help = "The game's directory, instead of the one in the registry";
#else
constexpr const char* game_directory_help = "The game's directory, instead of the one in the Wine prefix's registry";
#endif

// Shared by info, extract, replace, backups and restore. The optional stays empty when --game-dir
// is not given.
void add_game_directory(CLI::App& command, std::optional<std::string>& game_directory) {
  command.add_option("--game-dir", game_directory, game_directory_help)
      ->type_name("DIR")
      ->transform(native_path);  // a path of the user's, under the same rules as every other
}

// "ENTRY=FILE" with FILE a path as above, or "-" for standard input.
const CLI::Validator replacement_file(
    [](std::string& word) -> std::string {
      // Only the part after the first "=" is a path. "-" stays as it is, for standard input.
      // Anything else goes through as_native_argument, which may rewrite it, and the word is
      // rebuilt from the unchanged "ENTRY=" and the rewritten FILE. A non-empty return is the
      // reason the path is refused.
      const auto equals = word.find('=');
      std::string file = word.substr(equals + 1);
      if (file == "-") return {};
      std::string why = as_native_argument(file);
      word = word.substr(0, equals + 1) + file;
      return why;
    },
    "");

// Help and version texts go out through print, which checks every write.
int answer(const CLI::App& app, const CLI::Error& call) {
  std::ostringstream out;
  std::ostringstream err;
  // app.exit writes the help or version text for these calls into out and any error text into err,
  // and gives the status to return. Sending out through print keeps help under print's write
  // checks instead of CLI11's own stream.
  const int status = app.exit(call, out, err);
  print(out.str());
  std::fputs(err.str().c_str(), stderr);
  return status;
}

// Words read from a file, one a line (a CR before the line end and empty
// lines left out); false after saying why the file cannot be read.
bool read_words(const std::string& path, std::vector<std::string>& words) {
  platform::files& fs = platform::system_files();
  std::optional<std::int64_t> size;
  try {
    // A file_size failure leaves size empty, so no open is tried and the fixed message is reported
    // instead of a system error.
    size = fs.file_size(path);
  } catch (const platform::platform_error&) {
  }
  const platform::file_handle file = size ? fs.open_read(path) : platform::no_file;
  std::string text(size ? static_cast<std::size_t>(*size) : 0, '\0');
  // The buffer is sized to the file. An empty file that opened needs no read. Otherwise the read
  // must return the whole size, or the list counts as unreadable.
  const bool read = file != platform::no_file && (text.empty() || fs.read(file, text.data(), *size) == *size);
  if (file != platform::no_file) fs.close(file);
  if (!read) {
    // When the size was known, the failure came from open or read, so the system's last error is
    // the reason given.
    complain(path, size ? fs.last_error() : "no such list of entries (a regular file was expected)");
    return false;
  }
  std::istringstream lines(text);
  // Example: "a\r\n\r\nb" gives "a" and "b". A last line without a line end is still taken.
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.push_back(line);
  }
  return true;
}

// ENTRY words with "@FILE" replaced by FILE's lines, then the lines of each
// -T FILE. `check` is given each word that came from a file.
bool expand_entry_words(std::vector<std::string>& words, const std::vector<std::string>& list_files,
                        const CLI::Validator* check = nullptr) {
  // Example: ENTRY words {"x", "@l"}, with l holding "a\nb" and -T m holding "c", give {"x", "a",
  // "b", "c"}. @FILE lines take the word's place, and -T lines come after all words.
  std::vector<std::string> expanded;
  const auto take = [&](const std::string& list) {
    // first marks where this list's lines begin, so only they go to check. check may rewrite each
    // line in place. The first refusal is reported against the list's path and stops the whole
    // expansion.
    const std::size_t first = expanded.size();
    if (!read_words(list, expanded)) return false;
    for (std::size_t k = first; check && k < expanded.size(); ++k) {
      if (std::string why = (*check)(expanded[k]); !why.empty()) {
        complain(list, why);
        return false;
      }
    }
    return true;
  };
  for (std::string& word : words) {
    // A lone "@" is kept as an ordinary word.
    if (word.size() > 1 && word.front() == '@') {
      std::string list = word.substr(1);
      // The path after "@" is rewritten in place like other paths. Only that rewrite is used here,
      // not the returned message.
      as_native_argument(list);
      if (!take(list)) return false;
    } else {
      // Words are moved into expanded, and words is replaced only at the end. On failure the
      // callers stop with exit 2 and never use words again.
      expanded.push_back(std::move(word));
    }
  }
  for (const std::string& list : list_files)
    if (!take(list)) return false;
  words = std::move(expanded);
  return true;
}

// The first word of CLI11's list of unexpected arguments that is an option.
std::string unknown_option_in(const CLI::ParseError& error) {
  // Only an ExtrasError qualifies, and only the text after its first ": " is scanned. For example
  // "...: foo -z bar" gives "-z". Any other error, or extras with no option among them, give an
  // empty string.
  const std::string text = error.what();
  const auto colon = text.find(": ");
  if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr || colon == std::string::npos) return {};
  std::istringstream words(text.substr(colon + 2));
  for (std::string word; words >> word;)
    if (word.size() > 1 && word.front() == '-') return word;
  return {};
}

// A validator that lets "@LIST" pass for the list's own lines to be checked later.
CLI::Validator at_list_or(const CLI::Validator& check) {
  return CLI::Validator(
      [check](std::string& word) -> std::string {
        // "@LIST" skips the check here because its lines are only known after the parse;
        // expand_entry_words checks them then. A bare "@" is still checked.
        if (word.size() > 1 && word.front() == '@') return {};
        return check(word);
      },
      "");
}

int wrong_call(const CLI::App& app, const CLI::ParseError& error) {
  // An unexpected option is named alone. Every other parse error is printed with CLI11's own
  // message.
  if (const std::string option = unknown_option_in(error); !option.empty())
    std::fprintf(stderr, "stowix-cli: unknown option %s\n", option.c_str());
  else
    std::fprintf(stderr, "stowix-cli: %s\n", error.what());
  const CLI::App* command = nullptr;
  // get_subcommands() with no filter lists the commands the parse selected. The last one, if any,
  // goes into the hint, such as "Try 'stowix-cli extract --help'."; with none the hint is "Try
  // 'stowix-cli --help'."
  for (const CLI::App* candidate : app.get_subcommands()) command = candidate;
  std::fprintf(stderr, "Try 'stowix-cli%s%s --help'.\n", command ? " " : "",
               command ? command->get_name().c_str() : "");
  return exit_usage;
}

}  // namespace

int run_command_line(int argc, const char* const* argv) {
  CLI::App app{"Lists, reports on, extracts and replaces the entries of Dunmarrow's PAK archives.", "stowix-cli"};
  app.set_version_flag("--version", version_text, "Print the version and exit");
  // Exactly one command must be given. The dispatch at the end relies on this and falls through to
  // check when no other command was chosen.
  app.require_subcommand(1);
  // CLI11 reads "/word" as an option on Windows; there it is a path from the drive's root.
  app.allow_windows_style_options(false);
  app.footer(std::string(entries_text) + "\n\n" + exit_status_text);
  app.get_formatter()->column_width(30);
  // CLI11's "subcommand" wording becomes "command" in the help headings and usage line.
  app.get_formatter()->label("Subcommands", "Commands");
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.get_formatter()->label("SUBCOMMANDS", "COMMANDS");

  list_call list;
  CLI::App* list_command = app.add_subcommand("list", "One line per entry: marker|path|name|size|type");
  list_command->add_option("ARCHIVE", list.archive, "The archive")->required()->transform(native_path);
  // -l, --json and -1 exclude one another pairwise, and --null is accepted only together with -1.
  auto* long_form = list_command->add_flag(
      "-l,--long", list.long_form, "Columns: number, data offset, exact size, size text, type, full name; a total");
  auto* json = list_command->add_flag("--json", list.json, "A JSON array of one object per entry, with the fields of --long")
      ->excludes(long_form);
  auto* names_only = list_command->add_flag("-1", list.names_only, "Full names alone (\"/\" between directories), one a line")
      ->excludes(long_form)
      ->excludes(json);
  list_command->add_flag("--null", list.null_separated, "With -1: each name ended by a NUL, not escaped")->needs(names_only);

  info_call info;
  CLI::App* info_command = app.add_subcommand("info", "The report on each entry that ENTRY names");
  info_command->add_option("ARCHIVE", info.archive, "The archive")->required()->transform(native_path);
  std::vector<std::string> info_lists;
  // ENTRY is not marked required, because entries can also come from @FILE or -T. At least one is
  // required only after expansion, and this option's name is used in that message.
  auto* info_entries = info_command->add_option("ENTRY", info.entries, "Entries to report on; @FILE: those FILE names, one a line");
  // With extra args disallowed, each -T takes exactly one FILE, so the words after it stay ENTRY
  // positionals. The same holds for --exclude and for replace's -T.
  info_command->add_option("-T,--files-from", info_lists, "Also the entries that FILE names, one a line")
      ->type_name("FILE")
      ->allow_extra_args(false)
      ->transform(native_path);
  add_game_directory(*info_command, info.game_directory);

  extract_call extract;
  CLI::App* extract_command =
      app.add_subcommand("extract", "Write entries (all when none is named) as files, or to standard output");
  extract_command->add_option("ARCHIVE", extract.archive, "The archive")->required()->transform(native_path);
  extract_command->add_option("ENTRY", extract.entries, "Entries to extract; @FILE: those FILE names, one a line");
  std::vector<std::string> extract_lists;
  extract_command->add_option("-T,--files-from", extract_lists, "Also the entries that FILE names, one a line")
      ->type_name("FILE")
      ->allow_extra_args(false)
      ->transform(native_path);
  auto* directory = extract_command
                        ->add_option("-C,--directory", extract.directory,
                                     "Under DIR, each with its directories (DIR/a/b/c.txt); the current directory without -C")
                        ->transform(native_path)
                        ->type_name("DIR");
  // --flat does not need -C. Without -C, extract writes under the current directory.
  auto* flat = extract_command->add_flag("--flat", extract.flat, "Every entry straight into DIR (DIR/c.txt)");
  auto* original = extract_command->add_flag("--original", extract.original,
                                             "Into the game's directories, each into its own; prints where")
                       ->excludes(directory)
                       ->excludes(flat);
  add_game_directory(*extract_command, extract.game_directory);
  // Kept as a word and mapped to an overwrite policy after the parse, together with -y and -k. The
  // empty type name keeps a type label out of the help, and IsMember limits the word to yes, no or
  // ask.
  std::optional<std::string> overwrite_word;
  auto* overwrite = extract_command
                        ->add_option("--overwrite", overwrite_word,
                                     "Existing files: replace, keep, or ask once (the default on a terminal; else no)")
                        ->check(CLI::IsMember({"yes", "no", "ask"}))
                        ->type_name("");
  bool overwrite_yes = false;
  bool overwrite_no = false;
  // -y and -k are short forms of --overwrite. They exclude --overwrite and each other, so at most
  // one of the three is given.
  auto* yes = extract_command->add_flag("-y", overwrite_yes, "Replace existing files (--overwrite yes)")->excludes(overwrite);
  extract_command->add_flag("-k", overwrite_no, "Keep existing files (--overwrite no)")->excludes(overwrite)->excludes(yes);
  extract_command->add_option("--exclude", extract.excludes, "Leave out the entries that PATTERN names (repeatable)")
      ->type_name("PATTERN")
      ->allow_extra_args(false);
  add_verbosity(*extract_command, extract.said, "Name each file as it is written, one a line, then the summary");
  // -O writes no files, so every option about where files go or whether they are replaced is
  // refused with it, and so is -v. -v is named by its flag text because add_verbosity returns only
  // the -q option. -q stays allowed.
  extract_command
      ->add_flag("-O,--stdout", extract.to_stdout, "The entries' data to standard output, one after the other")
      ->excludes(directory)
      ->excludes(flat)
      ->excludes(original)
      ->excludes(overwrite)
      ->excludes("-v");

  replace_call replace;
  CLI::App* replace_command = app.add_subcommand(
      "replace", "Put FILE's contents in place of each ENTRY's data and save, keeping a numbered backup");
  replace_command->add_option("ARCHIVE", replace.archive, "The archive")->required()->transform(native_path);
  // Both the form check and the path rewrite let "@LIST" through untouched. The list's lines get
  // the same two steps after the parse.
  replace_command->add_option("ENTRY=FILE", replace.replacements, "Replacements; @LIST: those LIST holds, one a line")
      ->check(at_list_or(entry_equals_file))
      ->transform(at_list_or(replacement_file));
  std::vector<std::string> replace_lists;
  replace_command->add_option("-T,--files-from", replace_lists, "Also the ENTRY=FILE lines of LIST")
      ->type_name("LIST")
      ->allow_extra_args(false)
      ->transform(native_path);
  replace_command->add_option("--from", replace.from_sets, "Take the replacements of a mod set (repeatable)")
      ->type_name("SET")
      ->transform(native_path);
  replace_command->add_option("--record", replace.record, "After the save, write its replacements as a mod set")
      ->type_name("SET")
      ->transform(native_path);
  replace_command->add_flag("--force", replace.force, "Apply a set's lines to entries that changed since it was made");
  auto* dry_run = replace_command->add_flag("--dry-run", replace.dry_run, "List the replacements, write nothing");
  // -q is refused with --dry-run; -v is not.
  add_verbosity(*replace_command, replace.said, "Name each entry replaced, one a line, then the summary")
      ->excludes(dry_run);
  add_game_directory(*replace_command, replace.game_directory);

  check_call check;
  CLI::App* check_command = app.add_subcommand("check", "Whether the archive's layout allows saving");
  check_command->add_option("ARCHIVE", check.archive, "The archive")->required()->transform(native_path);

  backups_call backups;
  CLI::App* backups_command =
      app.add_subcommand("backups", "The numbered backups of the archive, oldest first: number, date and time, length, path");
  backups_command->add_option("ARCHIVE", backups.archive, "The archive")->required()->transform(native_path);
  backups_command->add_flag("--json", backups.json, "A JSON array, one object per backup");
  add_game_directory(*backups_command, backups.game_directory);

  restore_call restore;
  CLI::App* restore_command = app.add_subcommand(
      "restore", "Backup N takes the archive's place; the archive as it was becomes the next backup, whose path is printed");
  restore_command->add_option("ARCHIVE", restore.archive, "The archive")->required()->transform(native_path);
  restore_command->add_option("N", restore.number, "The backup's number (stowix-cli backups lists them)")
      ->required()
      ->check(CLI::Validator(
          [](std::string& word) -> std::string {
            // Only digits, with at least one non-zero digit. "3" and "007" pass, while "", "0",
            // "00", "-1" and "+2" are refused.
            return word.find_first_not_of("0123456789") == std::string::npos && word.find_first_not_of('0') != std::string::npos
                       ? std::string()
                       : "'" + word + "' is no backup's number (1, 2, ...)";
          },
          ""));
  add_game_directory(*restore_command, restore.game_directory);

  diff_call diff;
  CLI::App* diff_command = app.add_subcommand(
      "diff", "The entries that differ between two archives, or an archive and the game's tree in a folder");
  diff_command->add_option("OLD", diff.old_side, "An archive or a folder")->required()->transform(native_path);
  diff_command->add_option("NEW", diff.new_side, "An archive or a folder")->required()->transform(native_path);
  diff_command->add_flag("--json", diff.json, "A JSON array, one object per entry that differs");
  diff_command->footer(
      "One line per entry that differs: A only in NEW, D only in OLD, M in both with other\n"
      "contents. A folder is read as the game's tree (FOLDER/path/name); only the archive's\n"
      "entries are compared.\n\nExit status: 0 nothing differs; 1 something differs; 2 trouble.");

  // get_subcommands with an empty filter gives every defined command, not only the parsed ones.
  // Each is put in the "Commands" help group, gets the exit status footer unless it is diff, and
  // has its positionals shown without a type label.
  for (CLI::App* command : app.get_subcommands({})) {
    command->group("Commands");
    if (command != diff_command) command->footer(exit_status_text);
    for (CLI::Option* positional : command->get_options([](const CLI::Option* o) { return o->get_positional(); }))
      positional->type_name("");
  }
  // These three take ENTRY words, so their footers, replacing the ones set just above, also
  // explain ENTRY.
  for (CLI::App* command : {info_command, extract_command, replace_command})
    command->footer(std::string(entries_text) + "\n\n" + exit_status_text);

  // An exact, case-sensitive match against the command names.
  const auto is_command = [&app](const std::string& word) {
    for (const CLI::App* command : app.get_subcommands({}))
      if (command->get_name() == word) return true;
    return false;
  };
  // The first word is checked before CLI11 sees it. Anything option-like except help or version
  // ends with exit 2; for example "stowix-cli -x list a" reports -x. A lone "-" does not count as
  // option-like here.
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
    const std::string_view word = argv[1];
    if (word != "-h" && word != "--help" && word != "--version" && word.substr(0, 10) != "--version=") {
      std::fprintf(stderr, "stowix-cli: unknown option %s\nTry 'stowix-cli --help'.\n", argv[1]);
      return exit_usage;
    }
  }
  // A first word that is neither option-like nor a command name, such as "lst", is reported as an
  // unknown command with exit 2.
  if (argc > 1 && argv[1][0] != '-' && !is_command(argv[1])) {
    std::fprintf(stderr, "stowix-cli: unknown command: %s\nTry 'stowix-cli --help'.\n", argv[1]);
    return exit_usage;
  }
  try {
    // CLI11's help and version calls are kinds of ParseError, so they must be caught first. They
    // go to answer with app.exit's status instead of being reported as usage errors.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return answer(app, help);
  } catch (const CLI::CallForAllHelp& help) {
    return answer(app, help);
  } catch (const CLI::CallForVersion& version) {
    return answer(app, version);
  } catch (const CLI::ParseError& error) {
    return wrong_call(app, error);
  }

  // A command that was parsed tests true. With one command required, check is the only one left at
  // the end.
  if (*list_command) return run_list(list);
  if (*info_command) {
    // An unreadable or refused list of entries ends with exit 2.
    if (!expand_entry_words(info.entries, info_lists)) return exit_usage;
    if (info.entries.empty()) {
      std::fprintf(stderr, "stowix-cli: %s is required\nTry 'stowix-cli info --help'.\n", info_entries->get_name().c_str());
      return exit_usage;
    }
    return run_info(info);
  }
  if (*extract_command) {
    if (!expand_entry_words(extract.entries, extract_lists)) return exit_usage;
    // -y and -k set the same word that --overwrite would. With none of the three,
    // extract.overwrite stays empty, and run_extract then asks on a terminal and keeps existing
    // files otherwise.
    if (overwrite_yes) overwrite_word = "yes";
    if (overwrite_no) overwrite_word = "no";
    if (overwrite_word)
      extract.overwrite = *overwrite_word == "yes"  ? commands::overwrite_policy::yes
                          : *overwrite_word == "no" ? commands::overwrite_policy::no
                                                    : commands::overwrite_policy::ask;
    return run_extract(extract);
  }
  if (*replace_command) {
    // Lines from LIST files get the same form check and path rewrite that command-line words got.
    // A refusal ends with exit 2.
    const CLI::Validator whole_word = entry_equals_file & replacement_file;
    if (!expand_entry_words(replace.replacements, replace_lists, &whole_word)) return exit_usage;
    // Either source may be empty on its own, but not both. For example "replace a.pak --from set"
    // needs no ENTRY=FILE.
    if (replace.replacements.empty() && replace.from_sets.empty()) {
      std::fprintf(stderr, "stowix-cli: ENTRY=FILE or --from SET is required\nTry 'stowix-cli replace --help'.\n");
      return exit_usage;
    }
    return run_replace(replace);
  }
  if (*diff_command) return run_diff(diff);
  if (*backups_command) return run_backups(backups);
  if (*restore_command) return run_restore(restore);
  return run_check(check);
}

}  // namespace cli
