#include "app/window/window_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace window_program {

namespace {

// The options that QGuiApplication and QApplication read themselves, with
// one dash or two; those of the first list take the next word as their value
// unless it is joined with "=".
constexpr std::array<std::string_view, 17> qt_options_with_value = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "title",
    "visual", "ncols", "cmap"};
constexpr std::array<std::string_view, 6> qt_flags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "qmljsdebugger"};

template <std::size_t n>
bool among(const std::array<std::string_view, n>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

arguments read_arguments(int argc, const char* const* argv) {
  arguments result;
  bool options_end = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view word = argv[k];
    const bool option = !options_end && word.size() > 1 && word.front() == '-';
    if (!option) {
      if (!result.archive.empty()) {
        result.what = arguments::action::wrong;
        result.problem = "one archive at a time (also given: " + std::string(word) + ")";
        return result;
      }
      result.archive = word;
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      result.what = arguments::action::help;
      return result;
    }
    if (word == "--version") {
      result.what = arguments::action::version;
      return result;
    }
    std::string_view name = word.substr(word.rfind('-', 1) + 1);  // "-style" and "--style" alike
    const auto equals = name.find('=');
    const bool joined = equals != std::string_view::npos;
    if (joined) name = name.substr(0, equals);
    if (among(qt_options_with_value, name)) {
      if (!joined && ++k >= argc) {
        result.what = arguments::action::wrong;
        result.problem = "option " + std::string(word) + " needs a value";
        return result;
      }
      continue;
    }
    if (among(qt_flags, name)) continue;
    result.what = arguments::action::wrong;
    result.problem = "unknown option " + std::string(word) + " (stowix --help lists the options)";
    return result;
  }
  return result;
}

std::string help_text() {
  return "Usage: stowix [ARCHIVE]\n"
         "The window of Qel Stowix: lists, reports on, extracts and replaces the entries of\n"
         "Dunmarrow's PAK archives. ARCHIVE is opened at once, as if chosen with \"Open...\".\n"
         "\n"
         "  -h, --help     Print this help and exit\n"
         "  --version      Print the version and exit\n"
         "\n"
         "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are taken as Qt takes\n"
         "them. The window needs a desktop session; stowix-cli does the same work from a shell.\n";
}

std::string version_text() { return "stowix " STOWIX_VERSION " (Qel Stowix " STOWIX_VERSION_LABEL ")\n"; }

}  // namespace window_program
