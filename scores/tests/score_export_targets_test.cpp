// Where a score table cannot be written and what the operator is told: a
// target that is no regular file (a named pipe, a socket, a folder), and a
// folder for temporary files that is full or missing while the target's
// disk has room. The target stays as it was, and no file is made where none
// was.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "scores/ScoreExport.h"
#include "scores/tests/ScoreTestProject.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace test {
namespace {

using ScoreExportTargetTest = ScoreExportProjectTest;

// A socket bound at the path, closed when the object goes.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& path) {
    m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_fd < 0 || path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Bound() const { return m_bound; }

 private:
  int m_fd = -1;
  bool m_bound = false;
};

std::filesystem::file_type TypeOf(const std::string& path) { return std::filesystem::status(path).type(); }

// A named pipe, a socket or a folder chosen as the file of any format: told
// that it is no regular file (a folder that it is one), never opened (a pipe
// would wait for a writer) and left as it was.
TEST_F(ScoreExportTargetTest, ATargetThatIsNoRegularFileIsToldSoInEveryFormat) {
  const struct {
    ScoreExportType type;
    const char* extension;
  } kFormats[] = {{ScoreExportType::kTableText, ".txt"},
                  {ScoreExportType::kText, ".txt"},
                  {ScoreExportType::kExcel, ".xlsx"},
                  {ScoreExportType::kDbase, ".dbf"}};
  int n = 0;
  for (const auto& format : kFormats) {
    for (const char* kind : {"pipe", "socket", "folder"}) {
      SCOPED_TRACE(std::string(kind) + " as " + format.extension + " of type " +
                   std::to_string(static_cast<int>(format.type)));
      const std::filesystem::path folder = dir_.Path() / ("case" + std::to_string(n++));
      std::filesystem::create_directory(folder);
      const std::string path = (folder / (std::string("S_TP") + format.extension)).string();
      std::unique_ptr<BoundSocket> socket;
      if (std::string(kind) == "pipe") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      } else if (std::string(kind) == "socket") {
        socket = std::make_unique<BoundSocket>(path);
        ASSERT_TRUE(socket->Bound());
      } else {
        std::filesystem::create_directory(path);
      }
      const std::filesystem::file_type type = TypeOf(path);
      PromptRecorder prompts;
      EXPECT_FALSE(ExportAs(format.type, path));
      const std::string reason = std::string(kind) == "folder" ? std::strerror(EISDIR) : "it is not a regular file";
      EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"The file could not be written: " + reason + ".\n" +
                                                               path + "\nIt is left as it was."});
      EXPECT_EQ(TypeOf(path), type);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // nothing made beside it
    }
  }
}

// Sets an environment variable for the object's life.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
    const char* old = std::getenv(name);
    if (old) m_old = old;
    m_had = old != nullptr;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (m_had) {
      ::setenv(m_name, m_old.c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

// An Excel workbook is built in scratch files in the folder for temporary
// files ($TMPDIR) before it takes the target's place. That folder full (a
// file system of its own, filled) while the target's disk has room, or
// missing: the operator is told of that folder, named, and not of the
// target's disk; the target stays as it was, or no file is made.
TEST_F(ScoreExportTargetTest, AFullOrMissingFolderForTemporaryFilesIsNamed) {
  FullDisk disk;
  if (disk.GetKind() == FullDisk::Kind::kFileSizeLimit) {
    // A file-size limit holds the target too: only a file system of its own is full alone.
    GTEST_SKIP() << "No file system of its own (" << disk.WhyNotMounted() << ")";
  }
  const std::string full = (disk.Folder() / "tmp").string();
  std::filesystem::create_directory(full);
  const std::string missing = (dir_.Path() / "no-such-folder").string();
  for (const bool existed : {false, true}) {
    const std::string path = dir_.File(existed ? "S_TP.xlsx" : "New.xlsx");
    if (existed) {
      ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, path, One(), {}));
    }
    const std::string before = existed ? Slurp(path) : std::string();
    for (const bool isFull : {true, false}) {
      SCOPED_TRACE(std::string(isFull ? "full" : "missing") + (existed ? ", an existing workbook" : ", a new one"));
      const std::string folder = isFull ? full : missing;
      const std::string seen = disk.RunWithRoom(0, [&] {
        const ScopedEnvironment tmpdir("TMPDIR", folder);
        PromptRecorder prompts;
        std::string out = ExportScoreTable(ScoreExportType::kExcel, path, One(), {}) ? "written" : "not written";
        for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
        return out;
      });
      EXPECT_EQ(seen, "not written\nThe file could not be written: the folder for temporary files \"" + folder + "\" " +
                          (isFull ? "is full" : "does not exist") + ".\n" + path + "\n" +
                          (existed ? "It is left as it was." : "No file was made."));
      EXPECT_TRUE(Slurp(path) == before);
      EXPECT_EQ(std::filesystem::exists(path), existed);
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace qel
