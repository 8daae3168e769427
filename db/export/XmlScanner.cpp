/*
 * Implements the scanner, plus helpers that decode and escape XML text and strip name prefixes.
 * When the text is held whole, Next parses m_text directly. When a source is given, Next first
 * calls Compact to drop what earlier tokens used. ReadToken then pulls from the source until the
 * token at m_pos is wholly in the buffer, and the same parsing runs on m_text, which is re-pointed
 * at the buffer after every read or move. m_base counts the bytes dropped, so Begin and End stay
 * positions in the whole text. The name, attribute and data views point into the buffer and hold
 * only until the next call to Next.
 */
#include "db/export/XmlScanner.h"

#include <algorithm>
#include <cstdint>

namespace qel {

namespace {

// ScanTag ends tag and attribute names here, so in "a=b" the name stops at '='.
bool EndsName(char c) { return XmlIsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<'; }

// How much is read from a source at a time, and how much of the buffer the
// tokens read may use before it is moved down.
constexpr size_t kReadSize = size_t{256} << 10;
// Compact moves the buffer down once the used part reaches this size, or earlier once it is at
// least half the buffer.
constexpr size_t kCompactAt = size_t{1} << 20;

}  // namespace

XmlScanner::XmlScanner(Source source, size_t longestToken)
    : m_source(std::move(source)), m_longestToken(longestToken) {}

// Takes 1 to 4 bytes by range: 0xE9 gives 0xC3 (0xC0 | 3) then 0xA9 (0x80 | 0x29).
void XmlAppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string XmlDecode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    const size_t amp = raw.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(i));
      break;
    }
    out.append(raw.substr(i, amp - i));
    const size_t semi = raw.find(';', amp);
    // A reference must close with ';' within ten bytes of its '&', so a bare '&' in the text is
    // refused instead of kept.
    if (semi == std::string_view::npos || semi - amp > 10) throw XmlScanError("unknown reference");
    const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
    if (name == "amp") {
      out.push_back('&');
    } else if (name == "lt") {
      out.push_back('<');
    } else if (name == "gt") {
      out.push_back('>');
    } else if (name == "quot") {
      out.push_back('"');
    } else if (name == "apos") {
      out.push_back('\'');
    } else if (name.size() >= 2 && name[0] == '#') {
      // Only a lowercase 'x' marks hex: "&#65;" and "&#x41;" both give 65.
      const bool hex = name[1] == 'x';
      uint32_t code = 0;
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) throw XmlScanError("unknown reference");
      for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) throw XmlScanError("unknown reference");
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        // Checking after every digit stops the value before a further multiply could overflow 32
        // bits, since 0x10FFFF * 16 + 15 still fits.
        if (code > 0x10FFFF) throw XmlScanError("unknown reference");
      }
      XmlAppendUtf8(code, &out);
    } else {
      throw XmlScanError("unknown reference");
    }
    i = semi + 1;
  }
  return out;
}

// The apostrophe is left as it is, so the result fits only values quoted with '"'.
std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Only the first colon counts: "a:b:c" gives "b:c".
std::string_view XmlLocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

void XmlScanner::Fail(const char* what) const { throw XmlScanError(what); }

size_t XmlScanner::Find(std::string_view what, size_t from) const {
  const size_t at = m_text.find(what, from);
  if (at == std::string_view::npos) Fail("the text ends inside a tag");
  return at;
}

std::string_view XmlScanner::RawAttribute(std::string_view name) const {
  for (const Attribute& a : m_attributes) {
    if (a.name == name) return a.raw;
  }
  return std::string_view();
}

bool XmlScanner::HasAttribute(std::string_view name) const {
  for (const Attribute& a : m_attributes) {
    if (a.name == name) return true;
  }
  return false;
}

// The CDATA content is returned as it stands; any other data goes through XmlDecode, which may
// throw.
std::string XmlScanner::Text() const { return m_cdata ? std::string(m_data) : XmlDecode(m_data); }

void XmlScanner::Compact() {
  // Nothing moves while the used part is small, for example 100 KiB of a 300 KiB buffer; at 160
  // KiB used it is moved. m_text must be reset because the erase shifts the bytes it views.
  if (m_rawBegin == 0 || (m_rawBegin < kCompactAt && m_rawBegin * 2 < m_buffer.size())) return;
  m_buffer.erase(0, m_rawBegin);
  m_base += m_rawBegin;
  m_pos -= m_rawBegin;
  m_rawBegin = 0;
  m_text = m_buffer;
}

bool XmlScanner::More() {
  if (m_sourceEnded) return false;
  // The limit counts everything from m_rawBegin on: the token, plus the comments passed over
  // before it.
  if (m_buffer.size() - m_rawBegin > m_longestToken) Fail("a token too long");
  const size_t size = m_buffer.size();
  // The buffer grows by a full read, takes what the source gives in its tail, then shrinks to
  // that. m_text is re-pointed because the resize may reallocate.
  m_buffer.resize(size + kReadSize);
  const size_t n = m_source(m_buffer.data() + size, kReadSize);
  m_buffer.resize(size + n);
  m_text = m_buffer;
  if (n == 0) m_sourceEnded = true;
  return n > 0;
}

bool XmlScanner::ReadUntil(std::string_view what, size_t from) {
  for (;;) {
    if (m_buffer.find(what, from) != std::string::npos) return true;
    // A match may begin in what is there already.
    from = std::max(from, m_buffer.size() >= what.size() ? m_buffer.size() - what.size() + 1 : 0);
    if (!More()) return false;
  }
}

void XmlScanner::ReadToken() {
  // Nine bytes, the length of "<![CDATA[", are enough to tell what kind of token begins at m_pos.
  while (m_buffer.size() - m_pos < 9 && More()) {
  }
  if (m_pos >= m_buffer.size()) return;
  if (m_buffer[m_pos] != '<') {
    ReadUntil("<", m_pos);
    return;
  }
  const std::string_view head = std::string_view(m_buffer).substr(m_pos);
  if (head.substr(0, 4) == "<!--") {
    ReadUntil("-->", m_pos + 4);
  } else if (head.substr(0, 2) == "<?") {
    ReadUntil("?>", m_pos + 2);
  } else if (head.substr(0, 9) == "<![CDATA[") {
    ReadUntil("]]>", m_pos + 9);
  } else {
    // A tag ends at the first '>' outside its quoted values.
    size_t p = m_pos + 1;
    char quote = 0;
    // The scan resumes at p after each More, so bytes already seen are not read again. If the
    // source ends first, ScanTag later fails on the unfinished tag.
    for (;;) {
      for (; p < m_buffer.size(); ++p) {
        const char c = m_buffer[p];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          return;
        }
      }
      if (!More()) return;
    }
  }
}

bool XmlScanner::Next() {
  m_attributes.clear();
  m_selfClosing = false;
  m_cdata = false;
  m_name = std::string_view();
  m_data = std::string_view();
  // Raw starts where the last token ended. The views are cleared before Compact because Compact
  // moves the bytes they point into.
  m_rawBegin = m_end;
  if (m_source) Compact();
  for (;;) {
    m_begin = m_pos;
    if (m_source) ReadToken();
    if (m_pos >= m_text.size()) {
      m_kind = Token::kNone;
      // At the end, m_end is set to m_pos so that Raw still covers the comments after the last
      // token.
      m_end = m_pos;
      return false;
    }
    if (m_text[m_pos] != '<') {
      const size_t next = m_text.find('<', m_pos);
      // Held whole, the text may end without a '<'; the data then runs to the end.
      m_end = next == std::string_view::npos ? m_text.size() : next;
      m_data = m_text.substr(m_pos, m_end - m_pos);
      m_pos = m_end;
      m_kind = Token::kText;
      return true;
    }
    const std::string_view rest = m_text.substr(m_pos);
    if (rest.substr(0, 4) == "<!--") {
      // Comments and instructions loop on to the next token, so they become part of that token's
      // Raw. Find fails when one is unterminated.
      m_pos = Find("-->", m_pos + 4) + 3;
      continue;
    }
    if (rest.substr(0, 2) == "<?") {
      m_pos = Find("?>", m_pos + 2) + 2;
      continue;
    }
    if (rest.substr(0, 9) == "<![CDATA[") {
      const size_t close = Find("]]>", m_pos + 9);
      m_data = m_text.substr(m_pos + 9, close - m_pos - 9);
      m_cdata = true;
      m_pos = close + 3;
      m_end = m_pos;
      m_kind = Token::kText;
      return true;
    }
    // Any other "<!" is taken as a document type declaration.
    if (rest.substr(0, 2) == "<!") Fail("a document type declaration");
    ScanTag();
    return true;
  }
}

void XmlScanner::ScanTag() {
  size_t p = m_pos + 1;
  // An end tag may have blanks before its '>', but no attributes.
  const bool end = p < m_text.size() && m_text[p] == '/';
  if (end) ++p;
  const size_t nameBegin = p;
  while (p < m_text.size() && !EndsName(m_text[p])) ++p;
  if (p == nameBegin) Fail("a tag without a name");
  m_name = m_text.substr(nameBegin, p - nameBegin);
  if (end) {
    while (p < m_text.size() && XmlIsSpace(m_text[p])) ++p;
    if (p >= m_text.size() || m_text[p] != '>') Fail("a malformed end tag");
    m_kind = Token::kEnd;
    m_pos = m_end = p + 1;
    return;
  }
  for (;;) {
    while (p < m_text.size() && XmlIsSpace(m_text[p])) ++p;
    if (p >= m_text.size()) Fail("the text ends inside a tag");
    if (m_text[p] == '>') {
      ++p;
      break;
    }
    if (m_text[p] == '/') {
      // A '/' must be followed at once by '>'.
      if (p + 1 >= m_text.size() || m_text[p + 1] != '>') Fail("a malformed tag");
      m_selfClosing = true;
      p += 2;
      break;
    }
    const size_t attrBegin = p;
    while (p < m_text.size() && !EndsName(m_text[p])) ++p;
    if (p == attrBegin) Fail("a malformed attribute");
    const std::string_view name = m_text.substr(attrBegin, p - attrBegin);
    while (p < m_text.size() && XmlIsSpace(m_text[p])) ++p;
    if (p >= m_text.size() || m_text[p] != '=') Fail("an attribute without a value");
    ++p;
    while (p < m_text.size() && XmlIsSpace(m_text[p])) ++p;
    if (p >= m_text.size() || (m_text[p] != '"' && m_text[p] != '\'')) Fail("an attribute without quotes");
    const char quote = m_text[p];
    // The value runs to the next matching quote, so the other quote may appear inside it, as in
    // a="it's".
    const size_t close = m_text.find(quote, p + 1);
    if (close == std::string_view::npos) Fail("the text ends inside a tag");
    m_attributes.push_back(Attribute{name, m_text.substr(p + 1, close - p - 1)});
    p = close + 1;
  }
  m_kind = Token::kStart;
  // m_pos and m_end both stand just after the tag's '>'.
  m_pos = m_end = p;
}

}  // namespace qel
