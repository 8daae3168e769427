// The files the program holds in use: found however their path is spelled,
// released with their holder, and never replaced by a new file (but by a
// copy of their own content under a new key).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/AtomicFile.h"
#include "common/FilesInUse.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

std::string HeldContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteHeld(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

TEST(FilesInUseTest, AFileHeldIsFoundByEverySpellingOfItsPathUntilItsHolderLetsGo) {
  test::TempFolder dir;
  const std::string held = dir.File("Open.qep");
  WriteHeld(held, "rows");
  WriteHeld(dir.File("Other.qep"), "other rows");
  fs::create_directory(dir.Path() / "sub");
  fs::create_symlink(held, dir.Path() / "Link.qep");
  fs::create_hard_link(held, dir.Path() / "Hard.qep");

  CFileInUseHold hold;
  hold.Hold(held, FileInUse::kProject);
  struct Case {
    std::string path;
    FileInUse found;
  };
  const Case cases[] = {
      {held, FileInUse::kProject},
      {(dir.Path() / "." / "Open.qep").string(), FileInUse::kProject},
      {(dir.Path() / "sub" / ".." / "Open.qep").string(), FileInUse::kProject},
      {dir.File("Link.qep"), FileInUse::kProject},
      {dir.File("Hard.qep"), FileInUse::kProject},
      {dir.File("Other.qep"), FileInUse::kNone},
      {dir.File("Open"), FileInUse::kNone},
      {dir.File("Missing.qep"), FileInUse::kNone},
      {"", FileInUse::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFileInUse(c.path), c.found) << c.path;

  // A second holder of another kind; each lets go of its own.
  {
    CFileInUseHold users;
    users.Hold(dir.File("Other.qep"), FileInUse::kUsersList);
    EXPECT_EQ(FindFileInUse(dir.File("Other.qep")), FileInUse::kUsersList);
  }
  EXPECT_EQ(FindFileInUse(dir.File("Other.qep")), FileInUse::kNone);
  hold.Hold(dir.File("Other.qep"), FileInUse::kProject);  // holds another file instead
  EXPECT_EQ(FindFileInUse(held), FileInUse::kNone);
  hold.Release();
  EXPECT_EQ(FindFileInUse(dir.File("Other.qep")), FileInUse::kNone);
}

TEST(FilesInUseTest, TheRefusalSaysWhichFileItIsInWords) {
  EXPECT_EQ(FileInUseRefusal("/d/clinic1.qep", FileInUse::kProject, "A new project"),
            "File \"/d/clinic1.qep\" is the project that is open.\n"
            "A new project cannot take its place: choose another file.");
  EXPECT_EQ(FileInUseName(FileInUse::kUsersList), "the workstation users list");
  EXPECT_EQ(FileInUseName(FileInUse::kNorms), "the norms file");
}

TEST(FilesInUseTest, NoReplacementTakesThePlaceOfAFileInUseButItsOwnCopy) {
  test::TempFolder dir;
  const std::string held = dir.File("Open.qep");
  WriteHeld(held, "rows");
  fs::create_symlink(held, dir.Path() / "Link.qep");
  CFileInUseHold hold;
  hold.Hold(held, FileInUse::kProject);

  // Begin refuses it, by any name.
  for (const std::string& path : {held, dir.File("Link.qep")}) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "model", 5, &error)) << path;
    EXPECT_EQ(error, "File \"" + path + "\" is the project that is open: no other file takes its place.");
  }
  // Commit refuses a file held once the new file was begun.
  hold.Release();
  {
    CFileReplacement file;
    std::string error;
    ASSERT_TRUE(file.Begin(held, CFileReplacement::Temp::kAnonymous, &error)) << error;
    ASSERT_EQ(::write(file.Fd(), "export", 6), 6);
    hold.Hold(held, FileInUse::kProject);
    EXPECT_FALSE(file.Commit(&error));
    EXPECT_NE(error.find("is the project that is open"), std::string::npos) << error;
  }
  EXPECT_EQ(HeldContent(held), "rows");
  // The file's own rows under a new key may take its place.
  CFileReplacement own;
  own.SetOwnContent(true);
  std::string error;
  ASSERT_TRUE(own.Begin(held, CFileReplacement::Temp::kAnonymous, &error)) << error;
  ASSERT_EQ(::write(own.Fd(), "ROWS", 4), 4);
  ASSERT_TRUE(own.Commit(&error)) << error;
  EXPECT_EQ(HeldContent(held), "ROWS");
  // Nothing was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace

}  // namespace qel
