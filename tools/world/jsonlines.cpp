// JSON with lines: a counting input iterator and a parser callback that tracks the path.
#include "jsonlines.h"

#include <iterator>
#include <memory>
#include <vector>

namespace worldkit {

namespace {

// Walks the text and counts the newlines it has passed.
struct LineIt {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p;
  int* line;
  reference operator*() const { return *p; }
  LineIt& operator++() {
    if (*p == '\n') ++*line;
    ++p;
    return *this;
  }
  LineIt operator++(int) {
    LineIt old = *this;
    ++*this;
    return old;
  }
  bool operator==(const LineIt& o) const { return p == o.p; }
  bool operator!=(const LineIt& o) const { return p != o.p; }
};

struct Frame {
  bool array;
  std::size_t next = 0;  // index of the next element (arrays)
  std::string key;       // the last key (objects)
  std::string path;
  std::vector<std::string> seen;
};

std::string escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string child(const std::string& parent, const std::string& key) {
  return parent + "/" + escape(key);
}
std::string child(const std::string& parent, std::size_t index) {
  return parent + "/" + std::to_string(index);
}

int JsonDoc::line(const std::string& pointer) const {
  std::string p = pointer;
  for (;;) {
    auto it = lines.find(p);
    if (it != lines.end()) return it->second;
    std::size_t cut = p.rfind('/');
    if (cut == std::string::npos) return 1;
    p.erase(cut);
  }
}

bool parsejson(const std::string& text, const std::string& file, JsonDoc* doc,
               std::string* error, int* errorline) {
  doc->file = file;
  doc->lines.clear();
  doc->duplicates.clear();
  int line = 1;
  std::vector<Frame> stack;
  // The pointer of the value that starts now, and its line.
  auto startvalue = [&]() -> std::string {
    if (stack.empty()) return "";
    Frame& top = stack.back();
    std::string p = top.array ? child(top.path, top.next++) : child(top.path, top.key);
    if (top.array) doc->lines[p] = line;
    return p;
  };
  auto cb = [&](int, json::parse_event_t ev, json& parsed) -> bool {
    switch (ev) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start: {
        std::string p = startvalue();
        Frame f;
        f.array = ev == json::parse_event_t::array_start;
        f.path = p;
        stack.push_back(std::move(f));
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case json::parse_event_t::key: {
        if (stack.empty()) break;
        Frame& top = stack.back();
        top.key = parsed.get<std::string>();
        for (const std::string& k : top.seen)
          if (k == top.key) doc->duplicates.push_back({line, top.key});
        top.seen.push_back(top.key);
        doc->lines[child(top.path, top.key)] = line;
        break;
      }
      case json::parse_event_t::value:
        startvalue();
        break;
    }
    return true;
  };
  try {
    LineIt first{text.data(), &line}, last{text.data() + text.size(), &line};
    doc->root = json::parse(first, last, cb);
  } catch (const json::parse_error& e) {
    // Count the lines up to the byte the parser stopped at.
    int at = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i)
      if (text[i] == '\n') ++at;
    std::string what = e.what();
    // Keep the library's explanation, without its prefix and its own position.
    std::size_t cut = what.find(": ", what.find("parse error"));
    if (cut != std::string::npos) what = what.substr(cut + 2);
    if (error) *error = what;
    if (errorline) *errorline = at;
    return false;
  } catch (const json::exception& e) {
    // Anything else the library refuses (a number too large for any type): at the line
    // the parser had reached.
    if (error) *error = e.what();
    if (errorline) *errorline = line;
    return false;
  }
  return true;
}

}  // namespace worldkit
