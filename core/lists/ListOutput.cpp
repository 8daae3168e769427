/*
 * Turns a list's contents into files: it computes the capture size, builds a 24-bit bitmap file in
 * memory from top-down RGB pixels, and lays out the column-aligned UTF-8 text. Both files go
 * through one atomic file write. SaveListFile also passes the operator's prompt whether the file
 * existed before the write.
 */
#include "core/lists/ListOutput.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/AtomicFile.h"
#include "common/ByteOrder.h"
#include "common/FileErrorText.h"
#include "common/Prompt.h"
#include "common/TextEncoding.h"

namespace qel {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
constexpr uint16_t kPlanes = 1;
constexpr uint32_t kRowAlignment = 4;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kCellGap = "  ";

// A value as one cell of one line.
std::string CellText(const std::string& value) {
  // The replaced bytes are single-byte ASCII, so the text stays valid UTF-8 and its character
  // count is unchanged.
  std::string text = TextAsUtf8(value);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '|' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

std::string Padded(const std::string& text, size_t width, bool left) {
  // Widths count code points: "é" as two bytes counts one, so in a width of 3 it gets two blanks.
  const size_t count = Utf8Length(text);
  if (count >= width) return text;
  const std::string blanks(width - count, ' ');
  return left ? text + blanks : blanks + text;
}

}  // namespace

CCaptureSize GetCaptureSize(int clientWidth, int clientHeight, int extentWidth, int extentHeight, bool wholeExtent,
                            const CCaptureMargins& margins) {
  int width = clientWidth;
  int height = clientHeight;
  // Each side is raised on its own; an extent smaller than the client area never shrinks the
  // picture.
  if (wholeExtent) {
    width = std::max(width, extentWidth);
    height = std::max(height, extentHeight);
  }
  CCaptureSize size;
  size.width = margins.left + margins.right + width;
  // An odd width gains 1: margins 5 and 5 with a client width of 301 give 311, raised to 312.
  size.width += size.width % 2;
  size.height = margins.top + margins.bottom + height;
  return size;
}

std::vector<uint8_t> EncodeBitmapFile(int width, int height, const uint8_t* rgb) {
  if (width <= 0 || height <= 0 || !rgb) return {};
  // Each row is width × 3 bytes rounded up to a multiple of 4: a width of 5 gives 15 bytes, padded
  // to 16.
  const uint32_t rowBytes =
      (static_cast<uint32_t>(width) * (kBitsPerPixel / 8) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
  // The buffer is zero-filled, so the row padding and the header fields that are not written stay
  // 0.
  std::vector<uint8_t> file(kFileHeaderSize + kInfoHeaderSize + imageSize, 0);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  // The total file size goes at offset 2 and the offset of the pixel data, 54, at offset 10.
  WriteLE32(p + 2, kFileHeaderSize + kInfoHeaderSize + imageSize);
  WriteLE32(p + 10, kFileHeaderSize + kInfoHeaderSize);
  WriteLE32(p + 14, kInfoHeaderSize);
  WriteLE32(p + 18, static_cast<uint32_t>(width));
  // A positive height marks the rows as stored bottom-up, which is why file row y takes source row
  // height − 1 − y.
  WriteLE32(p + 22, static_cast<uint32_t>(height));
  WriteLE16(p + 26, kPlanes);
  WriteLE16(p + 28, kBitsPerPixel);
  WriteLE32(p + 30, 0);
  WriteLE32(p + 34, imageSize);
  WriteLE32(p + 38, static_cast<uint32_t>(kBitmapPixelsPerMetre));
  WriteLE32(p + 42, static_cast<uint32_t>(kBitmapPixelsPerMetre));
  uint8_t* pixels = p + kFileHeaderSize + kInfoHeaderSize;
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = rgb + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
    uint8_t* target = pixels + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      // Red and blue swap places: the file holds each pixel as blue, green, red.
      target[x * 3 + 0] = source[x * 3 + 2];
      target[x * 3 + 1] = source[x * 3 + 1];
      target[x * 3 + 2] = source[x * 3 + 0];
    }
  }
  return file;
}

std::string FormatListText(const std::string& head, const std::string& foot, const std::vector<std::string>& captions,
                           const std::vector<std::vector<std::string>>& rows) {
  if (captions.empty() || rows.empty()) return std::string();
  std::vector<std::string> captionCells;
  for (const std::string& caption : captions) captionCells.push_back(CellText(caption));
  std::vector<std::vector<std::string>> cells;
  for (const std::vector<std::string>& row : rows) {
    std::vector<std::string> line;
    // Short rows get empty cells and extra cells are dropped, so every line has exactly one cell
    // per caption.
    for (size_t c = 0; c < captions.size(); ++c) line.push_back(c < row.size() ? CellText(row[c]) : std::string());
    cells.push_back(std::move(line));
  }
  std::vector<size_t> widths;
  for (size_t c = 0; c < captions.size(); ++c) {
    size_t width = Utf8Length(captionCells[c]);
    for (const std::vector<std::string>& line : cells) width = std::max(width, Utf8Length(line[c]));
    widths.push_back(width);
  }
  auto line = [&](const std::vector<std::string>& values) {
    std::string out;
    for (size_t c = 0; c < values.size(); ++c) {
      if (c > 0) out += kCellGap;
      // Only the last column is padded after its text; every other column is padded before it.
      out += Padded(values[c], widths[c], c + 1 == values.size());
    }
    return out + kLineEnd;
  };
  // Head and foot are converted but not passed through CellText, so a line break inside them stays
  // in the text.
  std::string text = TextAsUtf8(head) + kLineEnd + line(captionCells);
  for (const std::vector<std::string>& values : cells) text += line(values);
  return text + TextAsUtf8(foot) + kLineEnd;
}

bool WriteListFile(const std::string& path, const std::string& bytes, std::string* error, int* errorNumber) {
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error, errorNumber, true);
}

bool SaveListFile(const std::string& path, const std::string& bytes) {
  struct stat st {};
  // This is checked before the write, so the failure message can tell whether a file was already
  // there.
  const bool existed = ::stat(path.c_str(), &st) == 0;
  std::string error;
  int err = 0;
  if (WriteListFile(path, bytes, &error, &err)) return true;
  ShowPrompt(FileNotWrittenText(path, err, error, existed), "Qel", kPromptOk | kPromptIconStop);
  return false;
}

}  // namespace qel
