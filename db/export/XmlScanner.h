// A forward-only reader of an XML text, one token at a time: start tags with
// their attributes, end tags and character data, each with its place in the
// text. For the parts of a workbook that may be large (sheets, shared
// strings): nothing is kept beyond the current token, so reading a part
// costs no more memory than the part's text. A document type declaration is
// refused (the parts of a workbook have none), so no entity can expand.
//
// Thread contract: one object per thread.
#pragma once

#include <cstddef>
#include <cstdint>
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

class XmlScanner {
 public:
  enum class Token { kNone, kStart, kEnd, kText };

  struct Attribute {
    std::string_view name;
    std::string_view raw;  // the value as written, references not replaced
  };

  explicit XmlScanner(std::string_view text) : m_text(text) {}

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
  size_t Begin() const { return m_begin; }
  size_t End() const { return m_end; }

 private:
  [[noreturn]] void Fail(const char* what) const;
  size_t Find(std::string_view what, size_t from) const;
  void ScanTag();

  std::string_view m_text;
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
