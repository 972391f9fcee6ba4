-- Terms of the error descriptions in Korean, stored in code page 949.
usageTypes_kor = {}

local terms = {
  kUsageTypeAffectedAttribute = [=[영향을 받는 속성]=],
  kUsageTypeAttributeId = [=[속성]=],
  kUsageTypeAttributeIdentifier = [=[속성]=],
  kUsageTypeChannelName = [=[채널 이름]=],
  kUsageTypeCoercedValue = [=[강제 변환된 값]=],
  kUsageTypeConflictingAttr = [=[충돌하는 속성]=],
  kUsageTypeConflictingProperty = [=[충돌하는 프로퍼티]=],
  kUsageTypeDevice = [=[디바이스]=],
  kUsageTypeFilePath = [=[파일 경로]=],
  kUsageTypeInvalidInput = [=[잘못된 입력]=],
  kUsageTypeInvalidValue = [=[잘못된 값]=],
  kUsageTypeLibraryName = [=[라이브러리 이름]=],
  kUsageTypeMaxNumRecsGivenRecSize = [=[레코드 크기에 대한 최대 레코드 수]=],
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[레코드 수에 대한 채널당 최대 샘플 수]=],
  kUsageTypeMaxValue = [=[최대값]=],
  kUsageTypeMinValue = [=[최소값]=],
  kUsageTypeParameterName = [=[매개변수 이름]=],
  kUsageTypeSpecifiedTimeout = [=[지정된 타임아웃]=],
  kUsageTypeValMustBeGreaterThan = [=[값은 다음 값보다 커야 합니다]=],
  kUsageTypeValMustBeLessThanOrEqualTo = [=[값은 다음 값 이하여야 합니다]=],
  kUsageTypeValidValues = [=[유효한 값]=],
  kUsageTypeValue = [=[값]=],
  kAuxTermAttribute = [=[속성]=],
  kAuxTermChannel = [=[채널]=],
  kAuxTermDetails = [=[세부 정보]=],
  kAuxTermError = [=[오류]=],
  kAuxTermPossibleCause = [=[가능한 원인]=],
  kAuxTermStatusCode = [=[상태 코드]=],
  kAuxTermSuggestedAction = [=[권장 조치]=],
  kAuxTermWarning = [=[경고]=],
  impexp_kUsageTypeAttributeConfigurationExpectedVersion = [=[구성의 예상 버전]=],
  impexp_kUsageTypeAttributeConfigurationModelNumber = [=[구성의 모델 번호]=],
  impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion = [=[구성의 호환되는 가장 오래된 버전]=],
  impexp_kUsageTypeAttributeConfigurationSessionChannels = [=[구성의 세션 채널]=],
  impexp_kUsageTypeAttributeConfigurationVersion = [=[구성의 라이브러리 버전]=],
  impexp_kUsageTypeExpectedModelNumber = [=[예상 모델 번호]=],
  impexp_kUsageTypeExpectedSessionChannels = [=[예상 세션 채널]=],
  impexp_kUsageTypeSchemaErrorPath = [=[스키마 오류 경로]=],
  impexp_kUsageTypeSchemaRuleViolation = [=[스키마 규칙 위반]=],
  impexp_kUsageTypeSchemaViolationType = [=[스키마 위반 유형]=],
  kSidlSetupContainsEqual = [=[DriverSetup 문자열에는 '='를 포함할 수 없습니다]=],
  kSidlSetupNotParsed = [=[DriverSetup 문자열을 구문 분석할 수 없습니다! 문자열 형식은 설명서를 참조하십시오.]=],
  kSidlInvalidTag = [=[잘못된 DriverSetup 태그]=],
  kSidlRepeatedTag = [=[DriverSetup 태그가 반복되었습니다.]=],
  kSidlNotInteger = [=[DriverSetup 값이 정수가 아닙니다.]=],
  kSidlNotBoolean = [=[DriverSetup 값이 부울 값이 아닙니다. 0 또는 1을 사용하십시오.]=],
}

function usageTypes_kor.getString(term)
  return terms[term]
end

return usageTypes_kor
