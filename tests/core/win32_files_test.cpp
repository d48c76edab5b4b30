// The Windows files seam, registry and console as the system gives them:
// what the Linux tests cover with FIFOs, /dev/null and flock, here with NUL,
// CON, named pipes, sharing modes and the registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "platform/platform_error.h"
#include "platform/registry.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_files.h"
#include "save_fixture.h"

using namespace save_testing;
using commands::save_outcome;
namespace fs = std::filesystem;

namespace {

fs::path u8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

BY_HANDLE_FILE_INFORMATION info_of(const std::string& path) {
  const HANDLE file = ::CreateFileW(platform::widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  return info;
}
DWORD link_count_of(const std::string& path) { return info_of(path).nNumberOfLinks; }
// The file's number on its volume: the same for every name of one file.
std::uint64_t index_of(const std::string& path) {
  const auto info = info_of(path);
  return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

}  // namespace

// Names of entries hold any characters (as UTF-8 inside): they
// reach the file system as those characters and come back the same.
TEST(win32_files, names_round_trip_as_their_characters) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  for (const std::string name : {"caf\xc3\xa9.txt", "\xe2\x82\xac uro.bmp", "\xc3\x9c" "ber \xc2\xbd.wav"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    const auto file = files.create_new(path);
    ASSERT_NE(file, platform::no_file) << files.last_error();
    EXPECT_EQ(files.write(file, "data", 4), 4);
    files.close(file);
    EXPECT_TRUE(fs::is_regular_file(u8(path)));
    EXPECT_TRUE(files.file_exists(path));
    EXPECT_EQ(files.file_size(path), 4);
    const std::string created = dir / (name + ".d") + "\\sub";
    EXPECT_TRUE(files.create_directories(created));
    EXPECT_TRUE(fs::is_directory(u8(created)));
  }
}

// Paths longer than Windows' plain limit (MAX_PATH) work as any other, with
// "/" and ".." in them as Windows reads them.
TEST(win32_files, long_paths) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  std::string deep = dir.path();
  for (int k = 0; deep.size() < 400; ++k) deep += "\\component number " + std::to_string(k) + " of a deep tree";
  ASSERT_TRUE(files.create_directories(deep + "\\")) << files.last_error();
  EXPECT_TRUE(files.directory_exists(deep));
  const std::string file = deep + "/x.pak";
  const auto out = files.create_new(file);
  ASSERT_NE(out, platform::no_file) << files.last_error();
  EXPECT_EQ(files.write(out, "KAPB", 4), 4);
  files.close(out);
  EXPECT_TRUE(files.file_exists(deep + "\\sub\\..\\x.pak"));
  EXPECT_EQ(files.file_size(file), 4);
  EXPECT_EQ(files.kind_of(file), platform::file_kind::regular);
  const auto in = files.open_read(file);
  EXPECT_NE(in, platform::no_file);
  files.close(in);
  EXPECT_TRUE(files.link_new(file, deep + "\\x.pak.1")) << files.last_error();
  EXPECT_TRUE(files.rename_replace(deep + "\\x.pak.1", deep + "\\y.pak")) << files.last_error();
  EXPECT_EQ(files.lock_for_save(deep + "\\y.pak").status, platform::lock_status::held);
  EXPECT_TRUE(files.remove_file(file)) << files.last_error();
  EXPECT_FALSE(files.file_exists(file));
}

// The archive is read without sharing: nobody else opens, writes, renames or
// deletes it meanwhile. A replacement that another program holds so cannot
// be measured: the platform's message says which.
TEST(win32_files, reads_share_nothing) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  const std::string path = write_file(dir / "x.pak", std::string("KAPB"));
  const std::wstring wide = platform::widen(path);
  const auto first = files.open_read(path);
  ASSERT_NE(first, platform::no_file);
  EXPECT_EQ(files.open_read(path), platform::no_file);
  EXPECT_EQ(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_FALSE(::DeleteFileW(wide.c_str()));
  EXPECT_FALSE(files.rename_replace(path, dir / "y.pak"));
  EXPECT_NE(files.last_error(), "");
  EXPECT_NE(files.last_error().back(), '.');
  files.close(first);

  const HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(files.open_read(path), platform::no_file);
  try {
    files.file_size(path);
    ADD_FAILURE() << "no error";
  } catch (const platform::platform_error& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
  }
  ::CloseHandle(held);
  EXPECT_EQ(files.file_size(path), 4);
}

// Devices and directories are told apart from files; none of them opens as
// an archive, and none passes as a replacement.
TEST(win32_files, kinds_of_names) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  const HANDLE pipe = ::CreateNamedPipeW(L"\\\\.\\pipe\\stowix-test-kinds", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0,
                                         0, 0, nullptr);
  const struct {
    std::string path;
    platform::file_kind kind;
  } cases[] = {
      {write_file(dir / "file", std::string("x")), platform::file_kind::regular},
      {dir.path(), platform::file_kind::directory},
      {dir / "missing", platform::file_kind::missing},
      {"NUL", platform::file_kind::character_device},
      {"\\\\.\\pipe\\stowix-test-kinds", platform::file_kind::fifo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files.kind_of(c.path), c.kind);
    const auto opened = files.open_read(c.path);
    EXPECT_EQ(opened != platform::no_file, c.kind == platform::file_kind::regular);
    files.close(opened);
  }
  ::CloseHandle(pipe);
  // CON is the console, where there is one; never an archive.
  EXPECT_NE(files.kind_of("CON"), platform::file_kind::regular);
  EXPECT_EQ(files.open_read("CON"), platform::no_file);
}

TEST_F(save_fixture, devices_and_directories_are_no_replacements) {
  const struct {
    std::string path;
    std::string what;
  } cases[] = {
      {"NUL", "a character device"},
      {dir.path(), "a directory"},
  };
  pak_builder pak;
  pak.add("a", "old a").add("dir/b", "old b");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    open(pak);
    desk.window.messages.clear();
    commands::mark_entry(desk.state, desk.seams(), 1, c.path);
    EXPECT_EQ(save(), save_outcome::refused);
    EXPECT_TRUE(desk.window.questions.empty());
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0], "The archive cannot be saved: the replacement of dir/b, " + c.path + ", is " +
                                           c.what + ", not a regular file.\nNothing was changed.");
    EXPECT_EQ(read_file(archive), pak.build());
  }
}

// The backup is a second name of the old archive's file, made without
// copying; the archive's name then holds the new file alone.
TEST_F(save_fixture, backup_is_a_hard_link_and_the_exchange_replaces) {
  pak_builder pak;
  pak_entry euro = entry("", "old");
  euro.name_units = {'c', 'a', 'f', 0xE9, '/', 0x20AC, '.', 't', 'x', 't'};  // "café/€.txt"
  pak.add(euro).add("b", "old b");
  open(pak);
  const std::uint64_t old_file = index_of(archive);
  mark(0, "new");
  ASSERT_EQ(save(), save_outcome::saved);
  EXPECT_EQ(index_of(backup(1)), old_file);
  EXPECT_NE(index_of(archive), old_file);
  EXPECT_EQ(link_count_of(backup(1)), 1u);
  EXPECT_EQ(read_file(backup(1)), pak.build());
  EXPECT_EQ(read_file(archive), expected_after(pak, {{0, "new"}}));
  EXPECT_FALSE(fs::exists(temporary()));
  EXPECT_EQ(desk.state.cat.path_of(desk.state.cat.entries[0]), "caf\xc3\xa9\\");
  EXPECT_EQ(desk.state.cat.name_of(desk.state.cat.entries[0]), "\xe2\x82\xac.txt");
}

// A hidden archive stays hidden; a read-only one is saved as on Linux (its
// old bytes, read-only still, are the backup).
TEST_F(save_fixture, attributes_of_the_archive) {
  pak_builder pak;
  pak.add("a", "old a");
  int saves = 0;
  for (const DWORD attribute : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_READONLY}}) {
    SCOPED_TRACE(attribute);
    open(pak);
    ASSERT_TRUE(::SetFileAttributesW(platform::widen(archive).c_str(), attribute));
    mark(0, "new a");
    ASSERT_EQ(save(), save_outcome::saved);
    EXPECT_EQ(read_file(archive), expected_after(pak, {{0, "new a"}}));
    EXPECT_EQ(read_file(backup(++saves)), pak.build());
    if (attribute == FILE_ATTRIBUTE_HIDDEN) {
      EXPECT_NE(::GetFileAttributesW(platform::widen(archive).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    }
    ::SetFileAttributesW(platform::widen(archive).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A hard link is made while the archive still has its name; the count shows it.
TEST(win32_files, link_new_adds_a_name_and_refuses_a_taken_one) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  const std::string archive = write_file(dir / "x.pak", std::string("old"));
  ASSERT_TRUE(files.link_new(archive, dir / "x.pak.1")) << files.last_error();
  EXPECT_EQ(link_count_of(archive), 2u);
  EXPECT_FALSE(files.link_new(archive, dir / "x.pak.1"));
  const std::string fresh = write_file(dir / "x.pak.new", std::string("new"));
  EXPECT_TRUE(files.rename_replace(fresh, archive)) << files.last_error();
  EXPECT_EQ(read_file(archive), bytes_of("new"));
  EXPECT_EQ(read_file(dir / "x.pak.1"), bytes_of("old"));
  EXPECT_FALSE(files.rename_replace(write_file(dir / "y", std::string("y")), dir.path()));
}

// The registry as the window and the command line read it: text values as
// stored up to the first NUL, nothing expanded; other types an error; no key
// or no value the default. Values live in a key of the tests' own.
TEST(win32_registry, value_types) {
  const std::wstring key = L"SOFTWARE\\QelStowixTests\\registry_types";
  HKEY opened = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY,
                              nullptr, &opened, nullptr),
            ERROR_SUCCESS);
  const std::string narrow_key = platform::narrow(key);
  const auto set = [&](DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(::RegSetValueExW(opened, L"InstallDir", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  };
  const auto read = [&] { return platform::read_machine_string(narrow_key, "InstallDir", "C:\\temp\\"); };

  EXPECT_EQ(read(), "C:\\temp\\");  // no value
  const struct {
    DWORD type;
    std::wstring data;
    std::string expected;
  } texts[] = {
      {REG_SZ, std::wstring(L"D:\\Games\\X\0", 11), "D:\\Games\\X"},
      {REG_EXPAND_SZ, std::wstring(L"%TEMP%\\Qel\0", 11), "%TEMP%\\Qel"},
      {REG_SZ, std::wstring(L"E:\\A\0B\\\0", 8), "E:\\A"},
      {REG_SZ, std::wstring(L"no end", 6), "no end"},
      {REG_SZ, std::wstring(L"\0", 1), ""},
      {REG_SZ, std::wstring(L"C:\\Spi\u00e9le\\\0", 12), "C:\\Spi\xc3\xa9le\\"},
  };
  for (const auto& t : texts) {
    set(t.type, t.data.data(), static_cast<DWORD>(t.data.size() * sizeof(wchar_t)));
    EXPECT_EQ(read(), t.expected);
  }
  const DWORD number = 5;
  for (const DWORD type : {DWORD{REG_DWORD}, DWORD{REG_BINARY}, DWORD{REG_MULTI_SZ}}) {
    SCOPED_TRACE(type);
    set(type, &number, sizeof number);
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const platform::platform_error& error) {
      EXPECT_EQ(std::string(error.what()), "Invalid data type for 'InstallDir'");
    }
  }
  ::RegCloseKey(opened);
  ASSERT_EQ(::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0), ERROR_SUCCESS);
  EXPECT_EQ(read(), "C:\\temp\\");  // no key
}

// A directory that an extraction holds cannot be renamed, removed or
// replaced by anyone while it is held; files are made in it and renamed
// within it all the same. Names differing in letter case find one file.
TEST(win32_files, held_directories_cannot_be_swapped) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  const auto root = files.hold_directory(dir / "out", true);
  ASSERT_NE(root, nullptr) << files.last_error();
  const platform::held_child child = files.hold_beneath(*root, "Dir", true);
  ASSERT_EQ(child.status, platform::hold_status::held) << files.last_error();
  EXPECT_TRUE(child.made);
  EXPECT_FALSE(files.hold_beneath(*root, "dir", true).made) << "one directory whatever the case";

  const std::wstring held_path = platform::widen(dir / "out\\Dir");
  EXPECT_FALSE(::MoveFileExW(held_path.c_str(), platform::widen(dir / "out\\Dir.real").c_str(), 0));
  EXPECT_FALSE(::MoveFileExW(platform::widen(dir / "out").c_str(), platform::widen(dir / "elsewhere").c_str(), 0));
  EXPECT_FALSE(::RemoveDirectoryW(held_path.c_str()));

  const platform::file_handle file = files.create_new_in(*child.directory, "part");
  ASSERT_NE(file, platform::no_file) << files.last_error();
  EXPECT_EQ(files.write(file, "data", 4), 4);
  const auto identity = files.identity_of(file);
  files.close(file);
  ASSERT_TRUE(files.rename_in(*child.directory, "part", "A.txt")) << files.last_error();
  const platform::name_look look = files.look_in(*child.directory, "a.TXT");
  EXPECT_EQ(look.kind, platform::file_kind::regular);
  EXPECT_EQ(look.identity, identity);
  EXPECT_EQ(files.look_in(*child.directory, "b.txt").kind, platform::file_kind::missing);
  EXPECT_TRUE(platform::same_file_name("data.PAK.stowix", "Data.pak.Stowix"));

  const platform::held_child file_there = files.hold_beneath(*child.directory, "A.txt", true);
  EXPECT_EQ(file_there.status, platform::hold_status::not_directory);

}

// Once released, the directory is the user's to move again.
TEST(win32_files, a_released_directory_can_be_moved) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  {
    const auto root = files.hold_directory(dir / "out", true);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(files.hold_beneath(*root, "Dir", true).status, platform::hold_status::held);
  }
  EXPECT_TRUE(::MoveFileExW(platform::widen(dir / "out\\Dir").c_str(), platform::widen(dir / "out\\Moved").c_str(), 0));
}

// A junction or symbolic link where a directory goes is refused, never
// followed. Creating one needs a privilege; where none can be made, or the
// system does not show it as a reparse point (Wine), the case is skipped.
TEST(win32_files, a_reparse_point_is_never_held) {
  testing_support::temp_dir dir;
  platform::win32_files files;
  fs::create_directories(u8(dir / "outside"));
  const auto root = files.hold_directory(dir / "out", true);
  ASSERT_NE(root, nullptr);
  const std::wstring link = platform::widen(dir / "out\\linked");
  if (!::CreateSymbolicLinkW(link.c_str(), platform::widen(dir / "outside").c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    GTEST_SKIP() << "no symbolic link can be made here: " << platform::system_error_text(::GetLastError());
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    GTEST_SKIP() << "the link shows as a plain directory here (Wine makes a Unix link and shows no reparse point)";
  const platform::held_child child = files.hold_beneath(*root, "linked", true);
  EXPECT_EQ(child.status, platform::hold_status::link);
  EXPECT_EQ(child.directory, nullptr);
  EXPECT_TRUE(files.look_in(*root, "linked").link);
}
