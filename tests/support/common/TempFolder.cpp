/*
 * Creates a unique folder with mkdtemp under the system temporary folder, leaving the path empty
 * and adding a test failure when that fails, and removes it recursively on destruction, ignoring
 * errors.
 */
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace qel {

namespace test {

TempFolder::TempFolder() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "qel-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the buffer itself.
  if (!ec && mkdtemp(pattern.data())) {
    m_path = pattern;
  } else {
    ADD_FAILURE() << "no temporary folder could be made";
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace test

}  // namespace qel
