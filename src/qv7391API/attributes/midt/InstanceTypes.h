// The value types that the dependency tree's templates exist for, as X-macro lists.
#pragma once

#include <boost/optional.hpp>
#include <set>
#include <string>
#include <vector>

#include "atat/AttributeValueTypes.h"
#include "atat/CaseInsensitiveLess.h"

namespace midt::types {
using OptionalTriggerSlope = boost::optional<qvsdo::TriggerSlope>;
using OptionalTriggerWindowMode = boost::optional<qvsdo::TriggerWindowMode>;
using DoubleVector = std::vector<double>;
using StringVector = std::vector<std::string>;
using AcquisitionTypeVector = std::vector<qvsdo::AcquisitionType>;
using CalSignalVector = std::vector<qvsdo::CalSignal>;
using ClockingTerminalVector = std::vector<qvsdo::ClockingTerminal>;
using FetchDataTypeVector = std::vector<qvsdo::FetchDataType>;
using FetchRelativeToVector = std::vector<qvsdo::FetchRelativeTo>;
using TriggerCouplingVector = std::vector<qvsdo::TriggerCoupling>;
using TriggerModifierVector = std::vector<qvsdo::TriggerModifier>;
using TriggerTypeVector = std::vector<qvsdo::TriggerType>;
using VerticalCouplingVector = std::vector<qvsdo::VerticalCoupling>;
using NoCaseStringSet = std::set<std::string, atat::CaseInsensitiveLess>;
}  // namespace midt::types

// Every attribute value type but the acquisition status, which is no dependency attribute.
#define QV_DEPENDENCY_ENUM_TYPES(X)      \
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

// Each list calls X once per type, in the order written, and no list repeats a type, which matters
// when X defines something for each type. This list holds 19 types: bool and uint64_t but no
// int64_t, both optionals, and only four vectors: DoubleVector, StringVector,
// ClockingTerminalVector and TriggerCouplingVector.
#define QV_INTERMEDIATE_NODE_TYPES(X)       \
  X(bool)                                   \
  X(int32_t)                                \
  X(uint32_t)                               \
  X(uint64_t)                               \
  X(double)                                 \
  X(std::string)                            \
  X(qvsdo::Interval)                        \
  X(qvsdo::ChannelSet)                      \
  X(qvsdo::ClockingTerminal)                \
  X(qvsdo::TriggerCoupling)                 \
  X(qvsdo::TriggerModifier)                 \
  X(qvsdo::TriggerType)                     \
  X(qvsdo::VerticalCoupling)                \
  X(midt::types::OptionalTriggerSlope)      \
  X(midt::types::OptionalTriggerWindowMode) \
  X(midt::types::DoubleVector)              \
  X(midt::types::StringVector)              \
  X(midt::types::ClockingTerminalVector)    \
  X(midt::types::TriggerCouplingVector)

// Ten types, with no bool. This and the coerced writer list are the only lists holding
// NoCaseStringSet. Every type here also appears in QV_COERCED_WRITER_TYPES, but FetchRelativeTo
// and NoCaseStringSet are missing from QV_COERCED_READER_TYPES.
#define QV_REFERENCE_NODE_TYPES(X) \
  X(int32_t)                       \
  X(uint32_t)                      \
  X(int64_t)                       \
  X(uint64_t)                      \
  X(double)                        \
  X(std::string)                   \
  X(qvsdo::ChannelSet)             \
  X(qvsdo::FetchDataType)          \
  X(qvsdo::FetchRelativeTo)        \
  X(midt::types::NoCaseStringSet)

// Twelve types, seven of them vectors. TriggerSlope is its only plain qvsdo type. It lacks bool,
// int64_t and uint64_t, and every type in it also appears in QV_COERCED_READER_TYPES.
#define QV_CONST_NODE_TYPES(X)          \
  X(int32_t)                            \
  X(uint32_t)                           \
  X(double)                             \
  X(std::string)                        \
  X(qvsdo::TriggerSlope)                \
  X(midt::types::AcquisitionTypeVector) \
  X(midt::types::CalSignalVector)       \
  X(midt::types::FetchDataTypeVector)   \
  X(midt::types::FetchRelativeToVector) \
  X(midt::types::TriggerModifierVector) \
  X(midt::types::TriggerTypeVector)     \
  X(midt::types::VerticalCouplingVector)

// The widest list at 30 types. It contains every type of QV_INTERMEDIATE_NODE_TYPES and
// QV_CONST_NODE_TYPES, all eleven vector aliases and both optionals, but not NoCaseStringSet,
// AcquisitionType or FetchRelativeTo.
#define QV_COERCED_READER_TYPES(X)          \
  X(bool)                                   \
  X(int32_t)                                \
  X(uint32_t)                               \
  X(int64_t)                                \
  X(uint64_t)                               \
  X(double)                                 \
  X(std::string)                            \
  X(qvsdo::Interval)                        \
  X(qvsdo::ChannelSet)                      \
  X(qvsdo::CalSignal)                       \
  X(qvsdo::ClockingTerminal)                \
  X(qvsdo::FetchDataType)                   \
  X(qvsdo::TriggerCoupling)                 \
  X(qvsdo::TriggerModifier)                 \
  X(qvsdo::TriggerSlope)                    \
  X(qvsdo::TriggerType)                     \
  X(qvsdo::VerticalCoupling)                \
  X(midt::types::OptionalTriggerSlope)      \
  X(midt::types::OptionalTriggerWindowMode) \
  X(midt::types::DoubleVector)              \
  X(midt::types::StringVector)              \
  X(midt::types::AcquisitionTypeVector)     \
  X(midt::types::CalSignalVector)           \
  X(midt::types::ClockingTerminalVector)    \
  X(midt::types::FetchDataTypeVector)       \
  X(midt::types::FetchRelativeToVector)     \
  X(midt::types::TriggerCouplingVector)     \
  X(midt::types::TriggerModifierVector)     \
  X(midt::types::TriggerTypeVector)         \
  X(midt::types::VerticalCouplingVector)

// 25 types, covering every type of QV_INTERMEDIATE_NODE_TYPES and QV_REFERENCE_NODE_TYPES. Against
// the coerced reader list, it drops plain TriggerSlope and seven vector aliases and adds
// AcquisitionType, FetchRelativeTo and NoCaseStringSet: 30 minus 8 plus 3 gives 25.
#define QV_COERCED_WRITER_TYPES(X)          \
  X(bool)                                   \
  X(int32_t)                                \
  X(uint32_t)                               \
  X(int64_t)                                \
  X(uint64_t)                               \
  X(double)                                 \
  X(std::string)                            \
  X(qvsdo::Interval)                        \
  X(qvsdo::ChannelSet)                      \
  X(qvsdo::AcquisitionType)                 \
  X(qvsdo::CalSignal)                       \
  X(qvsdo::ClockingTerminal)                \
  X(qvsdo::FetchDataType)                   \
  X(qvsdo::FetchRelativeTo)                 \
  X(qvsdo::TriggerCoupling)                 \
  X(qvsdo::TriggerModifier)                 \
  X(qvsdo::TriggerType)                     \
  X(qvsdo::VerticalCoupling)                \
  X(midt::types::OptionalTriggerSlope)      \
  X(midt::types::OptionalTriggerWindowMode) \
  X(midt::types::NoCaseStringSet)           \
  X(midt::types::DoubleVector)              \
  X(midt::types::StringVector)              \
  X(midt::types::ClockingTerminalVector)    \
  X(midt::types::TriggerCouplingVector)

// 17 types: bool, int32_t, int64_t, double and std::string plus twelve qvsdo types. It has no
// unsigned integer, vector, optional, Interval or ChannelSet. ChannelTerminalConfiguration,
// FetchRecordMode and plain TriggerWindowMode appear in no other list in this file except
// QV_DEPENDENCY_ENUM_TYPES.
#define QV_ATTRIBUTE_DESIRED_READER_TYPES(X) \
  X(bool)                                    \
  X(int32_t)                                 \
  X(int64_t)                                 \
  X(double)                                  \
  X(std::string)                             \
  X(qvsdo::AcquisitionType)                  \
  X(qvsdo::CalSignal)                        \
  X(qvsdo::ChannelTerminalConfiguration)     \
  X(qvsdo::FetchDataType)                    \
  X(qvsdo::FetchRecordMode)                  \
  X(qvsdo::FetchRelativeTo)                  \
  X(qvsdo::TriggerCoupling)                  \
  X(qvsdo::TriggerModifier)                  \
  X(qvsdo::TriggerSlope)                     \
  X(qvsdo::TriggerType)                      \
  X(qvsdo::TriggerWindowMode)                \
  X(qvsdo::VerticalCoupling)

// Four types, each also in QV_COERCED_READER_TYPES. Of these, only uint32_t is absent from the
// desired reader list.
#define QV_ATTRIBUTE_COERCED_READER_TYPES(X) \
  X(uint32_t)                                \
  X(int64_t)                                 \
  X(double)                                  \
  X(qvsdo::TriggerModifier)

// Six types, each also in QV_COERCED_WRITER_TYPES. Only uint32_t and uint64_t are absent from the
// desired reader list, so adding those two to it gives the union in QV_ATTRIBUTE_ERROR_INFO_TYPES
// with no type repeated.
#define QV_ATTRIBUTE_COERCED_WRITER_TYPES(X) \
  X(bool)                                    \
  X(int32_t)                                 \
  X(uint32_t)                                \
  X(int64_t)                                 \
  X(uint64_t)                                \
  X(double)

// The union of the three attribute accessors' types.
#define QV_ATTRIBUTE_ERROR_INFO_TYPES(X) QV_ATTRIBUTE_DESIRED_READER_TYPES(X) X(uint32_t) X(uint64_t)
