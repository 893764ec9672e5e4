// Test helper: a strict reader of the XML the picture writes, element by element.
#pragma once

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zyk::test {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with entities resolved
  std::string text;  // character data and CDATA directly inside, entities resolved
};

namespace detail {

class XmlReader {
 public:
  XmlReader(const std::string& xml, std::vector<XmlElement>* out) : s_(xml), out_(out) {}

  std::string Read() {
    if (s_.compare(0, 5, "<?xml") != 0) return "no XML declaration";
    pos_ = s_.find("?>");
    if (pos_ == std::string::npos) return "unclosed XML declaration";
    pos_ += 2;
    SkipSpace();
    if (!Element()) return fault_;
    SkipSpace();
    return pos_ == s_.size() ? "" : "bytes after the root element at " + std::to_string(pos_);
  }

 private:
  bool Fail(const std::string& what) {
    fault_ = what + " at byte " + std::to_string(pos_);
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && std::strchr(" \t\r\n", s_[pos_]) != nullptr) ++pos_;
  }
  std::string Name() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                std::strchr("-_:.", s_[pos_]) != nullptr)) {
      ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }
  // Character data up to the next '<' (or the quote ending an attribute),
  // with the five entities resolved.
  bool Chars(char end, std::string* text) {
    while (pos_ < s_.size() && s_[pos_] != end) {
      if (s_[pos_] == '<') return Fail("raw '<'");
      if (s_[pos_] != '&') {
        *text += s_[pos_++];
        continue;
      }
      static const char* const kEntities[][2] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
      bool known = false;
      for (const auto& e : kEntities) {
        if (s_.compare(pos_, std::strlen(e[0]), e[0]) == 0) {
          *text += e[1];
          pos_ += std::strlen(e[0]);
          known = true;
          break;
        }
      }
      if (!known) return Fail("unknown entity");
    }
    return true;
  }
  bool Attributes(XmlElement& e) {
    for (;;) {
      SkipSpace();
      if (pos_ >= s_.size()) return Fail("unclosed tag");
      if (s_[pos_] == '>' || s_[pos_] == '/') return true;
      const std::string name = Name();
      if (name.empty() || s_.compare(pos_, 2, "=\"") != 0) return Fail("bad attribute");
      pos_ += 2;
      std::string value;
      if (!Chars('"', &value) || pos_ >= s_.size()) return Fail("unclosed attribute");
      ++pos_;
      if (!e.attributes.emplace(name, value).second) return Fail("repeated attribute " + name);
    }
  }
  bool Content(std::size_t index) {
    for (;;) {
      std::string text;
      if (!Chars('<', &text)) return false;
      (*out_)[index].text += text;
      if (pos_ >= s_.size()) return Fail("unclosed element " + (*out_)[index].name);
      if (s_.compare(pos_, 9, "<![CDATA[") == 0) {
        const std::size_t end = s_.find("]]>", pos_);
        if (end == std::string::npos) return Fail("unclosed CDATA");
        (*out_)[index].text += s_.substr(pos_ + 9, end - pos_ - 9);
        pos_ = end + 3;
      } else if (s_.compare(pos_, 2, "</") == 0) {
        pos_ += 2;
        if (Name() != (*out_)[index].name || pos_ >= s_.size() || s_[pos_] != '>') {
          return Fail("wrong end tag for " + (*out_)[index].name);
        }
        ++pos_;
        return true;
      } else if (!Element()) {
        return false;
      }
    }
  }
  bool Element() {
    if (pos_ >= s_.size() || s_[pos_] != '<') return Fail("no element");
    ++pos_;
    XmlElement e;
    e.name = Name();
    if (e.name.empty()) return Fail("no element name");
    if (!Attributes(e)) return false;
    out_->push_back(e);
    if (s_.compare(pos_, 2, "/>") == 0) {
      pos_ += 2;
      return true;
    }
    ++pos_;  // '>'
    return Content(out_->size() - 1);
  }

  const std::string& s_;
  std::vector<XmlElement>* out_;
  std::size_t pos_ = 0;
  std::string fault_;
};

}  // namespace detail

// Reads `xml` (an XML declaration, then one root element) into its elements
// in document order. Returns "" or the first fault: a tag that does not
// close or closes the wrong element, an unquoted or repeated attribute, a
// raw '<' or a '&' that starts no known entity, bytes after the root.
inline std::string ReadXml(const std::string& xml, std::vector<XmlElement>* elements) {
  elements->clear();
  return detail::XmlReader(xml, elements).Read();
}

}  // namespace zyk::test
