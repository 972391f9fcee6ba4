-- Terms of the error descriptions in English, stored in code page 1252.
usageTypes_eng = {}

local terms = {
  kUsageTypeAffectedAttribute = "Affected Attribute",
  kUsageTypeAttributeConfigurationExpectedVersion = "Expected Configuration Version",
  kUsageTypeAttributeConfigurationModelNumber = "Configuration Model Number",
  kUsageTypeAttributeConfigurationOldestCompatibleVersion = "Oldest Compatible Configuration Version",
  kUsageTypeAttributeConfigurationSessionChannels = "Configuration Session Channels",
  kUsageTypeAttributeConfigurationVersion = "Configuration Version",
  kUsageTypeAttributeId = "Attribute",
  kUsageTypeAttributeIdentifier = "Attribute",
  kUsageTypeChannelName = "Channel Name",
  kUsageTypeCoercedValue = "Coerced Value",
  kUsageTypeConflictingAttr = "Conflicting Attribute",
  kUsageTypeConflictingProperty = "Conflicting Property",
  kUsageTypeDevice = "Device",
  kUsageTypeExpectedModelNumber = "Expected Model Number",
  kUsageTypeExpectedSessionChannels = "Expected Session Channels",
  kUsageTypeFilePath = "File Path",
  kUsageTypeInvalidInput = "Invalid Input",
  kUsageTypeInvalidValue = "Invalid Value",
  kUsageTypeLibraryName = "Library Name",
  kUsageTypeMaxNumRecsGivenRecSize = "Maximum Number of Records for the Record Size",
  kUsageTypeMaxSampsPerChanGivenNumRecs = "Maximum Samples per Channel for the Number of Records",
  kUsageTypeMaxValue = "Maximum Value",
  kUsageTypeMinValue = "Minimum Value",
  kUsageTypeParameterName = "Parameter Name",
  kUsageTypeSchemaErrorPath = "Schema Error Path",
  kUsageTypeSchemaRuleViolation = "Violated Schema Rule",
  kUsageTypeSchemaViolationType = "Schema Violation Type",
  kUsageTypeSpecifiedTimeout = "Specified Timeout",
  kUsageTypeValMustBeGreaterThan = "Value Must Be Greater Than",
  kUsageTypeValMustBeLessThanOrEqualTo = "Value Must Be Less Than or Equal To",
  kUsageTypeValidValues = "Valid Values",
  kUsageTypeValue = "Value",
  kAuxTermAttribute = "Attribute",
  kAuxTermChannel = "Channel",
  kAuxTermDetails = "Details",
  kAuxTermError = "Error",
  kAuxTermPossibleCause = "Possible Cause",
  kAuxTermStatusCode = "Status Code",
  kAuxTermSuggestedAction = "Suggested Action",
  kAuxTermWarning = "Warning",
  atat_kUsageTypeAttributeIdentifier = "Attribute",
  atat_kUsageTypeChannelName = "Channel Name",
  atat_kUsageTypeCoercedValue = "Coerced Value",
  atat_kUsageTypeDesiredValue = "Desired Value",
  atat_kUsageTypeMaximum = "Maximum",
  atat_kUsageTypeMinimum = "Minimum",
  atat_kUsageTypeSessionState = "Session State",
}

function usageTypes_eng.getString(term)
  return terms[term]
end

return usageTypes_eng
