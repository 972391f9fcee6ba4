-- Terms of the error descriptions in Simplified Chinese, stored in code page 936.
usageTypes_chs = {}

local terms = {
  kUsageTypeAffectedAttribute = [=[受影响的属性]=],
  kUsageTypeAttributeId = [=[属性]=],
  kUsageTypeAttributeIdentifier = [=[属性]=],
  kUsageTypeChannelName = [=[通道名称]=],
  kUsageTypeCoercedValue = [=[强制转换后的值]=],
  kUsageTypeConflictingAttr = [=[冲突的属性]=],
  kUsageTypeConflictingProperty = [=[冲突的特性]=],
  kUsageTypeDevice = [=[设备]=],
  kUsageTypeFilePath = [=[文件路径]=],
  kUsageTypeInvalidInput = [=[无效输入]=],
  kUsageTypeInvalidValue = [=[无效值]=],
  kUsageTypeLibraryName = [=[库名称]=],
  kUsageTypeMaxNumRecsGivenRecSize = [=[给定记录大小的最大记录数]=],
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[给定记录数的每通道最大采样数]=],
  kUsageTypeMaxValue = [=[最大值]=],
  kUsageTypeMinValue = [=[最小值]=],
  kUsageTypeParameterName = [=[参数名称]=],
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
  impexp_kUsageTypeAttributeConfigurationExpectedVersion = [=[配置的预期版本]=],
  impexp_kUsageTypeAttributeConfigurationModelNumber = [=[配置的型号]=],
  impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion = [=[配置的最早兼容版本]=],
  impexp_kUsageTypeAttributeConfigurationSessionChannels = [=[配置的会话通道]=],
  impexp_kUsageTypeAttributeConfigurationVersion = [=[配置的库版本]=],
  impexp_kUsageTypeExpectedModelNumber = [=[预期的型号]=],
  impexp_kUsageTypeExpectedSessionChannels = [=[预期的会话通道]=],
  impexp_kUsageTypeSchemaErrorPath = [=[架构错误路径]=],
  impexp_kUsageTypeSchemaRuleViolation = [=[架构规则违规]=],
  impexp_kUsageTypeSchemaViolationType = [=[架构违规类型]=],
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
