// A strict JSON syntax check (RFC 8259) for the exported reports, which the
// tests read back under Wine where no JSON library of the host is at hand.
// It also gives the top-level object's keys in order.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace app_testing {

// A recursive descent parser: Value picks a method by the next character, and Object and Array
// call Value again. Each method starts at pos_ and on success leaves it just behind what it read.
// On failure callers return false at once, so error keeps the first problem and its byte position.
class JsonCheck {
 public:
  // True when `text` is one JSON value with nothing but white space around it.
  bool Parse(const std::string& text) {
    text_ = &text;
    pos_ = 0;
    // Needed for reuse: a text refused as too deep leaves depth_ raised, and top_keys would then
    // miss the outer object.
    depth_ = 0;
    top_keys.clear();
    error.clear();
    Space();
    if (!Value()) return false;
    Space();
    // Catches what a complete value leaves over: "{} x" fails with "trailing bytes at byte 3".
    return pos_ == text.size() || Fail("trailing bytes");
  }

  std::vector<std::string> top_keys;
  std::string error;

 private:
  bool Fail(const char* what) {
    error = std::string(what) + " at byte " + std::to_string(pos_);
    return false;
  }
  bool More() const { return pos_ < text_->size(); }
  // The '\0' at the end matches no token, so callers can test the next character without a bounds
  // check.
  char Peek() const { return More() ? (*text_)[pos_] : '\0'; }
  void Space() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
  }
  bool Literal(const char* word) {
    const std::string w(word);
    // compare stops at the end of the text, so a cut-off "tru" differs instead of reading past it.
    if (text_->compare(pos_, w.size(), w) != 0) return Fail("bad literal");
    pos_ += w.size();
    return true;
  }
  // Only unescaped characters go to out, which may be null when the text is not wanted.
  bool String(std::string* out) {
    if (Peek() != '"') return Fail("string expected");
    ++pos_;
    while (More()) {
      // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values and refused
      // as control bytes.
      const auto ch = static_cast<unsigned char>((*text_)[pos_++]);
      if (ch == '"') return true;
      if (ch < 0x20) return Fail("control byte in a string");
      if (ch == '\\') {
        const char escape = Peek();
        ++pos_;
        if (escape == 'u') {
          for (int i = 0; i < 4; ++i, ++pos_) {
            if (!std::isxdigit(static_cast<unsigned char>(Peek()))) return Fail("bad \\u escape");
          }
        } else if (std::string("\"\\/bfnrt").find(escape) == std::string::npos) {
          return Fail("bad escape");
        }
        continue;
      }
      if (out) out->push_back(static_cast<char>(ch));
    }
    return Fail("unterminated string");
  }
  bool Number() {
    const std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    // A leading zero ends the integer part: "012" stops after the 0, and the caller then refuses
    // the 1.
    if (Peek() == '0') {
      ++pos_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    } else {
      return Fail("bad number");
    }
    if (Peek() == '.') {
      ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("bad fraction");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("bad exponent");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    return pos_ > start;
  }
  bool Value() {
    // Limits the recursion. Scalars count too, so a number inside 200 nested arrays is already
    // level 201 and fails.
    if (++depth_ > 200) return Fail("too deep");
    bool ok = false;
    switch (Peek()) {
      case '{': ok = Object(); break;
      case '[': ok = Array(); break;
      case '"': ok = String(nullptr); break;
      case 't': ok = Literal("true"); break;
      case 'f': ok = Literal("false"); break;
      case 'n': ok = Literal("null"); break;
      default: ok = Number(); break;
    }
    --depth_;
    return ok;
  }
  bool Object() {
    // Value has already counted this object, so the outermost one sees depth 1. Objects inside it
    // or inside an array are deeper and add no keys.
    const bool top = depth_ == 1;
    ++pos_;
    Space();
    // The only place that accepts a brace without a member before it. After a comma the loop
    // demands a key, so {"a":1,} fails with "string expected at byte 7".
    if (Peek() == '}') return ++pos_, true;
    for (;;) {
      Space();
      std::string key;
      if (!String(&key)) return false;
      if (top) top_keys.push_back(key);
      Space();
      if (Peek() != ':') return Fail("':' expected");
      ++pos_;
      Space();
      if (!Value()) return false;
      Space();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == '}') return ++pos_, true;
      return Fail("',' or '}' expected");
    }
  }
  bool Array() {
    ++pos_;
    Space();
    if (Peek() == ']') return ++pos_, true;
    for (;;) {
      Space();
      // After a comma a value must follow: "[1,]" reaches Number at the bracket and fails with
      // "bad number at byte 3".
      if (!Value()) return false;
      Space();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') return ++pos_, true;
      return Fail("',' or ']' expected");
    }
  }

  const std::string* text_ = nullptr;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace app_testing
