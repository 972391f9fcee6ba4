// What a vertex reports while the graph is written out.
#pragma once

#include <cstdint>
#include <string>

namespace midt {

class SerializeVisitorInterface {
 public:
  // Edge kinds: 0 towards a dependency, 1 towards a dependent, 3 outside the starting vertex's subtree.
  virtual void addEdge(const std::string& from, const std::string& to, int32_t kind) = 0;
  // Vertex kinds: 0 Desired, 1 Coerced, 3 builder.
  virtual void addVertex(const std::string& name, int32_t kind, const std::string& label) = 0;
  virtual void addAttributeVertex(const std::string& name, int32_t kind, uint32_t attributeId,
                                  const std::string& channelName) = 0;

 protected:
  ~SerializeVisitorInterface() = default;
};

}  // namespace midt
