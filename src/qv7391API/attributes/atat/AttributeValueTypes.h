// The value types that attributes and their policies are instantiated for, as X-macro lists.
#pragma once

#include <cstdint>
#include <string>

#include "qvsdo/ScopeValueTypes.h"

// The types that cross the exported interface as themselves.
#define QV_PUBLIC_VALUE_TYPES(X) \
  X(bool)                        \
  X(int32_t)                     \
  X(uint32_t)                    \
  X(int64_t)                     \
  X(uint64_t)                    \
  X(double)                      \
  X(std::string)

// The scope enumerations that attributes hold; they cross the exported interface as int32_t.
#define QV_SCOPE_ENUM_VALUE_TYPES(X)     \
  X(qvsdo::AcquisitionStatus)            \
  X(qvsdo::AcquisitionType)              \
  X(qvsdo::CalSignal)                    \
  X(qvsdo::ChannelTerminalConfiguration) \
  X(qvsdo::FetchDataType)                \
  X(qvsdo::FetchRecordMode)              \
  X(qvsdo::FetchRelativeTo)              \
  X(qvsdo::RisMethod)                    \
  X(qvsdo::SampleMode)                   \
  X(qvsdo::TriggerCoupling)              \
  X(qvsdo::TriggerModifier)              \
  X(qvsdo::TriggerSlope)                 \
  X(qvsdo::TriggerType)                  \
  X(qvsdo::TriggerWindowMode)            \
  X(qvsdo::TvTriggerEvent)               \
  X(qvsdo::TvTriggerPolarity)            \
  X(qvsdo::TvTriggerSignalFormat)        \
  X(qvsdo::VerticalCoupling)             \
  X(qvajel_Edge)                         \
  X(qvajel_TriggerType)

// The two lists share no type, so each attribute type appears once. Attribute.h declares extern
// instantiations over this list while the member definitions sit in AttributeImpl.h, so an
// unlisted type gets no definitions unless its own file includes AttributeImpl.h. The
// identity-range list below omits uint64_t, AcquisitionStatus, SampleMode and the three Fetch
// enumerations, so those types have no sharedActuallyNullRange definition.
#define QV_ATTRIBUTE_VALUE_TYPES(X) QV_PUBLIC_VALUE_TYPES(X) QV_SCOPE_ENUM_VALUE_TYPES(X)

// Getters and setters exist also for pointer-sized handles.
#define QV_POLICY_VALUE_TYPES(X) QV_ATTRIBUTE_VALUE_TYPES(X) X(void*)

// The types with an identity range for user-settable attributes.
#define QV_ACTUALLY_NULL_RANGE_TYPES(X)  \
  X(bool)                                \
  X(int32_t)                             \
  X(uint32_t)                            \
  X(int64_t)                             \
  X(double)                              \
  X(std::string)                         \
  X(qvsdo::AcquisitionType)              \
  X(qvsdo::CalSignal)                    \
  X(qvsdo::ChannelTerminalConfiguration) \
  X(qvsdo::RisMethod)                    \
  X(qvsdo::TriggerCoupling)              \
  X(qvsdo::TriggerModifier)              \
  X(qvsdo::TriggerSlope)                 \
  X(qvsdo::TriggerType)                  \
  X(qvsdo::TriggerWindowMode)            \
  X(qvsdo::TvTriggerEvent)               \
  X(qvsdo::TvTriggerPolarity)            \
  X(qvsdo::TvTriggerSignalFormat)        \
  X(qvsdo::VerticalCoupling)             \
  X(qvajel_Edge)                         \
  X(qvajel_TriggerType)

// Every entry is also an attribute value type; int32_t, uint32_t, uint64_t and every enumeration
// other than AcquisitionStatus are absent.
#define QV_FUNCTOR_GETTER_TYPES(X) \
  X(bool)                          \
  X(int64_t)                       \
  X(double)                        \
  X(std::string)                   \
  X(qvsdo::AcquisitionStatus)

// Unlike the identity-range list this one holds uint64_t, void*, SampleMode and AcquisitionStatus;
// void* comes from QV_POLICY_VALUE_TYPES and is not in QV_ATTRIBUTE_VALUE_TYPES.
#define QV_NOT_SETTABLE_TYPES(X) \
  X(bool)                        \
  X(int32_t)                     \
  X(uint32_t)                    \
  X(int64_t)                     \
  X(uint64_t)                    \
  X(double)                      \
  X(std::string)                 \
  X(void*)                       \
  X(qvsdo::SampleMode)           \
  X(qvsdo::AcquisitionStatus)    \
  X(qvajel_TriggerType)

// The types of the state-aware getter and setter: the public ones, handles, and the enumerations
// that user-settable attributes hold.
#define QV_SMART_STATE_TYPES(X)          \
  X(double)                              \
  X(int32_t)                             \
  X(uint32_t)                            \
  X(int64_t)                             \
  X(uint64_t)                            \
  X(bool)                                \
  X(std::string)                         \
  X(void*)                               \
  X(qvsdo::CalSignal)                    \
  X(qvsdo::SampleMode)                   \
  X(qvsdo::AcquisitionType)              \
  X(qvsdo::TvTriggerPolarity)            \
  X(qvsdo::TvTriggerSignalFormat)        \
  X(qvsdo::TvTriggerEvent)               \
  X(qvsdo::TriggerModifier)              \
  X(qvsdo::TriggerWindowMode)            \
  X(qvsdo::TriggerCoupling)              \
  X(qvsdo::TriggerSlope)                 \
  X(qvsdo::TriggerType)                  \
  X(qvsdo::ChannelTerminalConfiguration) \
  X(qvsdo::VerticalCoupling)             \
  X(qvsdo::RisMethod)                    \
  X(qvajel_TriggerType)                  \
  X(qvajel_Edge)
