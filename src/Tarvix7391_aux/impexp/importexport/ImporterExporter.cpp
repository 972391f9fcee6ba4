#include "impexp/importexport/ImporterExporter.h"

#include <Tarvix7391.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "errors/Exception.h"
#include "impexp/file/TextFileReader.h"
#include "impexp/file/TextFileWriter.h"
#include "impexp/importexport/DefaultChannelCapabilityInfo.h"
#include "impexp/importexport/ImportConfigurationValidator.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONAttributeFacadeFactory.h"
#include "impexp/importexport/JSONAttributeIterator.h"
#include "impexp/importexport/JSONParser.h"
#include "impexp/importexport/RefusedEntry.h"
#include "qvslid/utilities/IviErrors.h"
#include "tarvixcommon/SettingWrites.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/importexport/ImporterExporterImplementation";
constexpr int32_t kErrorBufferTooSmall = static_cast<int32_t>(0xBFFA87B5);
constexpr int32_t kErrorInvalidValue = static_cast<int32_t>(0xBFFA0010);

using Entries = std::vector<std::shared_ptr<IviAttributeBaseInterface>>;

// The order a document's entries are applied in. A write that sets others goes after the entries
// its write reads and before the entries it sets, so that their own entries, applied after it, keep
// their values; the others keep the document's order. Over the reset configuration (an import) it
// goes right after what it reads, before anything else, which could leave the configuration one the
// device cannot resolve for the record that a start before the trigger reads. Over the
// session as later calls left it (a restore) it goes after every other entry, the ones it sets
// included, which are applied once more after it: the configuration its write resolves is then the
// saved one as far as the document holds it.
void orderForApplying(Entries& entries, bool overReset) {
  std::set<int32_t> sets;
  std::set<int32_t> reads;
  for (const auto& entry : entries) {
    if (const tarvixcommon::SettingWrite* write = tarvixcommon::findSettingWrite(entry->getKey().id)) {
      sets.insert(write->sets.begin(), write->sets.end());
      reads.insert(write->reads.begin(), write->reads.end());
    }
  }
  const auto rank = [&](const std::shared_ptr<IviAttributeBaseInterface>& entry) {
    const int32_t id = entry->getKey().id;
    if (tarvixcommon::findSettingWrite(id) != nullptr) return 1;
    return !overReset || reads.count(id) != 0 ? 0 : 2;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  if (overReset) return;
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    if (sets.count(entries[i]->getKey().id) != 0) entries.push_back(entries[i]);
  }
}

}  // namespace

void copyAttributeValue(const IviAttributeBaseInterface& source,
                        AttributeFacadeFactoryInterface& destination) {
  const int32_t type = source.getType();
  const std::string name = source.getName();
  const std::shared_ptr<IviAttributeBaseInterface> target =
      destination.create(source.getKey(), type, name.c_str());
  visitValueType(type, [&]<class T>(T*) {
    if (target == nullptr) return;
    dynamic_cast<IviAttributeInterface<T>&>(*target).setValue(
        dynamic_cast<const IviAttributeInterface<T>&>(source).getValue());
  });
}

ImporterExporter::ImporterExporter(zqivi::IviWrapperInterface& wrapper,
                                   AttributeFacadeFactoryInterface& factory,
                                   const SessionDescription& description, IviSessionAttributeIterator begin,
                                   const IviSessionAttributeIterator& end)
    : wrapper_(wrapper), factory_(factory), description_(description) {
  for (; begin != end; ++begin) {
    // Every consumer of the snapshot uses its entries unchecked.
    if (std::shared_ptr<IviAttributeBaseInterface> facade = *begin) snapshot_.push_back(std::move(facade));
  }
}

ImporterExporter::~ImporterExporter() = default;

void ImporterExporter::renderDocument(const AttributeSnapshot& snapshot, std::string& text,
                                      JSONAttributeContainerInterface& container,
                                      AttributeFacadeFactoryInterface& factory,
                                      ConfigurationBufferRendererInterface& renderer) {
  for (const std::shared_ptr<IviAttributeBaseInterface>& entry : snapshot) {
    if (entry->wasSetByUser()) copyAttributeValue(*entry, factory);
  }
  text = renderer.render(container);
}

std::string ImporterExporter::render(ConfigurationBufferRendererInterface& renderer) const {
  AttributeVector attributes;
  JSONAttributeContainer container(attributes);
  JSONAttributeFacadeFactory factory(container);
  std::string text;
  renderDocument(snapshot_, text, container, factory, renderer);
  return text;
}

int32_t ImporterExporter::exportBuffer(int32_t size, char* buffer) {
  const std::string text = render(renderer_);
  const uint64_t required = static_cast<uint64_t>(text.size()) + 1;
  if (size == 0) return static_cast<int32_t>(required);
  const uint32_t room = static_cast<uint32_t>(size);
  if (room < required) {
    zqivi::raise(kErrorBufferTooSmall, "errors::bufferTooSmall", kFile, 39, [&](qverr_JsonCursor& cursor) {
      cursor.addUInt32Usage("kUsageTypeInvalidValue", room);
      cursor.addUInt64Usage("kUsageTypeMinValue", required);
    });
  }
  if (buffer == nullptr) {
    zqivi::raise(qvmxl::kErrorNULLPtr, "qvmxl::kErrorNULLPtr", kFile, 47,
                 [](qverr_JsonCursor& cursor) { cursor.addComment("The configuration buffer is null."); });
  }
  std::memcpy(buffer, text.c_str(), required);
  return 0;
}

void ImporterExporter::exportFile(const char* path) {
  // Opened first, so an unusable path fails before any attribute is read; the writer changes what
  // the path holds only once the document exists.
  TextFileWriter writer(path);
  const std::string text = render(renderer_);
  writer.write(text.data(), text.size());
}

void ImporterExporter::importBuffer(uint32_t size, const char* text) { apply(size, text, true); }

void ImporterExporter::restoreBuffer(uint32_t size, const char* text) { apply(size, text, false); }

void ImporterExporter::apply(uint32_t size, const char* text, bool overReset) {
  // Never beyond `size` bytes nor beyond a NUL among them; the parser refuses a null text.
  std::string document;
  if (text != nullptr) document.assign(text, ::strnlen(text, size));
  JSONParser parser;
  const ParsedDocument parsed = parser.parse(text != nullptr ? document.c_str() : nullptr);

  AttributeVector attributes;
  JSONAttributeContainer container(attributes);
  JSONAttributeFacadeFactory documentFactory(container);
  IviSessionAttributeTypeGetter types(wrapper_);
  ImportConfigurationValidator validator(description_, types, DefaultChannelCapabilityInfo::instance());
  validator.validate(*parsed, container);

  Entries entries(JSONAttributeIterator::begin(container, documentFactory),
                  JSONAttributeIterator::end(container, documentFactory));
  orderForApplying(entries, overReset);
  // The first failure ends the walk; what was applied before it stays.
  for (const auto& entry : entries) {
    if (!entry->wasSetByUser()) continue;
    try {
      copyAttributeValue(*entry, factory_);
    } catch (qverr::ExceptionBase& refusal) {
      // The refusal says why, where anything does; only the walk knows which entry was refused. A
      // write that sets others resolves the configuration the session holds: where the session
      // cannot even read it as things stand, another setting was refused, which the reason names.
      if (!refusedOverAnotherSetting(*entry)) nameRefusedEntry(refusal.status(), *entry);
      throw;
    }
  }
  // Over a configuration later calls changed, the entries a write sets, applied after it, may no
  // longer place what it was saved as (a start time through a record of another length): such a
  // restore gives back less than it saved, and is refused.
  if (overReset) return;
  for (const auto& entry : entries) {
    if (tarvixcommon::findSettingWrite(entry->getKey().id) != nullptr) refuseUnlessGivenBack(*entry);
  }
}

bool ImporterExporter::refusedOverAnotherSetting(const IviAttributeBaseInterface& entry) const {
  const AttributeKey key = entry.getKey();
  if (tarvixcommon::findSettingWrite(key.id) == nullptr || entry.getType() != kTypeViReal64) return false;
  ViReal64 value = 0.0;
  // Its errors ignored: the refusal is recorded already, and the read records nothing over it.
  return wrapper_.getAttributeViReal64(key.channel.c_str(), static_cast<ViAttr>(key.id), 0, &value, 1) < 0;
}

void ImporterExporter::refuseUnlessGivenBack(const IviAttributeBaseInterface& entry) {
  const int32_t type = entry.getType();
  const std::shared_ptr<IviAttributeBaseInterface> session =
      factory_.create(entry.getKey(), type, entry.getName().c_str());
  if (session == nullptr) return;
  // One that no longer stands for what its write set reads as those do.
  bool given = session->wasSetByUser();
  visitValueType(type, [&]<class T>(T*) {
    given = given && dynamic_cast<const IviAttributeInterface<T>&>(*session).getValue() ==
                         dynamic_cast<const IviAttributeInterface<T>&>(entry).getValue();
  });
  if (given) return;
  qverr::Exception refusal;
  zqivi::describeError(refusal.status(), kErrorInvalidValue, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)",
                       kFile, 181);
  nameRefusedEntry(refusal.status(), entry);
  throw refusal;
}

void ImporterExporter::importFile(const char* path) {
  TextFileReader reader(path);
  const std::string contents = reader.read();
  importBuffer(static_cast<uint32_t>(contents.size()), contents.c_str());
}

}  // namespace impexp
