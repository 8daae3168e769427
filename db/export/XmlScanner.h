// A forward-only reader of an XML text, one token at a time: start tags with
// their attributes, end tags and character data, each with its place in the
// text. The text is either held whole by the caller or read as it streams
// from a source (a part of a workbook as the archive inflates it): then no
// more of it is held than the token being read, so that a sheet of any size
// is read in little memory. A document type declaration is refused (the
// parts of a workbook have none), so no entity can expand.
//
// Thread contract: one object per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// A text that is no well-formed XML as far as the scanner looks.
class XmlScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of character data or of an attribute value with its references
// ("&amp;", "&#65;", ...) replaced; throws XmlScanError for an unknown one.
std::string XmlDecode(std::string_view raw);
// The text escaped for character data or a double-quoted attribute value.
std::string XmlEscape(std::string_view text);
// Appends the character's UTF-8 bytes.
void XmlAppendUtf8(uint32_t code, std::string* out);
// The name without its namespace prefix ("x:row" gives "row").
std::string_view XmlLocalName(std::string_view name);
// A blank as XML has it between names and attributes: space, tab, CR, LF.
inline bool XmlIsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class XmlScanner {
 public:
  enum class Token { kNone, kStart, kEnd, kText };

  struct Attribute {
    std::string_view name;
    std::string_view raw;  // the value as written, references not replaced
  };

  // Reads up to size bytes into data; 0 at the end of the text. May throw.
  using Source = std::function<size_t(char* data, size_t size)>;

  // The text held whole by the caller.
  explicit XmlScanner(std::string_view text) : m_text(text) {}
  // The text as the source gives it; a token longer than longestToken bytes
  // (with what is passed over before it) is refused with XmlScanError.
  XmlScanner(Source source, size_t longestToken);

  // Moves to the next tag or character data (comments and processing
  // instructions are passed over); false at the end of the text. A
  // self-closing tag is one start token. Throws XmlScanError.
  bool Next();

  Token Kind() const { return m_kind; }
  // The qualified name of a start or end tag.
  std::string_view Name() const { return m_name; }
  std::string_view LocalName() const { return XmlLocalName(m_name); }
  // A start tag written "<a/>".
  bool SelfClosing() const { return m_selfClosing; }
  const std::vector<Attribute>& Attributes() const { return m_attributes; }
  // The raw value of the start tag's attribute of that qualified name;
  // empty when it has none.
  std::string_view RawAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;
  // Character data, references replaced (the content of a CDATA section
  // as it stands).
  std::string Text() const;
  // Where the token stands in the text: [Begin, End).
  size_t Begin() const { return m_base + m_begin; }
  size_t End() const { return m_base + m_end; }
  // The text from the end of the token before to the end of this one: the
  // token as written, after the comments and instructions passed over
  // before it (at the end of the text, those after the last token). The
  // raw texts of the tokens one after another are the whole text.
  std::string_view Raw() const { return m_text.substr(m_rawBegin, m_end - m_rawBegin); }

 private:
  [[noreturn]] void Fail(const char* what) const;
  size_t Find(std::string_view what, size_t from) const;
  void ScanTag();
  // Streaming: what the tokens before have used goes from the buffer, and
  // the token at m_pos is read in whole (or the text ends).
  void Compact();
  void ReadToken();
  // Reads more of the text into the buffer; false at its end.
  bool More();
  // Reads until what is found at or after from; false when the text ends first.
  bool ReadUntil(std::string_view what, size_t from);

  std::string_view m_text;  // the whole text, or the buffer's
  Source m_source;          // none: the text is held whole
  std::string m_buffer;
  size_t m_longestToken = 0;
  bool m_sourceEnded = false;
  size_t m_base = 0;  // where the buffer's first byte stands in the text
  size_t m_rawBegin = 0;
  size_t m_pos = 0;
  Token m_kind = Token::kNone;
  std::string_view m_name;
  std::string_view m_data;  // character data as written
  bool m_cdata = false;
  bool m_selfClosing = false;
  std::vector<Attribute> m_attributes;
  size_t m_begin = 0, m_end = 0;
};

}  // namespace qel
