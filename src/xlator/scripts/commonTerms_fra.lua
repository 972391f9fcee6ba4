-- Terms of the error descriptions in French, stored in code page 1252.
usageTypes_fra = {}

local terms = {
  kUsageTypeAffectedAttribute = [=[Attribut concerné]=],
  kUsageTypeAttributeId = "Attribut",
  kUsageTypeAttributeIdentifier = "Attribut",
  kUsageTypeChannelName = "Nom de voie",
  kUsageTypeCoercedValue = [=[Valeur forcée]=],
  kUsageTypeConflictingAttr = "Attribut en conflit",
  kUsageTypeConflictingProperty = [=[Propriété en conflit]=],
  kUsageTypeDevice = [=[Périphérique]=],
  kUsageTypeFilePath = "Chemin du fichier",
  kUsageTypeInvalidInput = [=[Entrée non valide]=],
  kUsageTypeInvalidValue = "Valeur non valide",
  kUsageTypeLibraryName = [=[Nom de la bibliothèque]=],
  kUsageTypeMaxNumRecsGivenRecSize = "Nombre maximal d'enregistrements pour la taille d'enregistrement",
  kUsageTypeMaxSampsPerChanGivenNumRecs = [=[Nombre maximal d'échantillons par voie pour le nombre d'enregistrements]=],
  kUsageTypeMaxValue = "Valeur maximale",
  kUsageTypeMinValue = "Valeur minimale",
  kUsageTypeParameterName = [=[Nom du paramètre]=],
  kUsageTypeSpecifiedTimeout = [=[Délai d'attente spécifié]=],
  kUsageTypeValMustBeGreaterThan = [=[La valeur doit être supérieure à]=],
  kUsageTypeValMustBeLessThanOrEqualTo = [=[La valeur doit être inférieure ou égale à]=],
  kUsageTypeValidValues = "Valeurs valides",
  kUsageTypeValue = "Valeur",
  kAuxTermAttribute = "Attribut",
  kAuxTermChannel = "Voie",
  kAuxTermDetails = [=[Détails]=],
  kAuxTermError = "Erreur",
  kAuxTermPossibleCause = "Cause possible",
  kAuxTermStatusCode = [=[Code d'état]=],
  kAuxTermSuggestedAction = [=[Action suggérée]=],
  kAuxTermWarning = "Avertissement",
  impexp_kUsageTypeAttributeConfigurationExpectedVersion = "Version attendue de la configuration",
  impexp_kUsageTypeAttributeConfigurationModelNumber = [=[Numéro de modèle de la configuration]=],
  impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion = "Plus ancienne version compatible de la configuration",
  impexp_kUsageTypeAttributeConfigurationSessionChannels = "Voie(s) de session de la configuration",
  impexp_kUsageTypeAttributeConfigurationVersion = [=[Version de la bibliothèque de la configuration]=],
  impexp_kUsageTypeExpectedModelNumber = [=[Numéro de modèle attendu]=],
  impexp_kUsageTypeExpectedSessionChannels = "Voie(s) de session attendue(s)",
  impexp_kUsageTypeSchemaErrorPath = [=[Chemin de l'erreur de schéma]=],
  impexp_kUsageTypeSchemaRuleViolation = [=[Violation de règle de schéma]=],
  impexp_kUsageTypeSchemaViolationType = [=[Type de violation du schéma]=],
  kSidlSetupContainsEqual = [=[La chaîne DriverSetup ne peut pas contenir de '=']=],
  kSidlSetupNotParsed = [=[Impossible d'analyser la chaîne DriverSetup ! Reportez-vous à la documentation pour le format de la chaîne.]=],
  kSidlInvalidTag = "Balise DriverSetup non valide",
  kSidlRepeatedTag = [=[Balise DriverSetup répétée.]=],
  kSidlNotInteger = "La valeur DriverSetup n'est pas un entier.",
  kSidlNotBoolean = [=[La valeur DriverSetup n'est pas un booléen. Utilisez 0 ou 1.]=],
}

function usageTypes_fra.getString(term)
  return terms[term]
end

return usageTypes_fra
