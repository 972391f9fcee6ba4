/*
 * Turns the visitor's reports into Graphviz text. Each edge or vertex becomes one indented
 * statement ending in a semicolon, appended to body_ in call order. document() then wraps that
 * body in a digraph block. The edge kind picks a colour and the vertex kind a shape, and attribute
 * vertices take their labels from the naming functions given at construction. Edge kinds listed in
 * hiddenEdgeKinds are dropped before anything is written.
 */
#include "midt/Serializer.h"

namespace midt {

namespace {

// Names and labels come from channel names and naming functions: a quote or backslash in them
// would end the Graphviz string early.
void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

const char* edgeColour(int32_t kind) {
  switch (kind) {
    case 0:
      return "green";
    case 1:
      return "black";
    case 2:
      return "blue";
    case 3:
      return "red";
    default:
      // An unknown kind still writes the colour attribute, as an empty quoted string.
      return "";
  }
}

const char* vertexShape(int32_t kind) {
  switch (kind) {
    case 0:
    case 1:
      return "ellipse";
    case 2:
      return "hexagon";
    case 3:
      return "box";
    default:
      // Empty means addVertex writes no shape attribute at all.
      return "";
  }
}

}  // namespace

Serializer::Serializer(SerializerNaming naming) : naming_(std::move(naming)) {}

void Serializer::addEdge(const std::string& from, const std::string& to, int32_t kind) {
  if (naming_.hiddenEdgeKinds.count(kind) != 0) return;
  std::string line = indentation_;
  appendQuoted(line, from);
  line += "->";
  appendQuoted(line, to);
  line += " [color=";
  appendQuoted(line, edgeColour(kind));
  line += "];\n";
  body_ += line;
}

void Serializer::addVertex(const std::string& name, int32_t kind, const std::string& label) {
  std::string attributes;
  if (!label.empty()) {
    attributes += "label=";
    appendQuoted(attributes, label);
    attributes += ",";
  }
  const std::string shape = vertexShape(kind);
  if (!shape.empty()) attributes += "shape=" + shape + ",";
  // For example, name "a", kind 0 and no label give the line: "a" [shape=ellipse,style=dashed,];
  // with the trailing comma kept.
  if (kind == 0) attributes += "style=dashed,";
  std::string line = indentation_;
  appendQuoted(line, name);
  line += " [" + attributes + "];\n";
  body_ += line;
}

void Serializer::addAttributeVertex(const std::string& name, int32_t kind, uint32_t attributeId,
                                    const std::string& channelName) {
  std::string label;
  if (kind == 0 || kind == 1) {
    label = naming_.attributeName(attributeId);
  } else if (kind == 2) {
    label = naming_.kind2Name(attributeId);
  }
  // For example, attribute name Gain and channel 0 give the label Gain@0.
  if (!channelName.empty()) label += "@" + channelName;
  addVertex(name, kind, label);
}

std::string Serializer::document() const { return "digraph dependency_tree {\n" + body_ + "}\n"; }

}  // namespace midt
