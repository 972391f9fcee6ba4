// The second step of every import: a document that passed the schema is checked against the importing
// session (format version, model number, channels, generator version, each attribute's type and
// access) and its attribute entries become typed entries of a JSON attribute container. Nothing is
// set on the session here.
#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>

#include "impexp/importexport/JSONAttributeContainerInterface.h"
#include "impexp/importexport/SessionDescription.h"
#include "qvslid/grammar/RepCapInfo.h"

namespace zqivi {
class IviWrapperInterface;
}

namespace impexp {

// What the session says of an attribute a document names.
class AttributeTypeGetterInterface {
 public:
  virtual ~AttributeTypeGetterInterface() {}
  // The IVI type code; 14 when the engine reports none. Engine errors are thrown.
  virtual int32_t getType(uint32_t id) = 0;
  // Whether an import may set it: what export may write (available, readable and writable by the
  // user, a type with a document value, not one of the engine's own settings).
  virtual bool mayImport(uint32_t id) = 0;
  // Whether an entry that may not be imported is left out rather than refused: what the driver and
  // the instrument are, which the user reads but the driver alone writes (not writable by the user);
  // a document written while the user could still set it may hold it.
  virtual bool isDriversOwn(uint32_t id) = 0;
};

class IviSessionAttributeTypeGetter final : public AttributeTypeGetterInterface {
 public:
  explicit IviSessionAttributeTypeGetter(zqivi::IviWrapperInterface& wrapper) : wrapper_(wrapper) {}
  IviSessionAttributeTypeGetter(const IviSessionAttributeTypeGetter&) = delete;
  IviSessionAttributeTypeGetter& operator=(const IviSessionAttributeTypeGetter&) = delete;
  int32_t getType(uint32_t id) override;
  bool mayImport(uint32_t id) override;
  bool isDriversOwn(uint32_t id) override;

 private:
  zqivi::IviWrapperInterface& wrapper_;
};

// Document channel name to session channel name, for one validation.
using ChannelMap = std::map<std::string, std::string>;

// "major.minor.fix" + phase letter + build, e.g. "4.5.5f0"; trailing text is ignored. The packed
// number (major 31-24, minor 23-20, fix 19-16, phase 15-14, build 13-0) goes to `packed` when given.
bool parseVersionString(const char* text, uint32_t* packed = nullptr);

class ImportConfigurationValidatorInterface {
 public:
  virtual ~ImportConfigurationValidatorInterface() {}
  virtual void validate(const rapidjson::Document& document, JSONAttributeContainerInterface& container) = 0;
};

class ImportConfigurationValidator final : public ImportConfigurationValidatorInterface {
 public:
  ImportConfigurationValidator(const SessionDescription& description, AttributeTypeGetterInterface& types,
                               const qvslid::iRepCapInfo& channels)
      : description_(description), types_(types), channels_(channels) {}
  ImportConfigurationValidator(const ImportConfigurationValidator&) = delete;
  ImportConfigurationValidator& operator=(const ImportConfigurationValidator&) = delete;

  // Throws at the first refusal; the container may then hold the entries read before it.
  void validate(const rapidjson::Document& document, JSONAttributeContainerInterface& container) override;

 private:
  ChannelMap mapChannels(const char* documentChannels) const;

  const SessionDescription& description_;
  AttributeTypeGetterInterface& types_;
  const qvslid::iRepCapInfo& channels_;
};

}  // namespace impexp
