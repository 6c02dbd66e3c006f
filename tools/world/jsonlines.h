// JSON documents with the line of every key and array element, so that a fault found while
// reading a value can be reported at its line. Parsing is nlohmann-json's (its SAX
// interface); this builds the document and counts the lines it has consumed when each key
// and value is seen.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldkit {

using json = nlohmann::json;

// How deep arrays and objects may nest: a Tiled map nests 7 levels, a record file 3.
constexpr int JSONDEPTH = 64;

struct JsonDoc {
  std::string file;  // the name used in messages
  json root;
  std::vector<std::pair<int, std::string>> duplicates;  // line, key repeated in an object

  // The line of a pointer, or of its nearest ancestor that has one (1 for the root).
  int line(const std::string& pointer) const;

  // The lines, kept as a tree beside the document (a table of whole pointers would cost the
  // square of the depth): each array and object is a node, and its members and elements are
  // entries with their line and, when they are arrays or objects themselves, their node.
  struct Entry {
    int line = 1;
    int node = -1;
  };
  struct Node {
    bool array = false;
    std::vector<Entry> elements;                     // arrays
    std::unordered_map<std::string, Entry> members;  // objects: the line of each key
  };
  std::vector<Node> nodes;  // nodes[0] is the root's, when the root is an array or object
};

// Parses `text`. false with *error and *errorline when it cannot: "bad JSON: " and the
// library's explanation, a number out of range, or nesting deeper than JSONDEPTH. Never
// throws a JSON error.
bool parsejson(const std::string& text, const std::string& file, JsonDoc* doc,
               std::string* error, int* errorline);

// The pointer of a child: parent + "/" + escaped key, or parent + "/" + index.
std::string child(const std::string& parent, const std::string& key);
std::string child(const std::string& parent, std::size_t index);

// A JSON value on one line, with a space after every ':' and ',' (members in their order).
std::string compact(const nlohmann::ordered_json& j);

}  // namespace worldkit
