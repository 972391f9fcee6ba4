-- Terms of the error descriptions in Japanese, stored in code page 932.
usageTypes_jpn = {}

local terms = {
  kUsageTypeAffectedAttribute = [=[影響を受ける属性]=],
  kUsageTypeAttributeId = [=[属性]=],
  kUsageTypeAttributeIdentifier = [=[属性]=],
  kUsageTypeChannelName = [=[チャンネル名]=],
  kUsageTypeCoercedValue = [=[強制変換された値]=],
  kUsageTypeConflictingAttr = [=[競合する属性]=],
  kUsageTypeConflictingProperty = [=[競合するプロパティ]=],
  kUsageTypeDevice = [=[デバイス]=],
  kUsageTypeFilePath = [=[ファイルパス]=],
  kUsageTypeInvalidInput = [=[無効な入力]=],
  kUsageTypeInvalidValue = [=[無効な値]=],
  kUsageTypeLibraryName = [=[ライブラリ名]=],
  kUsageTypeMaxNumRecsGivenRecSize = [=[レコードサイズに対する最大レコード数]=],
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[レコード数に対するチャンネルあたりの最大サンプル数]=],
  kUsageTypeMaxValue = [=[最大値]=],
  kUsageTypeMinValue = [=[最小値]=],
  kUsageTypeParameterName = [=[パラメータ名]=],
  kUsageTypeSpecifiedTimeout = [=[指定されたタイムアウト]=],
  kUsageTypeValMustBeGreaterThan = [=[値は次の値より大きくする必要があります]=],
  kUsageTypeValMustBeLessThanOrEqualTo = [=[値は次の値以下にする必要があります]=],
  kUsageTypeValidValues = [=[有効な値]=],
  kUsageTypeValue = [=[値]=],
  kAuxTermAttribute = [=[属性]=],
  kAuxTermChannel = [=[チャンネル]=],
  kAuxTermDetails = [=[詳細]=],
  kAuxTermError = [=[エラー]=],
  kAuxTermPossibleCause = [=[考えられる原因]=],
  kAuxTermStatusCode = [=[ステータスコード]=],
  kAuxTermSuggestedAction = [=[推奨される対処法]=],
  kAuxTermWarning = [=[警告]=],
  impexp_kUsageTypeAttributeConfigurationExpectedVersion = [=[構成の想定バージョン]=],
  impexp_kUsageTypeAttributeConfigurationModelNumber = [=[構成のモデル番号]=],
  impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion = [=[構成の互換性のある最も古いバージョン]=],
  impexp_kUsageTypeAttributeConfigurationSessionChannels = [=[構成のセッションチャンネル]=],
  impexp_kUsageTypeAttributeConfigurationVersion = [=[構成のライブラリバージョン]=],
  impexp_kUsageTypeExpectedModelNumber = [=[想定されるモデル番号]=],
  impexp_kUsageTypeExpectedSessionChannels = [=[想定されるセッションチャンネル]=],
  impexp_kUsageTypeSchemaErrorPath = [=[スキーマエラーのパス]=],
  impexp_kUsageTypeSchemaRuleViolation = [=[スキーマ規則違反]=],
  impexp_kUsageTypeSchemaViolationType = [=[スキーマ違反の種類]=],
  kSidlSetupContainsEqual = [=[DriverSetup 文字列に '=' を含めることはできません]=],
  kSidlSetupNotParsed = [=[DriverSetup 文字列を解析できません。文字列の形式についてはドキュメントを参照してください。]=],
  kSidlInvalidTag = [=[無効な DriverSetup タグ]=],
  kSidlRepeatedTag = [=[DriverSetup タグが重複しています。]=],
  kSidlNotInteger = [=[DriverSetup の値が整数ではありません。]=],
  kSidlNotBoolean = [=[DriverSetup の値がブール値ではありません。0 または 1 を使用してください。]=],
}

function usageTypes_jpn.getString(term)
  return terms[term]
end

return usageTypes_jpn
