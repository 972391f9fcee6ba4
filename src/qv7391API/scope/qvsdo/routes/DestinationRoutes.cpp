/*
 * Builds the seventeen exportable signals as entries, each pairing a DestinationRouteNode with a
 * TerminalResolver. The resolver, a builder under the given parent, reads the signal's
 * output-terminal attribute and parses it into names. It resolves each name through the alias and
 * normalization and writes the resulting set into its node's requested vertex. The set holds the
 * session, device name, alias and node list that every entry refers to, and commit walks that list
 * in two passes.
 */
#include "qvsdo/routes/DestinationRoutes.h"

#include <functional>
#include <iterator>
#include <utility>

#include "expert/ClockingAttributeGroups.h"
#include "qvsdo/builders/FunctionUtilities.h"

namespace qvsdo {

// destinations_ is bound to the node's requestedVertex; this is the link through which the
// resolver feeds the node.
DestinationRoutes::TerminalResolver::TerminalResolver(
    midt::internal::DependencyInterface* parent, const TerminalAlias* alias,
    midt::CoercedReaderRecruiterInterface<std::string>& terminalList, DestinationRouteNode& node)
    : BuilderBase(parent, "TerminalResolver"),
      alias_(alias),
      terminalList_(*this, terminalList),
      destinations_(*this, node.requestedVertex) {}

void DestinationRoutes::TerminalResolver::execute() {
  const auto normalize = [](const std::string& name) { return normalizeTerminalName(name); };
  // The alias is wrapped with std::cref, so the composed function refers to the set's alias
  // instead of copying it.
  const auto resolve = compose(normalize, std::cref(*alias_));
  // Names that differ only in letter case once resolved become one destination.
  midt::types::NoCaseStringSet destinations;
  for (const std::string& listed : parseTerminalList(terminalList_.getCoerced())) {
    destinations.insert(resolve(listed));
  }
  // The whole set is replaced on each run, so a terminal dropped from the attribute leaves the set
  // and becomes stale at the next commit.
  destinations_.setCoerced(destinations);
}

// The node is declared before the resolver and so is built first. The resolver can then bind to
// node.requestedVertex, and the node has already entered routes.nodes_, in row order.
DestinationRoutes::Entry::Entry(DestinationRoutes& routes, const char* sourceTerminal,
                                midt::CoercedReaderRecruiterInterface<std::string>& terminalList)
    : node(routes.nodes_, routes.session_, routes.deviceName_, sourceTerminal),
      resolver(routes.parent_, &routes.alias_, terminalList, node) {}

DestinationRoutes::DestinationRoutes(ExportedTerminalAttributeGroup& attributes,
                                     midt::internal::DependencyInterface* parent,
                                     rocout::RoCoSessionInterface& session, std::string deviceName,
                                     TerminalAlias alias)
    : parent_(parent), session_(session), deviceName_(std::move(deviceName)), alias_(std::move(alias)) {
  // The order of the rows fixes the order of nodes_, which commit follows, and the order in which
  // the resolvers are created.
  const std::pair<const char*, midt::CoercedReaderRecruiterInterface<std::string>*> rows[] = {
      {"ExportedStartTrigger", &attributes.startTrigger},
      {"ExportedAdvanceTrigger", &attributes.advanceTrigger},
      {"ExportedReferenceTrigger", &attributes.referenceTrigger},
      {"AsyncAnalogReferenceEvent", &attributes.asyncAnalogReferenceEvent},
      {"StartedEvent", &attributes.startedEvent},
      {"Done", &attributes.endOfAcquisitionEvent},
      {"EndOfRecord", &attributes.endOfRecordEvent},
      {"ReadyForStart", &attributes.readyForStartEvent},
      {"ReadyForAdvance", &attributes.readyForAdvanceEvent},
      {"ReadyForReference", &attributes.readyForReferenceEvent},
      {"ReadyForReferenceArmEvent", &attributes.readyForReferenceArmEvent},
      {"ReadyForStartOrAdvanceEvent", &attributes.readyForStartOrAdvanceEvent},
      {"AcquisitionActiveEvent", &attributes.acquisitionActiveEvent},
      {"EndOfWaveformEvent", &attributes.endOfWaveformEvent},
      {"TimerEvent", &attributes.timerEvent},
      {"ExportedSyncPulse", &attributes.syncPulse},
      {"Mtick", &attributes.mtick},
  };
  // Entries are held by unique_ptr, so the node addresses that nodes_ holds stay valid when the
  // vector grows.
  entries_.reserve(std::size(rows));
  for (const auto& [sourceTerminal, terminalList] : rows) {
    entries_.push_back(std::make_unique<Entry>(*this, sourceTerminal, *terminalList));
  }
}

// Each pop destroys one entry. Its node's registration then removes that node from nodes_ while
// nodes_ still exists.
DestinationRoutes::~DestinationRoutes() {
  // Last row first, as members would go.
  while (!entries_.empty()) entries_.pop_back();
}

void DestinationRoutes::commit() {
  for (DestinationRouteNode* node : nodes_) node->removeStaleRoutes();
  // If one node's addNewRoutes throws, the nodes after it make no new routes in this commit, but
  // every stale route has already been released.
  for (DestinationRouteNode* node : nodes_) node->addNewRoutes();
}

}  // namespace qvsdo
