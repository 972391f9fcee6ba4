-- Terms of the error descriptions in German, stored in code page 1252.
usageTypes_deu = {}

local terms = {
  kUsageTypeAffectedAttribute = "Betroffenes Attribut",
  kUsageTypeAttributeId = "Attribut",
  kUsageTypeAttributeIdentifier = "Attribut",
  kUsageTypeChannelName = "Kanalname",
  kUsageTypeCoercedValue = "Angepasster Wert",
  kUsageTypeConflictingAttr = "Konfliktverursachendes Attribut",
  kUsageTypeConflictingProperty = "Konfliktverursachende Eigenschaft",
  kUsageTypeDevice = [=[Gerät]=],
  kUsageTypeFilePath = "Dateipfad",
  kUsageTypeInvalidInput = [=[Ungültige Eingabe]=],
  kUsageTypeInvalidValue = [=[Ungültiger Wert]=],
  kUsageTypeLibraryName = "Bibliotheksname",
  kUsageTypeMaxNumRecsGivenRecSize = [=[Maximale Anzahl an Datensätzen für die Datensatzgröße]=],
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[Maximale Anzahl an Samples pro Kanal für die Anzahl an Datensätzen]=],
  kUsageTypeMaxValue = "Maximalwert",
  kUsageTypeMinValue = "Minimalwert",
  kUsageTypeParameterName = "Parametername",
  kUsageTypeSpecifiedTimeout = "Angegebenes Zeitlimit",
  kUsageTypeValMustBeGreaterThan = [=[Wert muss größer sein als]=],
  kUsageTypeValMustBeLessThanOrEqualTo = [=[Wert darf höchstens betragen]=],
  kUsageTypeValidValues = [=[Gültige Werte]=],
  kUsageTypeValue = "Wert",
  kAuxTermAttribute = "Attribut",
  kAuxTermChannel = "Kanal",
  kAuxTermDetails = "Details",
  kAuxTermError = "Fehler",
  kAuxTermPossibleCause = [=[Mögliche Ursache]=],
  kAuxTermStatusCode = "Statuscode",
  kAuxTermSuggestedAction = [=[Empfohlene Maßnahme]=],
  kAuxTermWarning = "Warnung",
  impexp_kUsageTypeAttributeConfigurationExpectedVersion = "Erwartete Version der Konfiguration",
  impexp_kUsageTypeAttributeConfigurationModelNumber = "Modellnummer der Konfiguration",
  impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion = [=[Älteste kompatible Version der Konfiguration]=],
  impexp_kUsageTypeAttributeConfigurationSessionChannels = [=[Sitzungskanäle der Konfiguration]=],
  impexp_kUsageTypeAttributeConfigurationVersion = "Bibliotheksversion der Konfiguration",
  impexp_kUsageTypeExpectedModelNumber = "Erwartete Modellnummer",
  impexp_kUsageTypeExpectedSessionChannels = [=[Erwartete Sitzungskanäle]=],
  impexp_kUsageTypeSchemaErrorPath = "Pfad des Schemafehlers",
  impexp_kUsageTypeSchemaRuleViolation = [=[Verstoß gegen Schemaregel]=],
  impexp_kUsageTypeSchemaViolationType = "Art der Schemaverletzung",
  kSidlSetupContainsEqual = "Die DriverSetup-Zeichenfolge darf kein '=' enthalten",
  kSidlSetupNotParsed = "Die DriverSetup-Zeichenfolge kann nicht analysiert werden! Das Format der Zeichenfolge ist in der Dokumentation beschrieben.",
  kSidlInvalidTag = [=[Ungültiger DriverSetup-Tag]=],
  kSidlRepeatedTag = "Wiederholter DriverSetup-Tag.",
  kSidlNotInteger = "Der DriverSetup-Wert ist keine ganze Zahl.",
  kSidlNotBoolean = "Der DriverSetup-Wert ist kein boolescher Wert. Verwenden Sie 0 oder 1.",
}

function usageTypes_deu.getString(term)
  return terms[term]
end

return usageTypes_deu
