// JSON with lines: a counting input iterator and a SAX handler that builds the document and
// the tree of lines beside it.
#include "jsonlines.h"

#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>

namespace worldkit {

namespace {

// Whether a line ends at p: an LF, a CR before an LF is not yet the end, a CR alone is.
bool lineend(const char* p, const char* end) {
  return *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
}

// Walks the text and counts the line ends it has passed (LF, CRLF or CR).
struct LineIt {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p;
  const char* end;
  int* line;
  reference operator*() const { return *p; }
  LineIt& operator++() {
    if (lineend(p, end)) ++*line;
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

std::string unescape(const std::string& token) {
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
      out += token[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      out += token[i];
    }
  }
  return out;
}

// Builds the document as the library's own DOM parser does, and the lines beside it.
class Builder {
 public:
  Builder(JsonDoc* doc, const std::string& text, const int* line)
      : doc_(doc), text_(text), line_(line) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return put(json(v)); }
  bool string(json::string_t& v) { return put(json(std::move(v))); }
  bool binary(json::binary_t& v) { return put(json(std::move(v))); }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    JsonDoc::Node& top = doc_->nodes[nodes_.back()];
    auto it = top.members.find(k);
    if (it != top.members.end())
      doc_->duplicates.push_back({*line_, k});
    else
      it = top.members.emplace(k, JsonDoc::Entry{}).first;
    it->second = {*line_, -1};
    pending_ = &it->second;  // element pointers of an unordered_map stay valid
    slot_ = &(*open_.back())[k];
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
    error_ = e.what();
    // Keep the library's explanation, without its prefix and its own position.
    std::size_t cut = error_.find("] ");
    if (cut != std::string::npos) error_ = error_.substr(cut + 2);
    if (error_.compare(0, 11, "parse error") == 0) {
      cut = error_.find(": ");
      if (cut != std::string::npos) error_ = error_.substr(cut + 2);
    }
    error_ = e.id == 406 ? "the number " + token + " is out of range" : "bad JSON: " + error_;
    // Count the lines up to the byte the parser stopped at.
    errorline_ = position ? 1 : *line_;
    const char* t = text_.data();
    for (std::size_t i = 0; i + 1 < position && i < text_.size(); ++i)
      if (lineend(t + i, t + text_.size())) ++errorline_;
    return false;
  }

  const std::string& error() const { return error_; }
  int errorline() const { return errorline_ > 0 ? errorline_ : *line_; }

 private:
  // Where the value that starts now goes, and its entry.
  json* place(JsonDoc::Entry** entry) {
    *entry = nullptr;
    if (open_.empty()) return &doc_->root;
    json& top = *open_.back();
    if (top.is_array()) {
      JsonDoc::Node& n = doc_->nodes[nodes_.back()];
      n.elements.push_back({*line_, -1});
      *entry = &n.elements.back();
      json::array_t& a = top.get_ref<json::array_t&>();
      a.emplace_back();
      return &a.back();
    }
    *entry = pending_;
    pending_ = nullptr;
    return slot_;
  }
  bool put(json&& v) {
    JsonDoc::Entry* entry = nullptr;
    *place(&entry) = std::move(v);
    return true;
  }
  bool open(json::value_t type) {
    if (static_cast<int>(open_.size()) >= JSONDEPTH) {
      error_ = "arrays and objects nest deeper than " + std::to_string(JSONDEPTH) + " levels";
      errorline_ = *line_;
      return false;
    }
    JsonDoc::Entry* entry = nullptr;
    json* v = place(&entry);
    *v = json(type);
    int id = static_cast<int>(doc_->nodes.size());
    if (entry) entry->node = id;  // before the nodes grow: entry may point into one
    doc_->nodes.emplace_back();
    doc_->nodes.back().array = type == json::value_t::array;
    open_.push_back(v);
    nodes_.push_back(id);
    return true;
  }
  bool close() {
    open_.pop_back();
    nodes_.pop_back();
    return true;
  }

  JsonDoc* doc_;
  const std::string& text_;
  const int* line_;
  std::vector<json*> open_;  // the arrays and objects being filled, innermost last
  std::vector<int> nodes_;   // and their nodes
  json* slot_ = nullptr;     // objects: the value of the last key
  JsonDoc::Entry* pending_ = nullptr;
  std::string error_;
  int errorline_ = 0;
};

}  // namespace

std::string child(const std::string& parent, const std::string& key) {
  return parent + "/" + escape(key);
}
std::string child(const std::string& parent, std::size_t index) {
  return parent + "/" + std::to_string(index);
}

int JsonDoc::line(const std::string& pointer) const {
  int at = 1, node = nodes.empty() ? -1 : 0;
  std::size_t pos = 0;
  while (node >= 0 && pos < pointer.size() && pointer[pos] == '/') {
    std::size_t end = pointer.find('/', pos + 1);
    if (end == std::string::npos) end = pointer.size();
    std::string token = unescape(pointer.substr(pos + 1, end - pos - 1));
    pos = end;
    const Node& n = nodes[static_cast<std::size_t>(node)];
    const Entry* e = nullptr;
    if (n.array) {
      char* stop = nullptr;
      unsigned long long i = std::strtoull(token.c_str(), &stop, 10);
      if (!token.empty() && !*stop && i < n.elements.size()) e = &n.elements[i];
    } else {
      auto it = n.members.find(token);
      if (it != n.members.end()) e = &it->second;
    }
    if (!e) break;
    at = e->line;
    node = e->node;
  }
  return at;
}

bool parsejson(const std::string& text, const std::string& file, JsonDoc* doc,
               std::string* error, int* errorline) {
  doc->file = file;
  doc->root = json();
  doc->nodes.clear();
  doc->duplicates.clear();
  int line = 1;
  Builder b(doc, text, &line);
  bool ok = false;
  try {
    const char* end = text.data() + text.size();
    LineIt first{text.data(), end, &line}, last{end, end, &line};
    ok = json::sax_parse(first, last, &b);
  } catch (const json::exception& e) {
    // The handler takes every error the parser reports; this is for anything else.
    b.parse_error(0, "", e);
  }
  if (ok) return true;
  if (error) *error = b.error().empty() ? "the text ends early" : b.error();
  if (errorline) *errorline = b.errorline();
  doc->root = json();
  return false;
}

std::string compact(const nlohmann::ordered_json& j) {
  using ojson = nlohmann::ordered_json;
  if (j.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      s += (first ? "" : ", ") + ojson(it.key()).dump() + ": " + compact(it.value());
      first = false;
    }
    return s + "}";
  }
  if (j.is_array()) {
    std::string s = "[";
    for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + compact(j[i]);
    return s + "]";
  }
  return j.dump();
}

}  // namespace worldkit
