// Texts the window's handlers build the same way for every toolkit: the
// read-me's path and the dialogs' filters.
#include <gtest/gtest.h>

#include "commands/form_dialogs.h"
#include "commands/main_form.h"

TEST(readme_path, is_the_program_directory_and_readme_txt) {
  const struct {
    const char* program;
    const char* expected;
  } cases[] = {
      {"D:\\Tools\\Stowix.exe", "D:\\Tools\\readme.txt"},
      // A drive's root keeps its backslash, so two stand in a row.
      {"C:\\Stowix.exe", "C:\\\\readme.txt"},
      {"/usr/bin/stowix", "/usr/bin\\readme.txt"},
      {"Stowix.exe", "\\readme.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(commands::readme_path(c.program), c.expected) << c.program;
}

TEST(filter_entries, splits_names_and_patterns) {
  const auto archives = commands::filter_entries(commands::archive_chooser().filter);
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(archives[0].name, "Qel PAK Archive");
  EXPECT_EQ(archives[0].patterns, (std::vector<std::string>{"*.pak", "*.pk1"}));

  const auto two = commands::filter_entries("all|*.*|Text|*.txt;");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].patterns, std::vector<std::string>{"*.txt"});

  // A name without patterns, or no filter at all, offers nothing.
  EXPECT_TRUE(commands::filter_entries("").empty());
  EXPECT_TRUE(commands::filter_entries("lonely").empty());
}
