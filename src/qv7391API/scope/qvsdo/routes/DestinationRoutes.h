// The seventeen device signals that can be exported, each to the terminals its output-terminal
// attribute lists. The terminal resolvers hang below the verify root and turn the attribute's
// list into the node's requested destinations; the commit pass then makes the routes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/TerminalNames.h"
#include "qvsdo/routes/DestinationRouteNode.h"

namespace rocout {
class RoCoSessionInterface;
}

namespace qvsdo {

class ExportedTerminalAttributeGroup;

class DestinationRoutes {
 public:
  class TerminalResolver : public midt::BuilderBase {
   public:
    // The alias function belongs to the set and outlives the resolver.
    TerminalResolver(midt::internal::DependencyInterface* parent, const TerminalAlias* alias,
                     midt::CoercedReaderRecruiterInterface<std::string>& terminalList,
                     DestinationRouteNode& node);
    ~TerminalResolver() override = default;

    void execute() override;

   private:
    const TerminalAlias* alias_;
    midt::CoercedReaderAccessor<std::string> terminalList_;
    midt::CoercedWriterAccessor<midt::types::NoCaseStringSet> destinations_;
  };

  struct Entry {
    Entry(DestinationRoutes& routes, const char* sourceTerminal,
          midt::CoercedReaderRecruiterInterface<std::string>& terminalList);
    DestinationRouteNode node;
    TerminalResolver resolver;
  };

  // The resolvers become the parent's next inputs, in the order of the signals; the attributes,
  // the parent and the session must outlive the set.
  DestinationRoutes(ExportedTerminalAttributeGroup& attributes, midt::internal::DependencyInterface* parent,
                    rocout::RoCoSessionInterface& session, std::string deviceName, TerminalAlias alias);
  DestinationRoutes(const DestinationRoutes&) = delete;
  DestinationRoutes& operator=(const DestinationRoutes&) = delete;
  ~DestinationRoutes();

  // Every node gives back its stale routes before any node makes a new one, so a terminal moved
  // from one signal to another is free when its new route is made.
  void commit();

  // In the order the commit and invalidation walk them.
  const DestinationRouteNode::List& nodes() const { return nodes_; }
  const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }

 private:
  DestinationRouteNode::List nodes_;
  midt::internal::DependencyInterface* parent_;
  rocout::RoCoSessionInterface& session_;
  std::string deviceName_;
  TerminalAlias alias_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace qvsdo
