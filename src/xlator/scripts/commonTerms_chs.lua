-- Terms of the error descriptions in Simplified Chinese, stored in code page 936.
usageTypes_chs = {}

local terms = {
  kUsageTypeAffectedAttribute = [=[受影响的属性]=],
  kUsageTypeAttributeConfigurationExpectedVersion = [=[预期的配置版本]=],
  kUsageTypeAttributeConfigurationModelNumber = [=[配置的型号]=],
  kUsageTypeAttributeConfigurationOldestCompatibleVersion = [=[最早的兼容配置版本]=],
  kUsageTypeAttributeConfigurationSessionChannels = [=[配置的会话通道]=],
  kUsageTypeAttributeConfigurationVersion = [=[配置版本]=],
  kUsageTypeAttributeId = [=[属性]=],
  kUsageTypeAttributeIdentifier = [=[属性]=],
  kUsageTypeChannelName = [=[通道名称]=],
  kUsageTypeCoercedValue = [=[强制转换后的值]=],
  kUsageTypeConflictingAttr = [=[冲突的属性]=],
  kUsageTypeConflictingProperty = [=[冲突的特性]=],
  kUsageTypeDevice = [=[设备]=],
  kUsageTypeExpectedModelNumber = [=[预期的型号]=],
  kUsageTypeExpectedSessionChannels = [=[预期的会话通道]=],
  kUsageTypeFilePath = [=[文件路径]=],
  kUsageTypeInvalidInput = [=[无效输入]=],
  kUsageTypeInvalidValue = [=[无效值]=],
  kUsageTypeLibraryName = [=[库名称]=],
  kUsageTypeMaxNumRecsGivenRecSize = [=[给定记录大小的最大记录数]=],
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[给定记录数的每通道最大采样数]=],
  kUsageTypeMaxValue = [=[最大值]=],
  kUsageTypeMinValue = [=[最小值]=],
  kUsageTypeParameterName = [=[参数名称]=],
  kUsageTypeSchemaErrorPath = [=[架构错误路径]=],
  kUsageTypeSchemaRuleViolation = [=[违反的架构规则]=],
  kUsageTypeSchemaViolationType = [=[架构违规类型]=],
  kUsageTypeSpecifiedTimeout = [=[指定的超时]=],
  kUsageTypeValMustBeGreaterThan = [=[值必须大于]=],
  kUsageTypeValMustBeLessThanOrEqualTo = [=[值必须小于或等于]=],
  kUsageTypeValidValues = [=[有效值]=],
  kUsageTypeValue = [=[值]=],
  kAuxTermAttribute = [=[属性]=],
  kAuxTermChannel = [=[通道]=],
  kAuxTermDetails = [=[详细信息]=],
  kAuxTermError = [=[错误]=],
  kAuxTermPossibleCause = [=[可能的原因]=],
  kAuxTermStatusCode = [=[状态代码]=],
  kAuxTermSuggestedAction = [=[建议的操作]=],
  kAuxTermWarning = [=[警告]=],
  kSidlSetupContainsEqual = [=[DriverSetup 字符串不能包含 '=']=],
  kSidlSetupNotParsed = [=[无法解析 DriverSetup 字符串！有关字符串格式，请参阅文档。]=],
  kSidlInvalidTag = [=[无效的 DriverSetup 标记]=],
  kSidlRepeatedTag = [=[DriverSetup 标记重复。]=],
  kSidlNotInteger = [=[DriverSetup 值不是整数。]=],
  kSidlNotBoolean = [=[DriverSetup 值不是布尔值。请使用 0 或 1。]=],
}

function usageTypes_chs.getString(term)
  return terms[term]
end

return usageTypes_chs
