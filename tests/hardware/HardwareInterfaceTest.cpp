/*
 * Compile-time checks on the hardware interface hierarchy and on the 32-bit size of
 * FetchRelativeTo, plus a check that a default-constructed DeviceStatusFlags reports no fault.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "hardware/MoonriseHardwareInterface.h"

namespace {

TEST(HardwareInterface, InterfacesHoldNoDataAndStatusStartsClear) {
  static_assert(std::is_abstract_v<qvsdo::HardwareInterface>);
  static_assert(std::is_base_of_v<qvsdo::SynchronizationInterface, qvsdo::HardwareInterface>);
  static_assert(std::is_base_of_v<qvsdo::HardwareInterface, qv7391API::MoonriseHardwareInterface>);
  // A virtual destructor lets an implementation be deleted through a SynchronizationInterface
  // pointer.
  static_assert(std::has_virtual_destructor_v<qvsdo::SynchronizationInterface>);
  static_assert(sizeof(qvsdo::FetchRelativeTo) == sizeof(int32_t));

  const qvsdo::DeviceStatusFlags flags;
  EXPECT_FALSE(flags.clockFault || flags.pllUnlocked || flags.statusFaultA || flags.dcPowerFault ||
               flags.statusFaultB);
  EXPECT_EQ(flags.overloadedChannels, 0u);
}

}  // namespace
