// Writes the attribute configuration document of a session from its description and a container the
// exporter has filled: format version 1, pretty-printed with three-space indentation.
#pragma once

#include <string>

#include "impexp/importexport/JSONAttributeContainerInterface.h"
#include "impexp/importexport/SessionDescription.h"
#include "impexp/importexport/UTCTimeGetter.h"

namespace impexp {

class ConfigurationBufferRendererInterface {
 public:
  virtual ~ConfigurationBufferRendererInterface() {}
  virtual std::string render(const JSONAttributeContainerInterface& container) = 0;
};

class ConfigurationBufferRenderer final : public ConfigurationBufferRendererInterface {
 public:
  // Both belong to the renderer's owner and outlive it.
  ConfigurationBufferRenderer(const SessionDescription& description, const UTCTimeGetterInterface& time)
      : description_(description), time_(time) {}
  ConfigurationBufferRenderer(const ConfigurationBufferRenderer&) = delete;
  ConfigurationBufferRenderer& operator=(const ConfigurationBufferRenderer&) = delete;

  // The document text, without a NUL of its own. A ViReal64 value that is not finite has no JSON form
  // and fails the whole document with 0xBFFA0010; container errors pass through.
  std::string render(const JSONAttributeContainerInterface& container) override;

 private:
  const SessionDescription& description_;
  const UTCTimeGetterInterface& time_;
};

}  // namespace impexp
