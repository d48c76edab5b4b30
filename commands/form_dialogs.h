#pragma once
// The main window's dialogs as components with settings, whatever toolkit
// shows them: the archive chooser (OpenDialog1), the replacement chooser
// (OpenDialog2), the mod set choosers (OpenDialog3, SaveDialog1) and the
// directory chooser (LMDDirDlg1). Directories are held
// in the program's form ("C:\temp\packs\") and made native when shown.
#include <string>
#include <utility>
#include <vector>

namespace commands {

struct file_dialog_component {
  std::string title;
  // Pairs of a name and its patterns: "Name|*.a;*.b|Other|*.*".
  std::string filter;
  std::string default_suffix;  // added to a typed name without one; empty for none
  std::string initial_dir;
  std::string file_name;  // the last confirmed choice
};

struct directory_dialog_component {
  std::string caption = "Specify directory for output";
  std::string initial_dir = "C:\\temp\\";
  std::string path;
  // Where a showing starts: initial_dir unless it is empty, else path.
  const std::string& start() const { return initial_dir.empty() ? path : initial_dir; }
};

// What a toolkit needs to show a file dialog.
struct file_dialog_request {
  std::string title;
  std::string filter;          // as in file_dialog_component
  std::string default_suffix;  // empty for none
  std::string start_dir;       // native; empty for the toolkit's own choice
  bool to_save = false;        // a name to save as (an existing file is asked about), not a file to open
};

inline file_dialog_component archive_chooser() {
  return {"Open PAK Archive", "Qel PAK Archive|*.pak;*.pk1", "pak", "C:\\temp", {}};
}

// Mod sets: one to mark from, and the name to save the marks as.
inline file_dialog_component mod_set_chooser() { return {"Mark from mod set", "Mod set|*.set|all|*.*", "set", {}, {}}; }
inline file_dialog_component mod_set_saver() { return {"Save marks as mod set", "Mod set|*.set|all|*.*", "set", {}, {}}; }

inline file_dialog_component replacement_chooser() { return {"Choose file for replacement", "all|*.*", {}, {}, {}}; }

struct filter_entry {
  std::string name;
  std::vector<std::string> patterns;  // "*.pak", "*.pk1"
};

// The entries of a filter text; a name without patterns is left out.
std::vector<filter_entry> filter_entries(const std::string& filter);

}  // namespace commands
