/*
 * Expected attribute tables for the scope tests, grouped as vectors of Row, each holding an
 * attribute id, its Kind, its value type as holds<T>, a default value and a flag. kChannelGroup is
 * the one group with external linkage, while the device groups sit in the unnamed namespace and
 * are reached only through kDeviceGroups. In every row the flag is no exactly for ReadOnly and
 * Constant rows and yes for every other kind. Defaults are spelled in the row's type, as i64{...},
 * u64{...}, 1u or a std::string, while enum-typed rows give a plain integer.
 */
#include "AttributeCatalogue.h"

#include "qvsdo/ScopeValueTypes.h"

namespace scopetest {

using namespace std::string_literals;

namespace {

// Short aliases for the Kind enumerators keep each row on one line.
constexpr Kind S = Kind::Standard, RO = Kind::ReadOnly, F = Kind::Fetch, FV = Kind::FetchVerify,
               OTF = Kind::ReadOnTheFly, M = Kind::Mapped, C = Kind::Constant;
// Named spellings for the fifth Row field.
constexpr bool yes = true, no = false;
using i64 = int64_t;
using u64 = uint64_t;
// Shared default for the terminal-source rows; the name tests map VAL_NO_SOURCE to no terminal.
const std::string kNoSource = "VAL_NO_SOURCE";

}  // namespace

// Not part of kDeviceGroups. It holds mostly Standard rows plus one Fetch row and four ReadOnly
// ones.
const std::vector<Row> kChannelGroup = {

    {1250005, S, holds<bool>, false, yes},
    {1250001, S, holds<double>, 100.0, yes},
    {1250002, S, holds<double>, 0.0, yes},
    {1250004, S, holds<double>, 1.0, yes},
    {1250103, S, holds<double>, 1e6, yes},
    {1250006, S, holds<double>, 0.0, yes},
    {1250003, S, holds<qvsdo::VerticalCoupling>, 1, yes},
    {1150501, F, holds<bool>, false, yes},
    {1150299, S, holds<bool>, false, yes},
    {1150506, S, holds<double>, 1.0, yes},
    {1150507, RO, holds<double>, 1.0, no},
    {1150508, RO, holds<double>, 0.0, no},
    {1150509, RO, holds<double>, 1.0, no},
    {1150510, RO, holds<double>, 0.0, no},
    {1150128, S, holds<bool>, false, yes},
    {1150107, S, holds<qvsdo::ChannelTerminalConfiguration>, 0, yes},
    {1150319, S, holds<bool>, false, yes},
    {1150318, S, holds<bool>, false, yes},
    {1150279, S, holds<double>, 1.0, yes},
    {1150280, S, holds<double>, 0.0, yes},
    {1150300, S, holds<bool>, false, yes},
    {1150376, S, holds<bool>, true, yes},
    {1150377, S, holds<double>, 0.0, yes},
};

namespace {

// Every row is Fetch or FetchVerify and carries yes, and two of the i64 rows default to -1.
const std::vector<Row> kFetchGroup = {
    {1150077, F, holds<qvsdo::FetchRelativeTo>, 477, yes},
    {1150078, F, holds<i64>, i64{0}, yes},
    {1150079, F, holds<i64>, i64{0}, yes},
    {1150080, F, holds<i64>, i64{-1}, yes},
    {1150500, F, holds<i64>, i64{-1}, yes},
    {1150502, F, holds<qvsdo::FetchDataType>, 2, yes},
    {1150503, FV, holds<i64>, i64{0}, yes},
    {1150272, F, holds<qvsdo::FetchRecordMode>, 0, yes},
    {1150072, F, holds<bool>, false, yes},
    {1150311, F, holds<bool>, false, yes},
    {1100122, FV, holds<int32_t>, 1, yes},
};

// Two rows per line; the three ReadOnly rows and the one Constant row carry no.
const std::vector<Row> kHorizontalGroup = {
    {1250009, S, holds<i64>, i64{1000}, yes}, {1150120, S, holds<bool>, true, yes},
    {1150001, S, holds<i64>, i64{1}, yes},    {1150119, S, holds<bool>, true, yes},
    {1250007, S, holds<double>, 0.001, yes},  {1250011, S, holds<double>, 0.0, yes},
    {1150009, S, holds<double>, 1e6, yes},    {1250008, RO, holds<i64>, i64{0}, no},
    {1250010, RO, holds<double>, 1e9, no},    {1150073, C, holds<double>, 1e9, no},
    {1150068, S, holds<bool>, false, yes},    {1150096, S, holds<bool>, true, yes},
    {1150512, RO, holds<double>, 0.0, no},
};

// Five rows, two of them ReadOnly with no.
const std::vector<Row> kAcquisitionGroup = {
    {1250101, S, holds<qvsdo::AcquisitionType>, 0, yes},
    {1150005, S, holds<int32_t>, 16, yes},
    {1150102, RO, holds<int32_t>, 14, no},
    {1250106, RO, holds<qvsdo::SampleMode>, 0, no},
    {1150316, S, holds<i64>, i64{8388608}, yes},
};

const std::vector<Row> kOnboardMemoryGroup = {
    {1150345, RO, holds<int32_t>, 0, no},
    {1150354, S, holds<bool>, false, yes},
};

// Only the first row is ReadOnly; its 1e9 default equals that of 1150073 and 1250010 in the
// horizontal group.
const std::vector<Row> kRisGroup = {
    {1150074, RO, holds<double>, 1e9, no},
    {1150004, S, holds<bool>, true, yes},
    {1150070, S, holds<int32_t>, 4, yes},
    {1150071, S, holds<qvsdo::RisMethod>, 1, yes},
};

// Three string sources, one defaulting to VAL_IMMEDIATE, which the name tests also map to no
// terminal, and two to kNoSource; the other fifteen rows are enum, double or int32 settings.
const std::vector<Row> kTriggerGroup = {
    {1250013, S, holds<std::string>, "VAL_IMMEDIATE"s, yes},
    {1150094, S, holds<std::string>, kNoSource, yes},
    {1150095, S, holds<std::string>, kNoSource, yes},
    {1250012, S, holds<qvsdo::TriggerType>, 6, yes},
    {1250018, S, holds<qvsdo::TriggerSlope>, 1, yes},
    {1250014, S, holds<qvsdo::TriggerCoupling>, 1, yes},
    {1150012, S, holds<qvsdo::TriggerWindowMode>, 0, yes},
    {1250017, S, holds<double>, 0.0, yes},
    {1150006, S, holds<double>, 0.25, yes},
    {1150013, S, holds<double>, 0.0, yes},
    {1150014, S, holds<double>, 0.0, yes},
    {1250102, S, holds<qvsdo::TriggerModifier>, 1, yes},
    {1250016, S, holds<double>, 0.0, yes},
    {1250015, S, holds<double>, 0.0, yes},
    {1150227, S, holds<int32_t>, 0, yes},
    {1150228, S, holds<int32_t>, 0, yes},
    {1150103, S, holds<double>, 0.0, yes},
    {1150366, S, holds<double>, 0.0, yes},
};

// The only Mapped row in the catalogue.
const std::vector<Row> kStartTriggerSourceGroup = {
    {1150053, M, holds<std::string>, "VAL_IMMEDIATE"s, yes},
};

const std::vector<Row> kVideoTriggerGroup = {
    {1250205, S, holds<qvsdo::TvTriggerEvent>, 1, yes},
    {1250206, S, holds<int32_t>, 0, yes},
    {1250201, S, holds<qvsdo::TvTriggerSignalFormat>, 1, yes},
    {1250204, S, holds<qvsdo::TvTriggerPolarity>, 1, yes},
    {1150093, S, holds<bool>, false, yes},
};

// The string sources default to kNoSource, and every row in the group is Standard.
const std::vector<Row> kClockingGroup = {
    {1150087, S, holds<std::string>, kNoSource, yes},
    {1150088, S, holds<double>, 1e9, yes},
    {1150089, S, holds<int32_t>, 1, yes},
    {1150367, S, holds<int32_t>, 1, yes},
    {1150002, S, holds<std::string>, kNoSource, yes},
    {1150090, S, holds<double>, 1e7, yes},
    {1150091, S, holds<std::string>, kNoSource, yes},
    {1150003, S, holds<std::string>, kNoSource, yes},
    {1150007, S, holds<std::string>, kNoSource, yes},
};

// Seventeen string rows: fifteen default to kNoSource and two, 8549 and 8628, to the empty string.
const std::vector<Row> kExportedTerminalGroup = {
    {1150097, S, holds<std::string>, kNoSource, yes}, {1150109, S, holds<std::string>, kNoSource, yes},
    {1150098, S, holds<std::string>, kNoSource, yes}, {1150114, S, holds<std::string>, kNoSource, yes},
    {1150115, S, holds<std::string>, kNoSource, yes}, {1150101, S, holds<std::string>, kNoSource, yes},
    {1150099, S, holds<std::string>, kNoSource, yes}, {1150110, S, holds<std::string>, kNoSource, yes},
    {1150112, S, holds<std::string>, kNoSource, yes}, {1150111, S, holds<std::string>, kNoSource, yes},
    {1150113, S, holds<std::string>, kNoSource, yes}, {1150116, S, holds<std::string>, kNoSource, yes},
    {1150381, S, holds<std::string>, kNoSource, yes}, {1150417, S, holds<std::string>, kNoSource, yes},
    {1150353, S, holds<std::string>, kNoSource, yes}, {8549, S, holds<std::string>, ""s, yes},
    {8628, S, holds<std::string>, ""s, yes},
};

// Holds the catalogue's only ReadOnTheFly row, which carries yes unlike its ReadOnly neighbours.
const std::vector<Row> kSampleClockOffsetGroup = {
    {8581, RO, holds<uint32_t>, 1u, no},
    {1150374, OTF, holds<double>, 0.0, yes},
    {12237, RO, holds<int32_t>, 1, no},
};

// The largest group; its four Constant rows carry no, two with bool defaults and two with hex
// defaults.
const std::vector<Row> kInternalTimingGroup = {
    {8546, S, holds<uint32_t>, 1u, yes},
    {12226, S, holds<double>, 0.25, yes},
    {8637, S, holds<bool>, true, yes},
    {12377, C, holds<bool>, true, no},
    {10883, RO, holds<bool>, false, no},
    {6468, C, holds<bool>, true, no},
    {10736, RO, holds<u64>, u64{0}, no},
    {10737, RO, holds<u64>, u64{1}, no},
    {10734, RO, holds<double>, 1e9, no},
    {10735, RO, holds<double>, 125e6, no},
    {4867, RO, holds<double>, 1e9, no},
    {6469, RO, holds<uint32_t>, 1u, no},
    {6470, RO, holds<uint32_t>, 4u, no},
    {6471, RO, holds<uint32_t>, 6250000u, no},
    {12380, RO, holds<double>, 0.0, no},
    {10768, RO, holds<bool>, false, no},
    {10706, RO, holds<double>, 2.0, no},
    {8848, C, holds<uint32_t>, 0x03000000u, no},
    {8849, C, holds<uint32_t>, 0x0100C000u, no},
    {8638, RO, holds<double>, 0.0, no},
    {8639, RO, holds<double>, 0.0, no},
    {8551, S, holds<double>, 0.0, yes},
    {8796, S, holds<double>, 0.0, yes},
    {8633, S, holds<uint32_t>, 0u, yes},
    {8634, S, holds<uint32_t>, 0u, yes},
    {10882, RO, holds<double>, 1e7, no},
    {8982, RO, holds<double>, 0.0, no},
    {5124, S, holds<qvajel_Edge>, 0, yes},
    {12238, RO, holds<bool>, true, no},
    {12239, RO, holds<bool>, true, no},
    {12240, RO, holds<bool>, true, no},
    {12241, RO, holds<bool>, false, no},
    {5011, S, holds<qvajel_TriggerType>, 4, yes},
    {5145, S, holds<qvajel_TriggerType>, 4, yes},
    {5168, S, holds<qvajel_Edge>, 0, yes},
    {12235, RO, holds<qvajel_TriggerType>, 4, no},
    {12236, S, holds<qvajel_TriggerType>, 4, yes},
};

// String defaults here are literals, not kNoSource: empty, PXI_Clk, VAL_PXI_CLK and OnboardClock.
const std::vector<Row> kInternalClockingGroup = {
    {8792, RO, holds<bool>, true, no},
    {12110, RO, holds<bool>, false, no},
    {8545, S, holds<std::string>, ""s, yes},
    {8627, S, holds<std::string>, "PXI_Clk"s, yes},
    {8550, RO, holds<std::string>, ""s, no},
    {8622, RO, holds<std::string>, ""s, no},
    {8623, RO, holds<std::string>, ""s, no},
    {8793, RO, holds<std::string>, "VAL_PXI_CLK"s, no},
    {12111, RO, holds<bool>, false, no},
    {6226, C, holds<std::string>, "OnboardClock"s, no},
    {4872, RO, holds<std::string>, "OnboardClock"s, no},
    {5127, S, holds<std::string>, ""s, yes},
    {12195, S, holds<bool>, false, yes},
    {12196, S, holds<std::string>, ""s, yes},
};

// All three rows are ReadOnly.
const std::vector<Row> kInternalSyncGroup = {
    {8790, RO, holds<u64>, u64{0}, no},
    {8791, RO, holds<u64>, u64{1}, no},
    {1150261, RO, holds<double>, 0.0, no},
};

// One Constant row, and kNoSource is the default of the single string row.
const std::vector<Row> kDeviceGroup = {
    {1050203, C, holds<int32_t>, 2, no},
    {1050004, S, holds<bool>, true, yes},
    {1150234, S, holds<qvsdo::CalSignal>, 5, yes},
    {1100124, S, holds<double>, 0.04, yes},
    {1150321, S, holds<double>, 4e9, yes},
    {1150322, S, holds<int32_t>, 512, yes},
    {1150129, S, holds<std::string>, kNoSource, yes},
    {1150355, S, holds<bool>, true, yes},
};

}  // namespace

// Holds pointers to the groups above, not copies; the list order differs from their definition
// order, and kChannelGroup is left out.
const std::vector<const std::vector<Row>*> kDeviceGroups = {
    &kFetchGroup,
    &kHorizontalGroup,
    &kTriggerGroup,
    &kVideoTriggerGroup,
    &kSampleClockOffsetGroup,
    &kInternalTimingGroup,
    &kInternalClockingGroup,
    &kInternalSyncGroup,
    &kAcquisitionGroup,
    &kDeviceGroup,
    &kClockingGroup,
    &kOnboardMemoryGroup,
    &kRisGroup,
    &kStartTriggerSourceGroup,
    &kExportedTerminalGroup,
};

}  // namespace scopetest
