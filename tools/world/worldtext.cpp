// Readable and hex forms of fixed-size text fields.
#include "worldtext.h"

#include <cstring>

#include "story/statements.h"

namespace worldkit {

namespace {

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7e; }

}  // namespace

// Stops at the first NUL or at size, so a field filled to its last byte needs no terminator. *out
// is written only on success.
bool plaintext(const char* field, std::size_t size, std::string* out) {
  std::size_t n = 0;
  while (n < size && field[n] != 0) {
    if (!printable(static_cast<unsigned char>(field[n]))) return false;
    ++n;
  }
  // A stray byte after the NUL would be lost when settext pads the field with zeros, so such a
  // field is refused as plain text.
  for (std::size_t i = n; i < size; ++i)
    if (field[i] != 0) return false;
  out->assign(field, n);
  return true;
}

bool settext(char* field, std::size_t size, const std::string& text, std::string* why) {
  if (text.size() > size) {
    *why = "is " + std::to_string(text.size()) + " characters long; the field holds " +
           std::to_string(size);
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!printable(static_cast<unsigned char>(text[i]))) {
      *why = "holds a character the game cannot show (column " + std::to_string(i + 1) +
             "); use printable ASCII or the hex form";
      return false;
    }
  // Every check comes before this first write, which keeps a refused field intact. Text of exactly
  // size bytes leaves no NUL at the end.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
  return true;
}

std::vector<std::string> textlines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // CRLF counts as one end: in "a\r\nb" the CR at index 1 moves i to 3, where "b" starts.
    // Stepping by 1 would add an empty line between them.
    i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Zeros cut from the end come back through fromhex, which clears the field first: 01 00 20 00
// becomes "010020". An all-zero field gives an empty string unless exact is set.
std::string tohex(const void* bytes, std::size_t size, bool exact) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  while (!exact && size > 0 && b[size - 1] == 0) --size;
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[b[i] >> 4];
    out += digits[b[i] & 15];
  }
  return out;
}

bool fromhex(const std::string& hex, void* field, std::size_t size, std::string* why) {
  // An even length also keeps hex[i + 1] in range in the loop below.
  if (hex.size() % 2) {
    *why = "hex has an odd number of digits";
    return false;
  }
  if (hex.size() / 2 > size) {
    *why = "hex holds " + std::to_string(hex.size() / 2) + " bytes; the field holds " +
           std::to_string(size);
    return false;
  }
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Decoding goes to a side buffer, so a bad digit halfway through leaves the field unchanged.
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      *why = "hex holds a character that is not a hex digit";
      return false;
    }
    bytes += static_cast<char>(hi * 16 + lo);
  }
  std::memset(field, 0, size);
  std::memcpy(field, bytes.data(), bytes.size());
  return true;
}

bool joinscript(const ScriptForm& form, std::size_t size, std::string* bytes) {
  std::string s;
  for (const std::string& l : form.lines) s += l;
  if (!form.noend) s += ' ';
  // The end mark's space counts towards size.
  if (s.size() > size) return false;
  *bytes = s;
  return true;
}

bool readablescript(const char* field, std::size_t size, bool blocks, ScriptForm* form) {
  std::string text;
  if (!plaintext(field, size, &text) || text.empty()) return false;
  ScriptForm f;
  std::string body = text;
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "; ") == 0)
    body.pop_back();  // the end mark's space
  else
    f.noend = true;
  // One piece a statement (up to and including its ';'), the rest of the text last.
  std::vector<std::string> statements;
  std::size_t at = 0;
  while (at < body.size()) {
    std::size_t semi = body.find(';', at);
    // Text after the last ';' becomes its own piece: "a;b" gives "a;" and "b".
    std::size_t end = semi == std::string::npos ? body.size() : semi + 1;
    statements.push_back(body.substr(at, end - at));
    at = end;
  }
  for (const std::string& s : statements) {
    const game::lang::Command* c = game::lang::commandof(game::lang::quest, s.c_str());
    bool opens = c && c->op == game::lang::Op::stage;
    // With blocks set, statements before the first stage command share the first piece, and each
    // later stage command opens a new one.
    if (!blocks || f.lines.empty() || opens)
      f.lines.push_back(s);
    else
      f.lines.back() += s;
  }
  for (const std::string& l : f.lines)
    if (l.empty() || l.back() == ' ') return false;  // an editor would drop the spaces
  std::string back;
  // Joining the pieces again must give the same text, so the readable form never alters a script.
  // *form is set only after this check.
  if (!joinscript(f, size, &back) || back != text) return false;
  *form = f;
  return true;
}

}  // namespace worldkit
