// IVI engine: the types, callback shapes and entry points of the engine that the driver stack
// calls, and the one list of the engine's 238 functions.
//
// C and C++ programs both include it: C sees the types, the callback shapes, the entry points and
// the option flags and inherent attributes (QVIVI_OPTION_*, QVIVI_ATTR_*); C++ sees besides the
// layout checks and every constant under its own name in namespace qvivi.
//
// QVIVI_ENGINE_FUNCTIONS(X) calls X(group, fallback, result type, name, (parameters), (arguments))
// for each function in resolution order, the Required group first. `fallback` tells a binding what
// the function answers when the engine or the entry point is missing: Status (a status code), Zero
// (a boolean or session result), Nothing (no result), Available (an availability query),
// SpecialReal64 (a pointer to a double), SessionResult (a session handle) or ErrorMessage.
//
// Whoever includes this header to define the functions under other terms (a binding) defines
// QVIVI_API first; otherwise the declarations are the stand-in engine's exports.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Sessions are plain 32-bit numbers. A binding that cannot reach the engine answers 0 for
// Ivi_IOSession, whose fallback is Zero.
typedef uint32_t ViSession;
// Signed. Every status constant in namespace qvivi is a hex pattern with the top bit set, which
// the cast to this 32-bit type turns negative, so a test of status < 0 catches each of them.
typedef int32_t ViStatus;
typedef int32_t ViInt32;
// Every function in the list that takes a ViInt64 belongs to the Optional group, so a binding must
// be ready for those entry points to be missing.
typedef int64_t ViInt64;
typedef double ViReal64;
// Two bytes, not one. This width sets the offsets of hasMin and hasMax checked below, and the
// boolean calls pass 16-bit values.
typedef uint16_t ViBoolean;
// An untyped address. Callbacks handed through Ivi_SetAttrCallback and Ivi_GetAttrCallback travel
// as ViAddr, so nothing in the types checks that an address has the shape its type code and kind
// name.
typedef void* ViAddr;
typedef char ViChar;
// ViString is writable text and ViConstString read-only. Range table entries hold a ViString,
// while Ivi_SetRangeTableEntry accepts a ViConstString.
typedef char* ViString;
typedef const char* ViConstString;
// Attribute IDs are unsigned; the inherent ones below lie between 1050002 and 1050704.
typedef uint32_t ViAttr;

// Entries of a value-to-text table end with a null string.
typedef struct IviStringValueEntry {
  // Ivi_GetStringFromTable maps this value to its text, and Ivi_GetValueFromTable maps text back
  // to it.
  ViInt32 value;
  // A null string ends the table, so the entry holding it is a terminator and its value is not a
  // mapping.
  ViConstString string;
} IviStringValueEntry;
// A pointer to const entries, so a table can be a constant array.
typedef const IviStringValueEntry* IviStringValueTable;

// 40 bytes in all: three doubles, a pointer, and a 32-bit value padded to the 8-byte alignment.
typedef struct IviRangeTableEntry {
  // The Ivi_Get*EntryFrom* lookups answer each field through its own out pointer, in this field
  // order. Where a lookup also answers the table index, it comes after coercedValue.
  ViReal64 discreteOrMinValue;
  ViReal64 maxValue;
  ViReal64 coercedValue;
  // In the end-marker entry this holds QVIVI_RANGE_TABLE_END_STRING, the pointer value -1, which
  // is not text. A walk over entries must compare against it before reading any string.
  ViString cmdString;
  // The last field: 4 bytes at offset 32, followed by 4 bytes of padding.
  ViInt32 cmdValue;
} IviRangeTableEntry;

// 24 bytes, by the offsets checked below. The entries are not held inline but reached through
// rangeValues.
typedef struct IviRangeTable {
  // One of kRangeDiscrete, kRangeRanged or kRangeCoerced, the same codes Ivi_RangeTableNew takes
  // as typeOfTable.
  ViInt32 type;
  // hasMin and hasMax are the same pair that Ivi_RangeTableNew takes and Ivi_GetAttrMinMax*
  // answers.
  ViBoolean hasMin;
  ViBoolean hasMax;
  ViString customInfo;
  // Points to the first entry of an array that ends with the end-marker entry.
  IviRangeTableEntry* rangeValues;
} IviRangeTable;
// Not const: Ivi_SetRangeTableEntry and Ivi_SetRangeTableEnd write into the table through it.
typedef IviRangeTable* IviRangeTablePtr;

#ifdef __cplusplus
// Range tables cross library boundaries by address; the layout is fixed.
static_assert(sizeof(IviRangeTableEntry) == 40);
// One 8-byte double precedes maxValue.
static_assert(offsetof(IviRangeTableEntry, maxValue) == 8);
// Two doubles, 16 bytes, precede coercedValue.
static_assert(offsetof(IviRangeTableEntry, coercedValue) == 16);
// Three doubles end at 24, where the command text pointer starts.
static_assert(offsetof(IviRangeTableEntry, cmdString) == 24);
// cmdValue at 32 means the pointer took 8 bytes, so this layout holds only where pointers are
// 64-bit. The trailing 4-byte value then pads the entry to 40.
static_assert(offsetof(IviRangeTableEntry, cmdValue) == 32);
// hasMin follows the 4-byte type directly.
static_assert(offsetof(IviRangeTable, hasMin) == 4);
// 4 + 2: hasMin is a 2-byte ViBoolean.
static_assert(offsetof(IviRangeTable, hasMax) == 6);
// 6 + 2 = 8 already meets the pointer's alignment, so no padding precedes customInfo.
static_assert(offsetof(IviRangeTable, customInfo) == 8);
// 8 + 8: customInfo is an 8-byte pointer, and rangeValues ends the 24-byte table.
static_assert(offsetof(IviRangeTable, rangeValues) == 16);
#endif

// The end-marker entry holds this command string.
#define QVIVI_RANGE_TABLE_END_STRING ((ViString)(-1))

// Callback shapes, one set per value type. A ViString read callback hands its text to the engine
// through Ivi_SetValInStringCallback.
#define QVIVI_CALLBACK_SHAPES(T, In)                                                                      \
  typedef ViStatus (*ReadAttr##T##_CallbackPtr)(ViSession vi, ViSession io, ViConstString channelName,    \
                                                ViAttr attributeId, T * value);                           \
  typedef ViStatus (*WriteAttr##T##_CallbackPtr)(ViSession vi, ViSession io, ViConstString channelName,   \
                                                 ViAttr attributeId, In value);                           \
  typedef ViStatus (*CheckAttr##T##_CallbackPtr)(ViSession vi, ViConstString channelName,                 \
                                                 ViAttr attributeId, In value);                           \
  typedef ViStatus (*CoerceAttr##T##_CallbackPtr)(ViSession vi, ViConstString channelName,                \
                                                  ViAttr attributeId, In value, T * coercedValue);        \
  typedef ViStatus (*CompareAttr##T##_CallbackPtr)(ViSession vi, ViConstString channelName,               \
                                                   ViAttr attributeId, In coercedNewValue, In cacheValue, \
                                                   ViInt32 * result);
// Each line expands into five typedefs for one value type, for example ReadAttrViInt32_CallbackPtr
// through CompareAttrViInt32_CallbackPtr. The read callback fills a T*, the others take the value
// as In, and only read and write receive the I/O session. The six lines give thirty shapes, and
// the macro is undefined right after them.
QVIVI_CALLBACK_SHAPES(ViInt32, ViInt32)
QVIVI_CALLBACK_SHAPES(ViInt64, ViInt64)
QVIVI_CALLBACK_SHAPES(ViReal64, ViReal64)
QVIVI_CALLBACK_SHAPES(ViAddr, ViAddr)
QVIVI_CALLBACK_SHAPES(ViSession, ViSession)
QVIVI_CALLBACK_SHAPES(ViBoolean, ViBoolean)
#undef QVIVI_CALLBACK_SHAPES
typedef ViStatus (*ReadAttrViString_CallbackPtr)(ViSession vi, ViSession io, ViConstString channelName,
                                                 ViAttr attributeId, ViConstString cacheValue);
// Written out by hand because the string read shape takes a ViConstString instead of a pointer to
// fill. This write shape matches what the macro would give with In = ViConstString.
typedef ViStatus (*WriteAttrViString_CallbackPtr)(ViSession vi, ViSession io, ViConstString channelName,
                                                  ViAttr attributeId, ViConstString value);
// Receives the proposed text and answers only through its status; it has no out parameter.
typedef ViStatus (*CheckAttrViString_CallbackPtr)(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                  ViConstString value);
// The coerced text comes back as a pointer through ViConstString*; it is not copied into a
// caller's buffer.
typedef ViStatus (*CoerceAttrViString_CallbackPtr)(ViSession vi, ViConstString channelName,
                                                   ViAttr attributeId, ViConstString value,
                                                   ViConstString* coercedValue);
// The outcome of the comparison is written through result, apart from the status the callback
// returns.
typedef ViStatus (*CompareAttrViString_CallbackPtr)(ViSession vi, ViConstString channelName,
                                                    ViAttr attributeId, ViConstString coercedNewValue,
                                                    ViConstString cacheValue, ViInt32* result);
// The one range-table shape, not repeated per value type. It receives the channel name, hands back
// a table pointer, and is installed by Ivi_SetAttrRangeTableCallback.
typedef ViStatus (*RangeTable_CallbackPtr)(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                           IviRangeTablePtr* rangeTablePtr);

// Option flags of the typed get, set and check calls. Every set marks the value as set by the user
// unless it passes QVIVI_OPTION_DRIVER, which sets it as the driver's and leaves the mark as it was;
// QVIVI_OPTION_USER makes a call on the user's behalf, refused on an attribute hidden from the user
// and on one not the user's to write (among the inherent attributes all but the session's options).
//
// A channel name names instances of an attribute: none of a session-wide one (null or ""), a name of
// its repeated capability of a repeated one, or, for a set, check, invalidation or reset, a list, ""
// or "IVI_ALL_CHANNELS" for every instance ("IVI_ALL_CHANNELS" also reaches a session-wide value);
// a text of blanks and commas names no instance and is refused (0xBFFA0020).
// Every refusal of a call on a session is recorded as the session's error information unless an
// error is recorded already; the questions answered with a boolean record nothing.
#define QVIVI_OPTION_USER 0x1
// 0x4 and QVIVI_OPTION_USER's 0x1 are distinct bits of optionFlags, and 0 passes neither. The same
// 0x4 is kFlagNotWritable among the attribute flags, which go to a different parameter, so the two
// sets must not be mixed.
#define QVIVI_OPTION_DRIVER 0x4

// Inherent attributes, which every session has from its creation.
#define QVIVI_ATTR_RANGE_CHECK 1050002
// Each of these macros gives C its number, and the kAttr* constant for the same attribute in
// namespace qvivi is defined from it, so changing a value here changes both names.
#define QVIVI_ATTR_QUERY_INSTR_STATUS 1050003
#define QVIVI_ATTR_CACHE 1050004
#define QVIVI_ATTR_SIMULATE 1050005
#define QVIVI_ATTR_RECORD_COERCIONS 1050006
#define QVIVI_ATTR_DRIVER_SETUP 1050007
// The IDs are not consecutive. After 1050002 to 1050007 the list jumps to 1050021 and then to
// 1050101, so they cannot index a small array by offset from the first.
#define QVIVI_ATTR_INTERCHANGE_CHECK 1050021
#define QVIVI_ATTR_PRIMARY_ERROR 1050101
#define QVIVI_ATTR_SECONDARY_ERROR 1050102
#define QVIVI_ATTR_ERROR_ELABORATION 1050103
#define QVIVI_ATTR_CHANNEL_COUNT 1050203
#define QVIVI_ATTR_SPECIFIC_DRIVER_PREFIX 1050302
#define QVIVI_ATTR_RESOURCE_DESCRIPTOR 1050304
#define QVIVI_ATTR_LOGICAL_NAME 1050305
#define QVIVI_ATTR_SUPPORTED_INSTRUMENT_MODELS 1050327
#define QVIVI_ATTR_GROUP_CAPABILITIES 1050401
#define QVIVI_ATTR_FIRMWARE_REVISION 1050510
#define QVIVI_ATTR_MANUFACTURER 1050511
#define QVIVI_ATTR_INSTRUMENT_MODEL 1050512
#define QVIVI_ATTR_SPECIFIC_DRIVER_VENDOR 1050513
#define QVIVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION 1050514
#define QVIVI_ATTR_CLASS_SPEC_MAJOR_VERSION 1050515
#define QVIVI_ATTR_CLASS_SPEC_MINOR_VERSION 1050516
#define QVIVI_ATTR_SPECIFIC_DRIVER_REVISION 1050551
#define QVIVI_ATTR_ENGINE_ADDRESS 1050603
#define QVIVI_ATTR_ENGINE_BOOLEAN 1050704

#ifdef __cplusplus
namespace qvivi {

// Statuses.
inline constexpr ViStatus kErrorCannotLoadEngine = static_cast<ViStatus>(0xBFFA0000);
inline constexpr ViStatus kErrorMissingFunction = static_cast<ViStatus>(0xBFFA0009);
inline constexpr ViStatus kErrorInvalidAttribute = static_cast<ViStatus>(0xBFFA000C);
inline constexpr ViStatus kErrorAttrNotWritable = static_cast<ViStatus>(0xBFFA000D);
inline constexpr ViStatus kErrorAttrNotReadable = static_cast<ViStatus>(0xBFFA000E);
inline constexpr ViStatus kErrorNullPointer = static_cast<ViStatus>(0xBFFA000F);
inline constexpr ViStatus kErrorInvalidValue = static_cast<ViStatus>(0xBFFA0010);
inline constexpr ViStatus kErrorInvalidType = static_cast<ViStatus>(0xBFFA0014);
// The status for a channel name of only blanks and commas, such as " , ,", which names no
// instance.
inline constexpr ViStatus kErrorBadChannelName = static_cast<ViStatus>(0xBFFA0020);
// Statuses of this engine where the calls leave the choice open.
inline constexpr ViStatus kErrorInvalidSession = static_cast<ViStatus>(0xBFFF0096);
inline constexpr ViStatus kErrorBadOption = static_cast<ViStatus>(0xBFFA0021);
inline constexpr ViStatus kErrorBadRangeTable = static_cast<ViStatus>(0xBFFA0022);
// The answer of every function this engine carries without a working body.
inline constexpr ViStatus kErrorNoBody = static_cast<ViStatus>(0xBFFA00F0);
// Ivi_ParamPositionError(n) for n from 1 to 8 answers kErrorParameter1 + n - 1.
inline constexpr ViStatus kErrorParameter1 = static_cast<ViStatus>(0xBFFC0001);

// Option flags of the typed get, set and check calls.
inline constexpr ViInt32 kOptionUser = QVIVI_OPTION_USER;
// Same values as QVIVI_OPTION_USER and QVIVI_OPTION_DRIVER, so C and C++ callers pass identical
// flags.
inline constexpr ViInt32 kOptionDriver = QVIVI_OPTION_DRIVER;

// Attribute flags.
inline constexpr ViInt32 kFlagNotWritable = 0x4;
// Attribute flags are distinct bits and combine by OR: kFlagNotUserReadable | kFlagNotUserWritable
// is 0x18. They go to the flags parameter of Ivi_AddAttribute* and Ivi_SetAttributeFlags and come
// back from Ivi_GetAttributeFlags.
inline constexpr ViInt32 kFlagNotUserReadable = 0x8;
inline constexpr ViInt32 kFlagNotUserWritable = 0x10;
inline constexpr ViInt32 kFlagNeverCache = 0x20;

// Value type codes (Ivi_GetAttributeType, Ivi_GetAttrCallback).
inline constexpr ViInt32 kTypeViInt32 = 1;
// The codes are sparse (1, 2, 4, 5, 10, 11 and 13), so they cannot index a seven-element array
// directly. Ivi_GetAttributeType writes one of them through dataType.
inline constexpr ViInt32 kTypeViInt64 = 2;
inline constexpr ViInt32 kTypeViReal64 = 4;
// The string code pairs with the hand-written ViString callback shapes above, not the macro-made
// ones.
inline constexpr ViInt32 kTypeViString = 5;
inline constexpr ViInt32 kTypeViAddr = 10;
inline constexpr ViInt32 kTypeViSession = 11;
inline constexpr ViInt32 kTypeViBoolean = 13;

// Callback kinds (Ivi_GetAttrCallback, Ivi_SetAttrCallback).
inline constexpr ViInt32 kCallbackRead = 1;
// These run densely from 1 to 6. Together with a type code, they tell Ivi_SetAttrCallback and
// Ivi_GetAttrCallback which callback is meant, while the callback itself passes as an untyped
// ViAddr.
inline constexpr ViInt32 kCallbackWrite = 2;
inline constexpr ViInt32 kCallbackCheck = 3;
inline constexpr ViInt32 kCallbackCoerce = 4;
inline constexpr ViInt32 kCallbackCompare = 5;
// Its shape, RangeTable_CallbackPtr, is the only one with no per-type variant.
inline constexpr ViInt32 kCallbackRangeTable = 6;

// Range table types.
inline constexpr ViInt32 kRangeDiscrete = 0;
// Stored in IviRangeTable's type field and passed as typeOfTable to Ivi_RangeTableNew.
inline constexpr ViInt32 kRangeRanged = 1;
inline constexpr ViInt32 kRangeCoerced = 2;

// Ivi_GetViReal64Type classes.
inline constexpr ViInt32 kReal64Normal = 0;
// Ivi_GetViReal64Type writes these codes through valueType, and Ivi_GetPtrToSpecialViReal64Value
// takes them. Both functions are in the Optional group, so a binding may lack them.
inline constexpr ViInt32 kReal64NaN = 1;
inline constexpr ViInt32 kReal64PlusInf = 2;
inline constexpr ViInt32 kReal64MinusInf = 3;

// Inherent attributes.
inline constexpr ViAttr kAttrRangeCheck = QVIVI_ATTR_RANGE_CHECK;
inline constexpr ViAttr kAttrQueryInstrStatus = QVIVI_ATTR_QUERY_INSTR_STATUS;
inline constexpr ViAttr kAttrCache = QVIVI_ATTR_CACHE;
inline constexpr ViAttr kAttrSimulate = QVIVI_ATTR_SIMULATE;
inline constexpr ViAttr kAttrRecordCoercions = QVIVI_ATTR_RECORD_COERCIONS;
inline constexpr ViAttr kAttrDriverSetup = QVIVI_ATTR_DRIVER_SETUP;
inline constexpr ViAttr kAttrInterchangeCheck = QVIVI_ATTR_INTERCHANGE_CHECK;
inline constexpr ViAttr kAttrPrimaryError = QVIVI_ATTR_PRIMARY_ERROR;
inline constexpr ViAttr kAttrSecondaryError = QVIVI_ATTR_SECONDARY_ERROR;
inline constexpr ViAttr kAttrErrorElaboration = QVIVI_ATTR_ERROR_ELABORATION;
inline constexpr ViAttr kAttrChannelCount = QVIVI_ATTR_CHANNEL_COUNT;
inline constexpr ViAttr kAttrSpecificDriverPrefix = QVIVI_ATTR_SPECIFIC_DRIVER_PREFIX;
inline constexpr ViAttr kAttrResourceDescriptor = QVIVI_ATTR_RESOURCE_DESCRIPTOR;
inline constexpr ViAttr kAttrLogicalName = QVIVI_ATTR_LOGICAL_NAME;
inline constexpr ViAttr kAttrSupportedInstrumentModels = QVIVI_ATTR_SUPPORTED_INSTRUMENT_MODELS;
inline constexpr ViAttr kAttrGroupCapabilities = QVIVI_ATTR_GROUP_CAPABILITIES;
inline constexpr ViAttr kAttrFirmwareRevision = QVIVI_ATTR_FIRMWARE_REVISION;
inline constexpr ViAttr kAttrManufacturer = QVIVI_ATTR_MANUFACTURER;
inline constexpr ViAttr kAttrInstrumentModel = QVIVI_ATTR_INSTRUMENT_MODEL;
inline constexpr ViAttr kAttrSpecificDriverVendor = QVIVI_ATTR_SPECIFIC_DRIVER_VENDOR;
inline constexpr ViAttr kAttrSpecificDriverDescription = QVIVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION;
inline constexpr ViAttr kAttrClassSpecMajorVersion = QVIVI_ATTR_CLASS_SPEC_MAJOR_VERSION;
inline constexpr ViAttr kAttrClassSpecMinorVersion = QVIVI_ATTR_CLASS_SPEC_MINOR_VERSION;
inline constexpr ViAttr kAttrSpecificDriverRevision = QVIVI_ATTR_SPECIFIC_DRIVER_REVISION;
inline constexpr ViAttr kAttrEngineAddress = QVIVI_ATTR_ENGINE_ADDRESS;
inline constexpr ViAttr kAttrEngineBoolean = QVIVI_ATTR_ENGINE_BOOLEAN;

}  // namespace qvivi
#endif

// clang-format off
#define QVIVI_ENGINE_FUNCTIONS(X) \
  X(Required, Status, ViStatus, Ivi_DefaultCheckCallbackViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value), (vi, channelName, attributeId, value)) \
  X(Required, Status, ViStatus, Ivi_DefaultCoerceCallbackViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value, ViInt32* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Required, Status, ViStatus, Ivi_DefaultCheckCallbackViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value), (vi, channelName, attributeId, value)) \
  X(Required, Status, ViStatus, Ivi_DefaultCoerceCallbackViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value, ViReal64* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Required, Status, ViStatus, Ivi_DefaultCompareCallbackViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 coercedNewValue, ViReal64 cacheValue, ViInt32* result), (vi, channelName, attributeId, coercedNewValue, cacheValue, result)) \
  X(Required, Status, ViStatus, Ivi_DefaultCoerceCallbackViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean value, ViBoolean* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Required, Status, ViStatus, Ivi_DefaultBufferedIOCallback, (ViSession vi, ViSession io), (vi, io)) \
  X(Required, Status, ViStatus, Ivi_SpecificDriverNew, (ViConstString prefix, ViConstString optionString, ViSession* newVi), (prefix, optionString, newVi)) \
  X(Required, Status, ViStatus, Ivi_Dispose, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt32 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViReal64 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViConstString value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViAddr, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViAddr value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViSession value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViBoolean value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt32 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViReal64 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViConstString value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViAddr, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViAddr value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViSession value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_CheckAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViBoolean value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt32* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViReal64* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt32 bufferSize, ViChar* value), (vi, channelName, attributeId, optionFlags, bufferSize, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViAddr, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViAddr* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViSession* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViBoolean* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViInt32, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViInt32 defaultValue, ViInt32 flags, ReadAttrViInt32_CallbackPtr readCallback, WriteAttrViInt32_CallbackPtr writeCallback, IviRangeTablePtr rangeTable), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViReal64, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViReal64 defaultValue, ViInt32 flags, ReadAttrViReal64_CallbackPtr readCallback, WriteAttrViReal64_CallbackPtr writeCallback, IviRangeTablePtr rangeTable, ViInt32 comparePrecision), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable, comparePrecision)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViString, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViConstString defaultValue, ViInt32 flags, ReadAttrViString_CallbackPtr readCallback, WriteAttrViString_CallbackPtr writeCallback), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViAddr, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViAddr defaultValue, ViInt32 flags, ReadAttrViAddr_CallbackPtr readCallback, WriteAttrViAddr_CallbackPtr writeCallback), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViSession, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViSession defaultValue, ViInt32 flags, ReadAttrViSession_CallbackPtr readCallback, WriteAttrViSession_CallbackPtr writeCallback), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeViBoolean, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViBoolean defaultValue, ViInt32 flags, ReadAttrViBoolean_CallbackPtr readCallback, WriteAttrViBoolean_CallbackPtr writeCallback), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_DeleteAttribute, (ViSession vi, ViAttr attributeId), (vi, attributeId)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViInt32, (ViSession vi, ViAttr attributeId, ReadAttrViInt32_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViReal64, (ViSession vi, ViAttr attributeId, ReadAttrViReal64_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViString, (ViSession vi, ViAttr attributeId, ReadAttrViString_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViAddr, (ViSession vi, ViAttr attributeId, ReadAttrViAddr_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViSession, (ViSession vi, ViAttr attributeId, ReadAttrViSession_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrReadCallbackViBoolean, (ViSession vi, ViAttr attributeId, ReadAttrViBoolean_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViInt32, (ViSession vi, ViAttr attributeId, WriteAttrViInt32_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViReal64, (ViSession vi, ViAttr attributeId, WriteAttrViReal64_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViString, (ViSession vi, ViAttr attributeId, WriteAttrViString_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViAddr, (ViSession vi, ViAttr attributeId, WriteAttrViAddr_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViSession, (ViSession vi, ViAttr attributeId, WriteAttrViSession_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrWriteCallbackViBoolean, (ViSession vi, ViAttr attributeId, WriteAttrViBoolean_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViInt32, (ViSession vi, ViAttr attributeId, CheckAttrViInt32_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViReal64, (ViSession vi, ViAttr attributeId, CheckAttrViReal64_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViString, (ViSession vi, ViAttr attributeId, CheckAttrViString_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViAddr, (ViSession vi, ViAttr attributeId, CheckAttrViAddr_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViSession, (ViSession vi, ViAttr attributeId, CheckAttrViSession_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCheckCallbackViBoolean, (ViSession vi, ViAttr attributeId, CheckAttrViBoolean_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViInt32, (ViSession vi, ViAttr attributeId, CoerceAttrViInt32_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViReal64, (ViSession vi, ViAttr attributeId, CoerceAttrViReal64_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViString, (ViSession vi, ViAttr attributeId, CoerceAttrViString_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViAddr, (ViSession vi, ViAttr attributeId, CoerceAttrViAddr_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViSession, (ViSession vi, ViAttr attributeId, CoerceAttrViSession_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCoerceCallbackViBoolean, (ViSession vi, ViAttr attributeId, CoerceAttrViBoolean_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViInt32, (ViSession vi, ViAttr attributeId, CompareAttrViInt32_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViReal64, (ViSession vi, ViAttr attributeId, CompareAttrViReal64_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViString, (ViSession vi, ViAttr attributeId, CompareAttrViString_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViAddr, (ViSession vi, ViAttr attributeId, CompareAttrViAddr_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViSession, (ViSession vi, ViAttr attributeId, CompareAttrViSession_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCompareCallbackViBoolean, (ViSession vi, ViAttr attributeId, CompareAttrViBoolean_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrRangeTableCallback, (ViSession vi, ViAttr attributeId, RangeTable_CallbackPtr rangeTableCallback), (vi, attributeId, rangeTableCallback)) \
  X(Required, Status, ViStatus, Ivi_SetAttrCallback, (ViSession vi, ViAttr attributeId, ViInt32 dataType, ViInt32 callbackType, ViAddr callback), (vi, attributeId, dataType, callbackType, callback)) \
  X(Required, Status, ViStatus, Ivi_GetAttrCallback, (ViSession vi, ViAttr attributeId, ViInt32 dataType, ViInt32 callbackType, ViAddr* callback), (vi, attributeId, dataType, callbackType, callback)) \
  X(Required, Status, ViStatus, Ivi_AddAttributeInvalidation, (ViSession vi, ViAttr attributeId, ViAttr attributeToInvalidate, ViBoolean invalidateAllChannels), (vi, attributeId, attributeToInvalidate, invalidateAllChannels)) \
  X(Required, Status, ViStatus, Ivi_DeleteAttributeInvalidation, (ViSession vi, ViAttr attributeId, ViAttr attributeToInvalidate), (vi, attributeId, attributeToInvalidate)) \
  X(Required, Status, ViStatus, Ivi_InvalidateAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Required, Status, ViStatus, Ivi_InvalidateAllAttributes, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_NeedToCheckStatus, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_SetNeedToCheckStatus, (ViSession vi, ViBoolean needToCheckStatus), (vi, needToCheckStatus)) \
  X(Required, Status, ViStatus, Ivi_BuildChannelTable, (ViSession vi, ViConstString defaultChannelList, ViBoolean allowUnknownChannelNames, ViConstString reserved), (vi, defaultChannelList, allowUnknownChannelNames, reserved)) \
  X(Required, Status, ViStatus, Ivi_AddToChannelTable, (ViSession vi, ViConstString channelsToAdd), (vi, channelsToAdd)) \
  X(Required, Status, ViStatus, Ivi_RestrictAttrToChannels, (ViSession vi, ViAttr attributeId, ViConstString channels), (vi, attributeId, channels)) \
  X(Required, Status, ViStatus, Ivi_ValidateAttrForChannel, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Required, Status, ViStatus, Ivi_CoerceChannelName, (ViSession vi, ViConstString channelName, ViConstString* coercedChannelName), (vi, channelName, coercedChannelName)) \
  X(Required, Status, ViStatus, Ivi_GetChannelIndex, (ViSession vi, ViConstString channelName, ViInt32* index), (vi, channelName, index)) \
  X(Required, Status, ViStatus, Ivi_GetNthChannelString, (ViSession vi, ViInt32 index, ViConstString* channelString), (vi, index, channelString)) \
  X(Required, Status, ViStatus, Ivi_GetUserChannelName, (ViSession vi, ViConstString channelName, ViInt32 bufferSize, ViChar* userChannelName), (vi, channelName, bufferSize, userChannelName)) \
  X(Required, Status, ViStatus, Ivi_SetErrorInfo, (ViSession vi, ViBoolean overwrite, ViStatus primaryError, ViStatus secondaryError, ViConstString errorElaboration), (vi, overwrite, primaryError, secondaryError, errorElaboration)) \
  X(Required, Status, ViStatus, Ivi_GetErrorInfo, (ViSession vi, ViStatus* primaryError, ViStatus* secondaryError, ViChar* errorElaboration), (vi, primaryError, secondaryError, errorElaboration)) \
  X(Required, Status, ViStatus, Ivi_ClearErrorInfo, (ViSession vi), (vi)) \
  X(Required, ErrorMessage, ViStatus, Ivi_GetErrorMessage, (ViStatus statusCode, ViChar* messageBuf), (statusCode, messageBuf)) \
  X(Required, Status, ViStatus, Ivi_QueueInstrSpecificError, (ViSession vi, ViInt32 errorCode, ViConstString errorMessage), (vi, errorCode, errorMessage)) \
  X(Required, Status, ViStatus, Ivi_DequeueInstrSpecificError, (ViSession vi, ViInt32* errorCode, ViChar* errorMessage), (vi, errorCode, errorMessage)) \
  X(Required, Status, ViStatus, Ivi_ClearInstrSpecificErrorQueue, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_InstrSpecificErrorQueueSize, (ViSession vi, ViInt32* queueSize), (vi, queueSize)) \
  X(Required, Status, ViStatus, Ivi_ParamPositionError, (ViInt32 parameterPosition), (parameterPosition)) \
  X(Required, Status, ViStatus, Ivi_LockSession, (ViSession vi, ViBoolean* callerHasLock), (vi, callerHasLock)) \
  X(Required, Status, ViStatus, Ivi_UnlockSession, (ViSession vi, ViBoolean* callerHasLock), (vi, callerHasLock)) \
  X(Required, Zero, ViSession, Ivi_IOSession, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_RangeChecking, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_QueryInstrStatus, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_Simulating, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_UseSpecificSimulation, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_Spying, (ViSession vi), (vi)) \
  X(Required, Zero, ViBoolean, Ivi_InterchangeCheck, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_GetStringFromTable, (IviStringValueTable table, ViInt32 value, ViConstString* string), (table, value, string)) \
  X(Required, Status, ViStatus, Ivi_GetValueFromTable, (IviStringValueTable table, ViConstString string, ViInt32* value), (table, string, value)) \
  X(Required, Status, ViStatus, Ivi_GetAttrRangeTable, (ViSession vi, ViConstString channelName, ViAttr attributeId, IviRangeTablePtr* rangeTable), (vi, channelName, attributeId, rangeTable)) \
  X(Required, Status, ViStatus, Ivi_ValidateRangeTable, (IviRangeTablePtr rangeTable), (rangeTable)) \
  X(Required, Status, ViStatus, Ivi_GetRangeTableNumEntries, (IviRangeTablePtr rangeTable, ViInt32* numEntries), (rangeTable, numEntries)) \
  X(Required, Status, ViStatus, Ivi_GetViReal64EntryFromValue, (ViReal64 value, IviRangeTablePtr rangeTable, ViReal64* discreteOrMinValue, ViReal64* maxValue, ViReal64* coercedValue, ViInt32* tableIndex, ViString* cmdString, ViInt32* cmdValue), (value, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViReal64EntryFromString, (ViConstString cmdString, IviRangeTablePtr rangeTable, ViReal64* discreteOrMinValue, ViReal64* maxValue, ViReal64* coercedValue, ViInt32* tableIndex, ViInt32* cmdValue), (cmdString, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViReal64EntryFromIndex, (ViInt32 index, IviRangeTablePtr rangeTable, ViReal64* discreteOrMinValue, ViReal64* maxValue, ViReal64* coercedValue, ViString* cmdString, ViInt32* cmdValue), (index, rangeTable, discreteOrMinValue, maxValue, coercedValue, cmdString, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViReal64EntryFromCmdValue, (ViInt32 cmdValue, IviRangeTablePtr rangeTable, ViReal64* discreteOrMinValue, ViReal64* maxValue, ViReal64* coercedValue, ViInt32* tableIndex, ViString* cmdString), (cmdValue, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString)) \
  X(Required, Status, ViStatus, Ivi_GetViReal64EntryFromCoercedVal, (ViReal64 coercedValue, IviRangeTablePtr rangeTable, ViInt32* tableIndex), (coercedValue, rangeTable, tableIndex)) \
  X(Required, Status, ViStatus, Ivi_GetViInt32EntryFromValue, (ViInt32 value, IviRangeTablePtr rangeTable, ViInt32* discreteOrMinValue, ViInt32* maxValue, ViInt32* coercedValue, ViInt32* tableIndex, ViString* cmdString, ViInt32* cmdValue), (value, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViInt32EntryFromString, (ViConstString cmdString, IviRangeTablePtr rangeTable, ViInt32* discreteOrMinValue, ViInt32* maxValue, ViInt32* coercedValue, ViInt32* tableIndex, ViInt32* cmdValue), (cmdString, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViInt32EntryFromIndex, (ViInt32 index, IviRangeTablePtr rangeTable, ViInt32* discreteOrMinValue, ViInt32* maxValue, ViInt32* coercedValue, ViString* cmdString, ViInt32* cmdValue), (index, rangeTable, discreteOrMinValue, maxValue, coercedValue, cmdString, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_GetViInt32EntryFromCmdValue, (ViInt32 cmdValue, IviRangeTablePtr rangeTable, ViInt32* discreteOrMinValue, ViInt32* maxValue, ViInt32* coercedValue, ViInt32* tableIndex, ViString* cmdString), (cmdValue, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString)) \
  X(Required, Status, ViStatus, Ivi_GetViInt32EntryFromCoercedVal, (ViInt32 coercedValue, IviRangeTablePtr rangeTable, ViInt32* tableIndex), (coercedValue, rangeTable, tableIndex)) \
  X(Required, Status, ViStatus, Ivi_GetAttrMinMaxViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32* minimum, ViInt32* maximum, ViBoolean* hasMin, ViBoolean* hasMax), (vi, channelName, attributeId, minimum, maximum, hasMin, hasMax)) \
  X(Required, Status, ViStatus, Ivi_GetAttrMinMaxViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64* minimum, ViReal64* maximum, ViBoolean* hasMin, ViBoolean* hasMax), (vi, channelName, attributeId, minimum, maximum, hasMin, hasMax)) \
  X(Required, Status, ViStatus, Ivi_RangeTableNew, (ViSession vi, ViInt32 numEntries, ViInt32 typeOfTable, ViBoolean hasMin, ViBoolean hasMax, IviRangeTablePtr* rangeTable), (vi, numEntries, typeOfTable, hasMin, hasMax, rangeTable)) \
  X(Required, Status, ViStatus, Ivi_RangeTableFree, (ViSession vi, IviRangeTablePtr rangeTable, ViBoolean freeCmdStrings), (vi, rangeTable, freeCmdStrings)) \
  X(Required, Status, ViStatus, Ivi_SetRangeTableEntry, (IviRangeTablePtr rangeTable, ViInt32 index, ViReal64 discreteOrMinValue, ViReal64 maxValue, ViReal64 coercedValue, ViConstString cmdString, ViInt32 cmdValue), (rangeTable, index, discreteOrMinValue, maxValue, coercedValue, cmdString, cmdValue)) \
  X(Required, Status, ViStatus, Ivi_SetRangeTableEnd, (IviRangeTablePtr rangeTable, ViInt32 index), (rangeTable, index)) \
  X(Required, Status, ViStatus, Ivi_GetStoredRangeTablePtr, (ViSession vi, ViAttr attributeId, IviRangeTablePtr* rangeTable), (vi, attributeId, rangeTable)) \
  X(Required, Status, ViStatus, Ivi_SetStoredRangeTablePtr, (ViSession vi, ViAttr attributeId, IviRangeTablePtr rangeTable), (vi, attributeId, rangeTable)) \
  X(Required, Status, ViStatus, Ivi_Alloc, (ViSession vi, ViInt32 memBlockSize, ViAddr* memBlockPtr), (vi, memBlockSize, memBlockPtr)) \
  X(Required, Status, ViStatus, Ivi_Free, (ViSession vi, ViAddr memBlockPtr), (vi, memBlockPtr)) \
  X(Required, Status, ViStatus, Ivi_FreeAll, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_SetValInStringCallback, (ViSession vi, ViAttr attributeId, ViConstString value), (vi, attributeId, value)) \
  X(Required, Status, ViStatus, Ivi_GetSpecificDriverStatusDesc, (ViSession vi, ViStatus statusCode, ViChar* messageBuf, IviStringValueTable additionalTable), (vi, statusCode, messageBuf, additionalTable)) \
  X(Required, Status, ViStatus, Ivi_SetAttrComparePrecision, (ViSession vi, ViAttr attributeId, ViInt32 comparePrecision), (vi, attributeId, comparePrecision)) \
  X(Required, Status, ViStatus, Ivi_GetAttrComparePrecision, (ViSession vi, ViAttr attributeId, ViInt32* comparePrecision), (vi, attributeId, comparePrecision)) \
  X(Required, Status, ViStatus, Ivi_CompareWithPrecision, (ViInt32 comparePrecision, ViReal64 a, ViReal64 b, ViInt32* result), (comparePrecision, a, b, result)) \
  X(Required, Status, ViStatus, Ivi_CheckNumericRange, (ViReal64 value, ViReal64 minimum, ViReal64 maximum, ViStatus errorCode), (value, minimum, maximum, errorCode)) \
  X(Required, Status, ViStatus, Ivi_CheckBooleanRange, (ViBoolean value, ViStatus errorCode), (value, errorCode)) \
  X(Required, Status, ViStatus, Ivi_CoerceBoolean, (ViBoolean* value), (value)) \
  X(Required, Status, ViStatus, Ivi_ValidateSession, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_WriteInstrData, (ViSession io, ViConstString writeBuffer), (io, writeBuffer)) \
  X(Required, Status, ViStatus, Ivi_ReadInstrData, (ViSession io, ViInt32 numBytes, ViChar* readBuffer, ViInt32* bytesRead), (io, numBytes, readBuffer, bytesRead)) \
  X(Required, Status, ViStatus, Ivi_Update, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_ReadToFile, (ViSession io, ViConstString fileName, ViInt32 maxBytesToRead, ViInt32 fileAction, ViInt32* totalBytes), (io, fileName, maxBytesToRead, fileAction, totalBytes)) \
  X(Required, Status, ViStatus, Ivi_WriteFromFile, (ViSession io, ViConstString fileName, ViInt32 numBytesToWrite, ViInt32 byteOffset, ViInt32* returnCount), (io, fileName, numBytesToWrite, byteOffset, returnCount)) \
  X(Required, Status, ViStatus, Ivi_BufWrite, (ViSession io, ViConstString buffer, ViInt32 count, ViInt32* returnCount), (io, buffer, count, returnCount)) \
  X(Required, Status, ViStatus, Ivi_GetNextCoercionInfo, (ViSession vi, ViInt32 bufferSize, ViChar* coercionRecord), (vi, bufferSize, coercionRecord)) \
  X(Required, Status, ViStatus, Ivi_GetLogicalNamesList, (ViConstString className, ViString* logicalNamesList), (className, logicalNamesList)) \
  X(Required, Status, ViStatus, Ivi_GetNthLogicalName, (ViConstString logicalNamesList, ViInt32 index, ViInt32 bufferSize, ViChar* logicalName), (logicalNamesList, index, bufferSize, logicalName)) \
  X(Required, Nothing, void, Ivi_DisposeLogicalNamesList, (ViString logicalNamesList), (logicalNamesList)) \
  X(Required, Status, ViStatus, Ivi_GetNumAttributes, (ViSession vi, ViInt32* numAttributes), (vi, numAttributes)) \
  X(Required, Status, ViStatus, Ivi_GetNthAttribute, (ViSession vi, ViInt32 index, ViAttr* attributeId), (vi, index, attributeId)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeFlags, (ViSession vi, ViAttr attributeId, ViInt32* flags), (vi, attributeId, flags)) \
  X(Required, Status, ViStatus, Ivi_SetAttributeFlags, (ViSession vi, ViAttr attributeId, ViInt32 flags), (vi, attributeId, flags)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeType, (ViSession vi, ViAttr attributeId, ViInt32* dataType), (vi, attributeId, dataType)) \
  X(Required, Status, ViStatus, Ivi_GetAttributeName, (ViSession vi, ViAttr attributeId, ViInt32 bufferSize, ViChar* attributeName), (vi, attributeId, bufferSize, attributeName)) \
  X(Required, Status, ViStatus, Ivi_GetInvalidationList, (ViSession vi, ViAttr attributeId, ViAddr* invalidationList), (vi, attributeId, invalidationList)) \
  X(Required, Nothing, void, Ivi_DisposeInvalidationList, (ViSession vi, ViAddr invalidationList), (vi, invalidationList)) \
  X(Required, Status, ViStatus, Ivi_AttributeIsCached, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean* isCached), (vi, channelName, attributeId, isCached)) \
  X(Required, Status, ViStatus, Ivi_AttributeUpdateIsPending, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean* isPending), (vi, channelName, attributeId, isPending)) \
  X(Required, Status, ViStatus, Ivi_ClassDriverNew, (ViConstString prefix, ViConstString optionString, ViSession* newVi), (prefix, optionString, newVi)) \
  X(Required, Status, ViStatus, Ivi_ApplyDefaultSetup, (ViSession vi), (vi)) \
  X(Required, Status, ViStatus, Ivi_GetFunctionPtr, (ViSession vi, ViInt32 functionId, ViAddr* functionPtr), (vi, functionId, functionPtr)) \
  X(Required, Status, ViStatus, Ivi_GetFunctionPtrByName, (ViSession vi, ViConstString functionName, ViAddr* functionPtr), (vi, functionName, functionPtr)) \
  X(Required, Status, ViStatus, Ivi_GetClassDriverStatusDesc, (ViSession vi, ViStatus statusCode, ViChar* messageBuf), (vi, statusCode, messageBuf)) \
  X(Required, Status, ViStatus, Ivi_ClassFunctionCapabilities, (ViSession vi, ViConstString functionName, ViBoolean* supported), (vi, functionName, supported)) \
  X(Required, Zero, ViBoolean, Ivi_AttributeWasSetByUser, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Required, Zero, ViBoolean, Ivi_AttributeEverSetByUser, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Required, Status, ViStatus, Ivi_ValidateAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Optional, Status, ViStatus, Ivi_GetViReal64Type, (ViReal64 value, ViInt32* valueType), (value, valueType)) \
  X(Optional, SpecialReal64, ViReal64*, Ivi_GetPtrToSpecialViReal64Value, (ViInt32 valueType), (valueType)) \
  X(Optional, Status, ViStatus, Ivi_PerformInterchangeCheck, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_SetInterchangeCheckMethod, (ViSession vi, ViAddr method), (vi, method)) \
  X(Optional, Status, ViStatus, Ivi_LogInterchangeWarning, (ViSession vi, ViConstString warning), (vi, warning)) \
  X(Optional, Status, ViStatus, Ivi_LogInterchangeWarning2, (ViSession vi, ViConstString channelName, ViConstString warning), (vi, channelName, warning)) \
  X(Optional, Status, ViStatus, Ivi_GetNextInterchangeCheckString, (ViSession vi, ViInt32 bufferSize, ViChar* warning), (vi, bufferSize, warning)) \
  X(Optional, Status, ViStatus, Ivi_GetNextCoercionString, (ViSession vi, ViInt32 bufferSize, ViChar* coercion), (vi, bufferSize, coercion)) \
  X(Optional, Status, ViStatus, Ivi_GetCoercedValViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value, ViInt32* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Optional, Status, ViStatus, Ivi_GetCoercedValViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value, ViReal64* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Optional, Status, ViStatus, Ivi_GetInfoFromResourceName, (ViConstString resourceName, ViInt32 bufferSize, ViChar* descriptor, ViBoolean* isLogicalName), (resourceName, bufferSize, descriptor, isLogicalName)) \
  X(Optional, Status, ViStatus, Ivi_GetSpyingFromLogicalName, (ViConstString logicalName, ViBoolean* spying), (logicalName, spying)) \
  X(Optional, Status, ViStatus, Ivi_ResetInterchangeCheck, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_InterchangeCheckAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Optional, Status, ViStatus, Ivi_ClearInterchangeWarnings, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_LockSession_Class, (ViSession vi, ViBoolean* callerHasLock), (vi, callerHasLock)) \
  X(Optional, Status, ViStatus, Ivi_UnlockSession_Class, (ViSession vi, ViBoolean* callerHasLock), (vi, callerHasLock)) \
  X(Optional, Status, ViStatus, Ivi_ResetAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Optional, Status, ViStatus, Ivi_DefaultCheckCallbackViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value), (vi, channelName, attributeId, value)) \
  X(Optional, Status, ViStatus, Ivi_DefaultCoerceCallbackViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value, ViInt64* coercedValue), (vi, channelName, attributeId, value, coercedValue)) \
  X(Optional, Status, ViStatus, Ivi_SetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt64 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Optional, Status, ViStatus, Ivi_CheckAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt64 value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Optional, Status, ViStatus, Ivi_GetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 optionFlags, ViInt64* value), (vi, channelName, attributeId, optionFlags, value)) \
  X(Optional, Status, ViStatus, Ivi_AddAttributeViInt64, (ViSession vi, ViAttr attributeId, ViConstString attributeName, ViInt64 defaultValue, ViInt32 flags, ReadAttrViInt64_CallbackPtr readCallback, WriteAttrViInt64_CallbackPtr writeCallback, IviRangeTablePtr rangeTable), (vi, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViInt64, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViInt64 defaultValue, ViInt32 flags, ReadAttrViInt64_CallbackPtr readCallback, WriteAttrViInt64_CallbackPtr writeCallback, IviRangeTablePtr rangeTable), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable)) \
  X(Optional, Status, ViStatus, Ivi_SetAttrReadCallbackViInt64, (ViSession vi, ViAttr attributeId, ReadAttrViInt64_CallbackPtr readCallback), (vi, attributeId, readCallback)) \
  X(Optional, Status, ViStatus, Ivi_SetAttrWriteCallbackViInt64, (ViSession vi, ViAttr attributeId, WriteAttrViInt64_CallbackPtr writeCallback), (vi, attributeId, writeCallback)) \
  X(Optional, Status, ViStatus, Ivi_SetAttrCheckCallbackViInt64, (ViSession vi, ViAttr attributeId, CheckAttrViInt64_CallbackPtr checkCallback), (vi, attributeId, checkCallback)) \
  X(Optional, Status, ViStatus, Ivi_SetAttrCoerceCallbackViInt64, (ViSession vi, ViAttr attributeId, CoerceAttrViInt64_CallbackPtr coerceCallback), (vi, attributeId, coerceCallback)) \
  X(Optional, Status, ViStatus, Ivi_SetAttrCompareCallbackViInt64, (ViSession vi, ViAttr attributeId, CompareAttrViInt64_CallbackPtr compareCallback), (vi, attributeId, compareCallback)) \
  X(Optional, Status, ViStatus, Ivi_GetViInt64EntryFromValue, (ViInt64 value, IviRangeTablePtr rangeTable, ViInt64* discreteOrMinValue, ViInt64* maxValue, ViInt64* coercedValue, ViInt32* tableIndex, ViString* cmdString, ViInt32* cmdValue), (value, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString, cmdValue)) \
  X(Optional, Status, ViStatus, Ivi_GetViInt64EntryFromString, (ViConstString cmdString, IviRangeTablePtr rangeTable, ViInt64* discreteOrMinValue, ViInt64* maxValue, ViInt64* coercedValue, ViInt32* tableIndex, ViInt32* cmdValue), (cmdString, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdValue)) \
  X(Optional, Status, ViStatus, Ivi_GetViInt64EntryFromIndex, (ViInt32 index, IviRangeTablePtr rangeTable, ViInt64* discreteOrMinValue, ViInt64* maxValue, ViInt64* coercedValue, ViString* cmdString, ViInt32* cmdValue), (index, rangeTable, discreteOrMinValue, maxValue, coercedValue, cmdString, cmdValue)) \
  X(Optional, Status, ViStatus, Ivi_GetViInt64EntryFromCmdValue, (ViInt32 cmdValue, IviRangeTablePtr rangeTable, ViInt64* discreteOrMinValue, ViInt64* maxValue, ViInt64* coercedValue, ViInt32* tableIndex, ViString* cmdString), (cmdValue, rangeTable, discreteOrMinValue, maxValue, coercedValue, tableIndex, cmdString)) \
  X(Optional, Status, ViStatus, Ivi_GetViInt64EntryFromCoercedVal, (ViInt64 coercedValue, IviRangeTablePtr rangeTable, ViInt32* tableIndex), (coercedValue, rangeTable, tableIndex)) \
  X(Optional, Status, ViStatus, Ivi_GetAttrMinMaxViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64* minimum, ViInt64* maximum, ViBoolean* hasMin, ViBoolean* hasMax), (vi, channelName, attributeId, minimum, maximum, hasMin, hasMax)) \
  X(Optional, Status, ViStatus, Ivi_PerformClassInterchangeCheck, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_SetRangeTableEntryViInt64, (IviRangeTablePtr rangeTable, ViInt32 index, ViInt64 discreteOrMinValue, ViInt64 maxValue, ViInt64 coercedValue, ViConstString cmdString, ViInt32 cmdValue), (rangeTable, index, discreteOrMinValue, maxValue, coercedValue, cmdString, cmdValue)) \
  X(Optional, Status, ViStatus, Ivi_viWrite, (ViSession io, ViConstString buffer, ViInt32 count, ViInt32* returnCount), (io, buffer, count, returnCount)) \
  X(Optional, Status, ViStatus, Ivi_viRead, (ViSession io, ViInt32 count, ViChar* buffer, ViInt32* returnCount), (io, count, buffer, returnCount)) \
  X(Optional, Nothing, void, IviDmm_InterchangeCheck, (ViSession vi, ViConstString functionName), (vi, functionName)) \
  X(Optional, Nothing, void, IviDCPwr_InterchangeCheck, (ViSession vi, ViConstString functionName), (vi, functionName)) \
  X(Optional, Nothing, void, IviFgen_InterchangeCheck, (ViSession vi, ViConstString functionName), (vi, functionName)) \
  X(Optional, Nothing, void, IviScope_InterchangeCheck, (ViSession vi, ViConstString functionName), (vi, functionName)) \
  X(Optional, Nothing, void, IviSwtch_InterchangeCheck, (ViSession vi, ViConstString functionName), (vi, functionName)) \
  X(Optional, Nothing, void, IviDmm_DisableUnusedExtensions, (ViSession vi), (vi)) \
  X(Optional, Nothing, void, IviFgen_DisableUnusedExtensions, (ViSession vi), (vi)) \
  X(Optional, Nothing, void, IviScope_DisableUnusedExtensions, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViInt32, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViInt32 defaultValue, ViInt32 flags, ReadAttrViInt32_CallbackPtr readCallback, WriteAttrViInt32_CallbackPtr writeCallback, IviRangeTablePtr rangeTable), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViReal64, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViReal64 defaultValue, ViInt32 flags, ReadAttrViReal64_CallbackPtr readCallback, WriteAttrViReal64_CallbackPtr writeCallback, IviRangeTablePtr rangeTable, ViInt32 comparePrecision), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback, rangeTable, comparePrecision)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViString, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViConstString defaultValue, ViInt32 flags, ReadAttrViString_CallbackPtr readCallback, WriteAttrViString_CallbackPtr writeCallback), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViAddr, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViAddr defaultValue, ViInt32 flags, ReadAttrViAddr_CallbackPtr readCallback, WriteAttrViAddr_CallbackPtr writeCallback), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViSession, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViSession defaultValue, ViInt32 flags, ReadAttrViSession_CallbackPtr readCallback, WriteAttrViSession_CallbackPtr writeCallback), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Optional, Status, ViStatus, Ivi_AddRepeatedAttributeViBoolean, (ViSession vi, ViConstString repCapName, ViAttr attributeId, ViConstString attributeName, ViBoolean defaultValue, ViInt32 flags, ReadAttrViBoolean_CallbackPtr readCallback, WriteAttrViBoolean_CallbackPtr writeCallback), (vi, repCapName, attributeId, attributeName, defaultValue, flags, readCallback, writeCallback)) \
  X(Optional, Status, ViStatus, Ivi_BuildRepCapTable, (ViSession vi, ViConstString repCapName, ViConstString repCapList), (vi, repCapName, repCapList)) \
  X(Optional, Status, ViStatus, Ivi_AddToRepCapTable, (ViSession vi, ViConstString repCapName, ViConstString repCapList), (vi, repCapName, repCapList)) \
  X(Optional, Status, ViStatus, Ivi_CoerceRepCapName, (ViSession vi, ViConstString repCapName, ViConstString name, ViConstString* coercedName), (vi, repCapName, name, coercedName)) \
  X(Optional, Status, ViStatus, Ivi_GetNthRepCapName, (ViSession vi, ViConstString repCapName, ViInt32 index, ViConstString* name), (vi, repCapName, index, name)) \
  X(Optional, Status, ViStatus, Ivi_GetAttributeRepCapName, (ViSession vi, ViAttr attributeId, ViConstString* repCapName), (vi, attributeId, repCapName)) \
  X(Optional, Status, ViStatus, Ivi_GetRepCapIndex, (ViSession vi, ViConstString repCapName, ViConstString name, ViInt32* index), (vi, repCapName, name, index)) \
  X(Optional, Status, ViStatus, Ivi_ValidateAttrForRepCapName, (ViSession vi, ViConstString name, ViAttr attributeId), (vi, name, attributeId)) \
  X(Optional, Status, ViStatus, Ivi_RestrictAttrToInstances, (ViSession vi, ViAttr attributeId, ViConstString instances), (vi, attributeId, instances)) \
  X(Optional, Status, ViStatus, Ivi_SimulationDriverNew, (ViConstString prefix, ViConstString optionString, ViSession* newVi), (prefix, optionString, newVi)) \
  X(Optional, Status, ViStatus, Ivi_ApplySimulationDriverDefaultSetup, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_LoadSimulationDriver, (ViSession vi, ViConstString driverName), (vi, driverName)) \
  X(Optional, Status, ViStatus, Ivi_GetSimulationSession, (ViSession vi, ViSession* simulationVi), (vi, simulationVi)) \
  X(Optional, Status, ViStatus, Ivi_CloseSimulationSession, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_GetSimulationDriverFunctionPtr, (ViSession vi, ViConstString functionName, ViAddr* functionPtr), (vi, functionName, functionPtr)) \
  X(Optional, SessionResult, ViSession, Ivi_SpecificDriverSession, (ViSession vi), (vi)) \
  X(Optional, Status, ViStatus, Ivi_SetSpecificDriverSession, (ViSession vi, ViSession specificVi), (vi, specificVi)) \
  X(Optional, Status, ViStatus, Ivi_GetConfigStoreHandle, (ViAddr* configStoreHandle), (configStoreHandle)) \
  X(Optional, Status, ViStatus, Ivi_AttachToConfigStoreHandle, (ViAddr configStoreHandle), (configStoreHandle)) \
  X(Optional, Status, ViStatus, Ivi_GetErrorMessageLocalized, (ViStatus statusCode, ViInt32 language, ViChar* messageBuf), (statusCode, language, messageBuf)) \
  X(Optional, Available, ViBoolean, Ivi_AttributeIsAvailable, (ViSession vi, ViConstString channelName, ViAttr attributeId), (vi, channelName, attributeId)) \
  X(Optional, Available, ViBoolean, Ivi_SessionIsAvailable, (ViSession vi), (vi))
// clang-format on

#ifndef QVIVI_API
#ifdef __cplusplus
#define QVIVI_API extern "C" __attribute__((visibility("default")))
#else
// C has no extern "C" or visibility attribute here, so plain extern declarations name the same
// unmangled symbols that the C++ branch exports.
#define QVIVI_API extern
#endif
#endif

// Drops the group, the fallback and the argument list. The Ivi_Dispose row, for example, becomes
// QVIVI_API ViStatus Ivi_Dispose (ViSession vi); a binding that defines its own QVIVI_API before
// including changes only that prefix.
#define QVIVI_DECLARE(group, fallback, result, name, params, args) QVIVI_API result name params;
// Gives one declaration for each listed function, Optional group included. The fallbacks are
// Status for most rows, and Zero for the other boolean results and for Ivi_IOSession.
// SessionResult is used only by Ivi_SpecificDriverSession, SpecialReal64 only by
// Ivi_GetPtrToSpecialViReal64Value, and ErrorMessage only by Ivi_GetErrorMessage. Available is
// used by Ivi_AttributeIsAvailable and Ivi_SessionIsAvailable, and Nothing by the void rows. The
// helper macro is undefined after use, while QVIVI_API stays defined.
QVIVI_ENGINE_FUNCTIONS(QVIVI_DECLARE)
#undef QVIVI_DECLARE
