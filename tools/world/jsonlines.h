// JSON documents with the line of every key and array element, so that a fault found while
// reading a value can be reported at its line. Parsing is nlohmann-json's; this only counts
// the lines it has consumed when each key and value is seen.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace worldkit {

using json = nlohmann::json;

struct JsonDoc {
  std::string file;                  // the name used in messages
  json root;
  std::map<std::string, int> lines;  // JSON pointer -> line (1-based)
  std::vector<std::pair<int, std::string>> duplicates;  // line, key repeated in an object

  // The line of a pointer, or of its nearest ancestor that has one (1 for the root).
  int line(const std::string& pointer) const;
};

// Parses `text`. false with *error = "LINE: message" on bad JSON.
bool parsejson(const std::string& text, const std::string& file, JsonDoc* doc,
               std::string* error, int* errorline);

// The pointer of a child: parent + "/" + escaped key, or parent + "/" + index.
std::string child(const std::string& parent, const std::string& key);
std::string child(const std::string& parent, std::size_t index);

}  // namespace worldkit
