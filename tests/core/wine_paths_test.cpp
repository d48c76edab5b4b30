// Program-form paths on Linux, and the registry read from a Wine prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native_paths.h"
#include "platform/platform_error.h"
#include "platform/posix/wine_prefix.h"
#include "platform/posix/wine_registry.h"
#include "platform/registry.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace platform;

// Drive C maps to the prefix's drive_c directory; an absolute Linux path passes through unchanged,
// and a relative one only has its backslashes turned into slashes.
TEST(native_path, backslashes_and_drives_through_the_prefix) {
  testing_support::temp_dir prefix;
  EXPECT_EQ(native_from_program_path("C:\\temp\\packs\\x.pak", prefix.path()), prefix.path() + "/drive_c/temp/packs/x.pak");
  EXPECT_EQ(native_from_program_path("/home/u/x.pak", prefix.path()), "/home/u/x.pak");
  EXPECT_EQ(native_from_program_path("rel\\a", prefix.path()), "rel/a");
  // Any other drive letter maps only through a link named for its lowercase letter under
  // dosdevices, so the link must exist before D: is asked for. The result keeps the link in the
  // path: /tmp, its target, never shows.
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directory_symlink("/tmp", prefix / "dosdevices/d:");
  EXPECT_EQ(native_from_program_path("D:\\Games\\X", prefix.path()), prefix.path() + "/dosdevices/d:/Games/X");
  // A bare drive maps to that drive's directory itself, with no trailing slash.
  EXPECT_EQ(native_from_program_path("C:", prefix.path()), prefix.path() + "/drive_c");
}

// A path the user gave keeps its backslashes (and any FF byte) through the
// seam, also with program-form text joined to it; shown, it reads as typed.
TEST(native_path, a_users_backslash_is_part_of_a_name) {
  // No expected result contains the prefix, since no typed path carries a drive, so it need not
  // exist.
  const std::string prefix = "/prefix";
  const struct {
    std::string typed, joined, native;
  } cases[] = {
      {"out\\dir", "\\a\\b.txt", "out\\dir/a/b.txt"},
      {"/x/\xFF\xFE\\", "", "/x/\xFF\xFE\\"},  // bytes that look like a mark stay bytes
      {"c\\\\d", "\\", "c\\\\d/"},
      {"plain/dir", "\\e", "plain/dir/e"},
  };
  for (const auto& c : cases) {
    // The program form keeps no backslash of the user's. Only the joined text's backslashes become
    // slashes: "out\dir" joined with "\a\b.txt" gives "out\dir/a/b.txt".
    const std::string program_form = program_form_of_native(c.typed);
    EXPECT_EQ(native_from_program_path(program_form + c.joined, prefix), c.native) << c.typed;
    EXPECT_EQ(shown_form(program_form), c.typed);
    EXPECT_EQ(program_form.find('\\'), std::string::npos) << "no backslash left for a split: " << c.typed;
  }
  // A path without backslashes keeps the same bytes in program form.
  EXPECT_EQ(program_form_of_native("plain/dir"), "plain/dir");
}

// Keys in the file use doubled backslashes and "Software", while lookups use single ones and
// "SOFTWARE". Value names match whatever their letter case, as "installdir" answers "InstallDir".
TEST(wine_registry, finds_text_values_by_key_and_type) {
  const std::string reg =
      "WINE REGISTRY Version 2\n"
      "[Software\\\\Wow6432Node\\\\Orvane\\\\Dunmarrow] 1700000000\n"
      "#time=1d\n"
      "\"Other\"=dword:00000001\n"
      "\"installdir\"=\"D:\\\\Games\\\\Dunmarrow\\\\\"\n"
      "\n"
      "[Software\\\\Orvane\\\\Dunmarrow] 1700000000\n"
      "\"InstallDir\"=str(2):\"%ProgramFiles%\\\\Qel\"\n"
      "\"Number\"=dword:00000005\n"
      "\"Quoted\"=\"a\\\"b\\x00e9\"\n";
  const auto wow = find_registry_value(reg, {"SOFTWARE\\Wow6432Node\\Orvane\\Dunmarrow"}, "InstallDir");
  EXPECT_EQ(wow.kind, reg_value_kind::text);
  EXPECT_EQ(wow.text, "D:\\Games\\Dunmarrow\\");
  const auto plain = find_registry_value(reg, {"SOFTWARE\\Orvane\\Dunmarrow"}, "InstallDir");
  EXPECT_EQ(plain.text, "%ProgramFiles%\\Qel");  // REG_EXPAND_SZ taken as stored
  // A dword value reports the kind other, not text.
  EXPECT_EQ(find_registry_value(reg, {"SOFTWARE\\Orvane\\Dunmarrow"}, "Number").kind, reg_value_kind::other);
  // Escapes in quoted text are turned into characters: \" gives a quote, and \x00e9 gives é as
  // UTF-8.
  EXPECT_EQ(find_registry_value(reg, {"SOFTWARE\\Orvane\\Dunmarrow"}, "Quoted").text, "a\"b\u00e9");
  EXPECT_EQ(find_registry_value(reg, {"SOFTWARE\\Orvane\\Nothing"}, "InstallDir").kind, reg_value_kind::missing);
  EXPECT_EQ(find_registry_value(reg, {"SOFTWARE\\Orvane\\Dunmarrow"}, "Missing").kind, reg_value_kind::missing);
}

TEST(wine_registry, read_from_the_prefix_with_default_and_type_error) {
  testing_support::temp_dir prefix;
  ::setenv("WINEPREFIX", prefix.path().c_str(), 1);
  // With no system.reg yet, the default comes back rather than an error.
  EXPECT_EQ(read_machine_string("SOFTWARE\\Orvane\\Dunmarrow", "InstallDir", "C:\\temp\\"), "C:\\temp\\");
  testing_support::write_file(prefix / "system.reg",
                              std::string("[Software\\\\Orvane\\\\Dunmarrow] 1\n\"InstallDir\"=\"E:\\\\Q\"\n"));
  EXPECT_EQ(read_machine_string("SOFTWARE\\Orvane\\Dunmarrow", "InstallDir", "C:\\temp\\"), "E:\\Q");
  testing_support::write_file(prefix / "system.reg",
                              std::string("[Software\\\\Orvane\\\\Dunmarrow] 1\n\"InstallDir\"=hex:41,00\n"));
  // A hex value is not text, so the read throws instead of giving the default.
  try {
    read_machine_string("SOFTWARE\\Orvane\\Dunmarrow", "InstallDir", "C:\\temp\\");
    ADD_FAILURE() << "no error";
  } catch (const platform_error& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'InstallDir'");
  }
  ::unsetenv("WINEPREFIX");
}
