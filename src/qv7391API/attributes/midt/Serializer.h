// Writes the dependency tree as Graphviz text.
#pragma once

#include <boost/function.hpp>
#include <cstdint>
#include <set>
#include <string>

#include "midt/SerializeVisitorInterface.h"

namespace midt {

struct SerializerNaming {
  // Label text of an attribute identifier, for vertex kinds 0 and 1.
  boost::function<std::string(uint32_t)> attributeName;
  // For vertex kind 2; may be empty.
  boost::function<std::string(uint32_t)> kind2Name;
  std::set<int32_t> hiddenEdgeKinds;
};

class Serializer : public SerializeVisitorInterface {
 public:
  explicit Serializer(SerializerNaming naming);

  void addEdge(const std::string& from, const std::string& to, int32_t kind) override;
  void addVertex(const std::string& name, int32_t kind, const std::string& label) override;
  void addAttributeVertex(const std::string& name, int32_t kind, uint32_t attributeId,
                          const std::string& channelName) override;

  std::string document() const;

 private:
  std::string indentation_ = "   ";
  SerializerNaming naming_;
  std::string body_;
};

}  // namespace midt
