// Text in fixed-size fields: the readable form of names, banners and scripts, and the hex
// form that carries any bytes at all.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace worldkit {

// The field's text when it is plain: printable ASCII up to its first NUL (or filling the
// field) and nothing but NULs after it. false otherwise.
bool plaintext(const char* field, std::size_t size, std::string* out);
// Puts text into a field, NUL-padded. false (field untouched) when the text is longer than
// the field or holds a character outside printable ASCII; *why says which.
bool settext(char* field, std::size_t size, const std::string& text, std::string* why);

// The lines of a text, whatever ends them: LF, CRLF or a CR alone (files saved on any
// system). A last line without its end is a line too.
std::vector<std::string> textlines(const std::string& text);

// Lower-case hex of the bytes; trailing zero bytes are left out unless `exact`.
std::string tohex(const void* bytes, std::size_t size, bool exact = false);
// Fills the field from hex (shorter hex leaves zeros). false on a bad digit, an odd length
// or more bytes than the field holds.
bool fromhex(const std::string& hex, void* field, std::size_t size, std::string* why);

// A script in its readable form: pieces written one a line, joined with nothing between
// them, and (unless `noend`) followed by the end mark's space.
struct ScriptForm {
  std::vector<std::string> lines;
  bool noend = false;
};
// The bytes of a readable script, or false when they do not fit in `size` bytes.
bool joinscript(const ScriptForm& form, std::size_t size, std::string* bytes);
// The readable form of a script field: a piece a statement, or for quest scripts (`blocks`)
// a piece a stage block. false when the bytes have no such form (non-printable bytes, text
// after the first NUL, pieces that would end in spaces); they are then written in hex.
bool readablescript(const char* field, std::size_t size, bool blocks, ScriptForm* form);

}  // namespace worldkit
