/*
 * Builds the device settings group and the hardware-status group. Status attributes hold lambdas
 * that capture the board's address and call the board on each read. ConstantAttribute and
 * OnDemandAttribute members register with the registry directly rather than through a context.
 */
#include "expert/DeviceAttributeGroups.h"

#include <boost/numeric/conversion/cast.hpp>

namespace qvsdo {

DeviceAttributeGroup::DeviceAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                           uint32_t channelCount)
    : context{&registry, &accessors, nullptr},
      channelCount(1050203, registry, boost::numeric_cast<int32_t>(channelCount)),
      cache(context, 1050004, true),
      calSignal(context, 1150234, kCalSignalDefault),
      simulatedNoiseLevel(context, 1100124, 0.04),
      maximumBandwidth(context, 1150321, 4e9),
      preferredPacketSize(context, 1150322, 512),
      powerOutputTerminal(context, 1150129, "VAL_NO_SOURCE"),
      flag1150355(context, 1150355, true) {}

HardwareStatusAttributeGroup::HardwareStatusAttributeGroup(atat::AttributeRegistry& registry,
                                                           HardwareInterface& hardware)
    : deviceTemperature(1150086, registry, [board = &hardware] { return board->readTemperature(); }),
      // 2^63 bytes or more raises positive_overflow rather than turning negative.
      memorySize(1150069, registry,
                 [board = &hardware] { return boost::numeric_cast<int64_t>(board->getOnboardMemorySize()); }),
      // A free-running counter: its bits are taken as they are.
      datapathCounter(1150511, registry,
                      [board = &hardware] { return static_cast<int64_t>(board->readDatapathCounter()); }),
      pllLocked(1151303, registry, [board = &hardware] { return board->isPllLocked(); }),
      firmwareRevision(1050510, registry, [board = &hardware] { return board->getDeviceInfoReport(); }) {}

}  // namespace qvsdo
