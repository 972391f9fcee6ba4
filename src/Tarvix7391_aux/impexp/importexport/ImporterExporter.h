// Moves the session's user-set attributes into configuration documents and back. The attributes
// export may write are fixed once, when it is built (its snapshot).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/ConfigurationBufferRenderer.h"
#include "impexp/importexport/IviSessionAttributeIterator.h"
#include "impexp/importexport/SessionDescription.h"

namespace zqivi {
class IviWrapperInterface;
}

namespace impexp {

using AttributeSnapshot = std::vector<std::shared_ptr<IviAttributeBaseInterface>>;

// Makes the destination's view of the source's key through `destination` and copies the value into
// it; a type code without a value type copies nothing.
void copyAttributeValue(const IviAttributeBaseInterface& source,
                        AttributeFacadeFactoryInterface& destination);

class ImporterExporterInterface {
 public:
  virtual ~ImporterExporterInterface() {}
  virtual void importBuffer(uint32_t size, const char* text) = 0;
  virtual int32_t exportBuffer(int32_t size, char* buffer) = 0;
  virtual void importFile(const char* path) = 0;
  virtual void exportFile(const char* path) = 0;
};

class ImporterExporter : public ImporterExporterInterface {
 public:
  // Takes the snapshot from begin up to end. Wrapper, factory and description belong to the
  // session's object and outlive this one.
  ImporterExporter(zqivi::IviWrapperInterface& wrapper, AttributeFacadeFactoryInterface& factory,
                   const SessionDescription& description, IviSessionAttributeIterator begin,
                   const IviSessionAttributeIterator& end);
  ImporterExporter(const ImporterExporter&) = delete;
  ImporterExporter& operator=(const ImporterExporter&) = delete;
  ~ImporterExporter() override;

  // Applies the document held in the first `size` bytes, up to a NUL among them, to a configuration
  // that was reset, in its order but for an attribute whose write sets others: that one comes right
  // after the entries its write reads and before all others, so that the entries it sets keep their
  // own values. Entries applied before a failure stay applied; nothing is written before the
  // document has passed its checks.
  void importBuffer(uint32_t size, const char* text) override;
  // The same over the configuration later calls left, an attribute whose write sets others coming
  // after every other entry, and the entries it sets once more after it. Refused when such an
  // attribute then no longer holds the saved value standing for those entries (0xBFFA0010, the entry
  // named), as the configuration the session has now places them otherwise.
  void restoreBuffer(uint32_t size, const char* text);
  // Size 0 answers the required size (document length plus one) and leaves the buffer alone; else
  // the document and its NUL are copied and 0 answered, or 0xBFFA87B5 thrown when the size, taken
  // unsigned, is too small. A negative size copies without a check: the caller answers for the room.
  int32_t exportBuffer(int32_t size, char* buffer) override;
  void importFile(const char* path) override;
  // A file that cannot be opened fails before any attribute is read; when the document cannot be
  // rendered or written, an existing file keeps its content and a path that did not exist stays so.
  void exportFile(const char* path) override;

  // Copies every snapshot entry the user set into `container` through `factory`, then lets
  // `renderer` write the container into `text`.
  static void renderDocument(const AttributeSnapshot& snapshot, std::string& text,
                             JSONAttributeContainerInterface& container,
                             AttributeFacadeFactoryInterface& factory,
                             ConfigurationBufferRendererInterface& renderer);
  // renderDocument over this snapshot, with a container of its own for the call.
  std::string render(ConfigurationBufferRendererInterface& renderer) const;

  const AttributeSnapshot& snapshot() const { return snapshot_; }

 private:
  void apply(uint32_t size, const char* text, bool overReset);
  // Refuses (0xBFFA0010, the entry named) a restore after which the session no longer holds the
  // entry of a write that sets others as it was saved.
  void refuseUnlessGivenBack(const IviAttributeBaseInterface& entry);
  // Whether the refused entry is the write of an attribute that sets others, refused over another
  // setting: the session cannot read the attribute even without it.
  bool refusedOverAnotherSetting(const IviAttributeBaseInterface& entry) const;

  zqivi::IviWrapperInterface& wrapper_;
  AttributeFacadeFactoryInterface& factory_;
  const SessionDescription& description_;
  UTCTimeGetter timeGetter_;
  ConfigurationBufferRenderer renderer_{description_, timeGetter_};
  AttributeSnapshot snapshot_;
};

}  // namespace impexp
