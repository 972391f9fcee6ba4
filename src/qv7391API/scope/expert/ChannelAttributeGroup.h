// The attributes that exist once per channel, registered under the channel's name.
#pragma once

#include <cstdint>
#include <string>

#include "expert/AttributeKinds.h"
#include "qvsdo/session/AttributeDefaults.h"

namespace qvsdo {

// There is one instance per channel. It holds the registry and accessor set by address, so both
// must outlive it.
class ChannelAttributeGroup {
 public:
  ChannelAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors, int32_t channelIndex,
                        const AttributeDefaults& defaults);
  // Copies are disabled because context holds a pointer into this object's own channelName; a copy
  // would keep pointing at the original's string.
  ChannelAttributeGroup(const ChannelAttributeGroup&) = delete;
  ChannelAttributeGroup& operator=(const ChannelAttributeGroup&) = delete;

  // std::to_string turns it into channelName, so index 12 gives "12".
  int32_t channelIndex;
  // The context points at it, so the record never moves.
  std::string channelName;
  // This must stay declared after channelName and before every attribute: members are built in
  // declaration order, and each attribute's constructor takes this context.
  AttributeContext context;

  StandardAttribute<bool> channelEnabled;                                 // 1250005
  StandardAttribute<double> verticalRange;                                // 1250001
  StandardAttribute<double> verticalOffset;                               // 1250002
  StandardAttribute<double> probeAttenuation;                             // 1250004
  StandardAttribute<double> inputImpedance;                               // 1250103
  StandardAttribute<double> maxInputFrequency;                            // 1250006
  StandardAttribute<VerticalCoupling> verticalCoupling;                   // 1250003
  // The one fetch-kind member of the group; its default is false.
  FetchAttribute<bool> fetchChannel;                                      // 1150501
  StandardAttribute<bool> highResolution;                                 // 1150299
  StandardAttribute<double> digitalRangeAdjust;                           // 1150506
  // The four read-only scaling values here start at 1.0 for gains and 0.0 for offsets.
  ReadOnlyAttribute<double> rangeGain;                                    // 1150507
  ReadOnlyAttribute<double> rangeCentreOffset;                            // 1150508
  ReadOnlyAttribute<double> binaryGain;                                   // 1150509
  ReadOnlyAttribute<double> binaryOffset;                                 // 1150510
  StandardAttribute<bool> tisEnabled;                                     // 1150128
  StandardAttribute<ChannelTerminalConfiguration> terminalConfiguration;  // 1150107
  StandardAttribute<bool> ditherEnabled;                                  // 1150319
  StandardAttribute<bool> bandpassFilterEnabled;                          // 1150318
  StandardAttribute<double> accessoryGain;                                // 1150279
  StandardAttribute<double> accessoryOffset;                              // 1150280
  StandardAttribute<bool> ddcEnabled;                                     // 1150300
  // Its default comes from AttributeDefaults::offsetCorrection, unlike the literal defaults around
  // it.
  StandardAttribute<bool> interleavingOffsetCorrectionEnabled;            // 1150376
  StandardAttribute<double> highPassFilterFrequency;                      // 1150377
};

}  // namespace qvsdo
