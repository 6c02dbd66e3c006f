// Reading script texts: splitting a text into statements and reading the numbers of a
// statement. Shared by the topic-script and the quest-script interpreters.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>

namespace game {

// Splits `text` (at most `textlen` bytes; a NUL also ends it) into at most COUNT statements
// of at most LEN characters, NUL-terminated in `out`. A statement runs up to and including
// its first ';'; one that reaches LEN characters first is cut there and the next statement
// goes on with the following character. After a statement, a space, a NUL or the end of the
// bytes ends the script. Returns the number of statements; statements 0..n-1 are zero
// past their text (a reader may look at any column), the rows after them are not written.
template <int COUNT, int LEN>
int splitstatements(const char* text, int textlen, char (&out)[COUNT][LEN + 1]) {
  int pos = 0, n = 0;
  while (n < COUNT && pos < textlen && text[pos] != 0) {
    std::memset(out[n], 0, sizeof out[n]);
    int k = 0;
    while (k < LEN && pos < textlen && text[pos] != 0) {
      char c = text[pos++];
      out[n][k++] = c;
      if (c == ';') break;
    }
    ++n;
    if (pos >= textlen || text[pos] == ' ' || text[pos] == 0) break;
  }
  return n;
}

// Whether statement `s` has the word `w` at column `col`.
inline bool hasword(const char* s, int col, const char* w) {
  return std::strncmp(s + col, w, std::strlen(w)) == 0;
}

// Reads the integer that starts at column `col` of `s` after any spaces: an optional sign
// and at least one digit; values beyond 32 bits stop at the nearest limit. false (and *out
// untouched) when no integer starts there.
inline bool readint(const char* s, int col, int len, int32_t* out) {
  int i = col;
  while (i < len && s[i] == ' ') ++i;
  bool neg = false;
  if (i < len && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  if (i >= len || s[i] < '0' || s[i] > '9') return false;
  long long v = 0;
  for (; i < len && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v <= INT32_MAX) v = v * 10 + (s[i] - '0');
  if (neg) v = -v;
  *out = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  return true;
}

// Column just after the first space at or after column `col` of `s`, or -1 when the
// statement has none.
inline int afterspace(const char* s, int col, int len) {
  for (int i = col; i < len && s[i] != 0; ++i)
    if (s[i] == ' ') return i + 1;
  return -1;
}

}  // namespace game
