// A list's picture, its bitmap and text files and the copy of its rows,
// under the X server; the files are read back (the bitmap by ImageMagick).
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/ByteOrder.h"
#include "common/Prompt.h"
#include "core/ui/ListCtrlQel.h"
#include "ui/tests/NotifyRecorder.h"

namespace qel {

namespace {

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own folder from mkdtemp and a shown list of three rows. The comments hold a
// bar, a line break and an empty value, which the text file has to flatten and pad.
class ListOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the template is a writable array, not a string
    // literal.
    char name[] = "/tmp/qel-list-gui-XXXXXX";
    m_folder = std::string(mkdtemp(name)) + "/";
    m_owner = new NotifyRecorder;
    m_owner->SetSize(500, 300);
    // The list is 301 pixels wide, an odd width, so the capture's rounding to an even width is put
    // to use.
    m_list = new CListCtrlQel(m_owner, wxID_ANY, wxDefaultPosition, wxSize(301, 150));
    m_owner->Show();
    CListRows rows;
    rows.columns = {{"No.", -40}, {"Id", 60}, {"Comment", 100}};
    rows.rows = {{"Ann", -1, {"  1", "Ann", "first|visit"}},
                 {"Ben", -1, {"  2", "Ben", "two\nlines"}},
                 {"Cid", -1, {"  3", "Cid", ""}}};
    rows.result = 3;
    m_list->SetColumnTable(rows.columns, false);
    m_list->ShowRows(rows, nullptr, -1);
  }
  void TearDown() override {
    m_owner->Destroy();
    // The folder path is quoted because the command runs through the shell.
    std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  std::string m_folder;
  NotifyRecorder* m_owner = nullptr;
  CListCtrlQel* m_list = nullptr;
};

}  // namespace

TEST_F(ListOutputTest, TheTextFileHasOneLinePerRowWhateverTheValuesHold) {
  const std::string path = m_folder + "list.txt";
  // Other text already sits at the path; the read-back shows it replaced in full.
  std::ofstream(path) << "an older list";
  ASSERT_TRUE(m_list->SaveAsText(path, "Testees", nullptr));
  std::istringstream lines(ReadAll(path));
  std::vector<std::string> read;
  // Every line must end in a carriage return: the file uses CRLF line ends, and getline strips
  // only the LF.
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    read.push_back(line.substr(0, line.size() - 1));
  }
  // The bar and the line break each become a blank, so no row splits. The empty comment is padded
  // to the column width, and the last entry is the line for the absent foot.
  EXPECT_EQ(read, (std::vector<std::string>{"Testees", "No.   Id  Comment    ", "  1  Ann  first visit",
                                            "  2  Ben  two lines  ", "  3  Cid             ", ""}));
  // An empty path fails.
  EXPECT_FALSE(m_list->SaveAsText("", "h", "f"));

  // No rows: no file. A file that cannot be written, text or bitmap, is
  // told in words, naming it.
  std::vector<std::string> prompts;
  // The handler collects each prompt's text and answers OK, so no dialog waits. The previous
  // handler is restored at the end.
  const PromptHandler previous = SetPromptHandler([&](const std::string& text, const std::string&, unsigned) {
    prompts.push_back(text);
    return int{kAnswerOk};
  });
  const std::string missing = m_folder + "none/list.";
  EXPECT_FALSE(m_list->SaveAsText(missing + "txt", "h", "f"));
  EXPECT_FALSE(m_list->SaveAsBitmap(missing + "bmp", {}, true));
  // The missing subfolder makes opening fail with ENOENT, so the expected wording is built from
  // strerror for that code.
  const std::string reason = "The file could not be written: " + std::string(std::strerror(ENOENT)) + ".\n";
  EXPECT_EQ(prompts, (std::vector<std::string>{reason + missing + "txt\nNo file was made.",
                                               reason + missing + "bmp\nNo file was made."}));
  m_list->DeleteAllRows();
  // Once all rows are deleted, SaveAsText returns false even though the path is writable.
  EXPECT_FALSE(m_list->SaveAsText(m_folder + "empty.txt", "h", "f"));
  SetPromptHandler(previous);
}

TEST_F(ListOutputTest, TheBitmapFileIsThePictureOfTheListWithItsMargins) {
  // With no margins and not the whole extent, the rectangle is even in width and at least as wide
  // as the client area.
  const wxRect rect = m_list->GetCaptureRect({}, false);
  EXPECT_EQ(rect.width % 2, 0);
  EXPECT_GE(rect.width, m_list->GetClientSize().GetWidth());
  const std::string path = m_folder + "list.bmp";
  ASSERT_TRUE(m_list->SaveAsBitmap(path, {10, 10, 10, 10}, true));
  const std::string file = ReadAll(path);
  // 54 bytes is the BMP header: a 14-byte file header and a 40-byte info header, with the width at
  // offset 18 and the height at offset 22.
  ASSERT_GT(file.size(), 54u);
  const wxRect whole = m_list->GetCaptureRect({10, 10, 10, 10}, true);
  const uint32_t width = ReadLE32(file.data() + 18);
  const uint32_t height = ReadLE32(file.data() + 22);
  EXPECT_EQ(width, static_cast<uint32_t>(whole.width));
  EXPECT_EQ(height, static_cast<uint32_t>(whole.height));
  // Each row of 24-bit pixels is padded to a multiple of 4 bytes. For example, a width of 302
  // gives 906 bytes, and (906 + 3) / 4 * 4 = 908.
  EXPECT_EQ(file.size(), 54u + (width * 3 + 3) / 4 * 4 * height);

  // ImageMagick reads it: the margin is white, the list shows text (dark pixels).
  const std::string raw = m_folder + "list.rgb";
  // convert writes raw 8-bit RGB with three bytes per pixel, so the output size is checked as
  // width * height * 3.
  ASSERT_EQ(std::system(("/usr/bin/convert-im6.q16 '" + path + "' -depth 8 'rgb:" + raw + "' 2>/dev/null").c_str()), 0);
  const std::string pixels = ReadAll(raw);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 3);
  // The first pixel lies in the 10-pixel margin and must be white.
  EXPECT_EQ(pixels.substr(0, 3), std::string("\xFF\xFF\xFF"));
  size_t dark = 0;
  // A pixel counts as dark when its red and green are both under 80. More than 20 such pixels show
  // that text was drawn.
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    if (static_cast<unsigned char>(pixels[i]) < 80 && static_cast<unsigned char>(pixels[i + 1]) < 80) ++dark;
  EXPECT_GT(dark, 20u);
}

TEST_F(ListOutputTest, CopyingTakesColumnsAndTheRowsTheItemDataAllow) {
  // Item data 7 marks the rows of Ann and Cid.
  m_list->SetItemData(0, 7);
  m_list->SetItemData(2, 7);
  auto* copy = new CListCtrlQel(m_owner, wxID_ANY);
  // With both values 0, every row is copied, together with the columns and their alignment. The
  // line break inside a value is kept as it is.
  EXPECT_TRUE(copy->CopyRowsFrom(*m_list, 0, 0));
  EXPECT_EQ(copy->GetItemCount(), 3);
  EXPECT_EQ(copy->GetColumnCount(), 3);
  EXPECT_EQ(copy->GetItemText(1, 2), "two\nlines");
  wxListItem column;
  column.SetMask(wxLIST_MASK_FORMAT);
  copy->GetColumn(0, column);
  EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_RIGHT);
  // Each call replaces the copy's rows. With 7 as the first value only the rows of item data 7 are
  // copied (Ann, Cid); with 7 as the second those rows are left out, which leaves Ben.
  EXPECT_TRUE(copy->CopyRowsFrom(*m_list, 7, 0));
  EXPECT_EQ(copy->GetItemCount(), 2);
  EXPECT_EQ(copy->GetKey(1), "Cid");
  EXPECT_TRUE(copy->CopyRowsFrom(*m_list, 0, 7));
  EXPECT_EQ(copy->GetItemCount(), 1);
  EXPECT_EQ(copy->GetItemText(0, 1), "Ben");
}

}  // namespace qel
