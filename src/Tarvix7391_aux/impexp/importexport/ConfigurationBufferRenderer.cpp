/*
 * Turns a filled attribute container, the session description and the current time into one
 * pretty-printed JSON document. render writes fixed header members and one device entry holding
 * the model number. It then writes one object per container position with id, name and channel,
 * plus a value whose JSON kind follows the attribute's IVI type. writeValue picks the writer call
 * by that type, and valueOf reads the container into a value-initialised T.
 */
#include "impexp/importexport/ConfigurationBufferRenderer.h"

#include <cmath>

#include "impexp/importexport/IviAttributeInterface.h"
#include "impexp/importexport/WriterHelper.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

template <class T>
T valueOf(const JSONAttributeContainerInterface& container, const AttributeKey& key) {
  // Value-initialised, so a value the container leaves unwritten comes out as zero or an empty
  // string.
  T value{};
  container.getValue(key, value);
  return value;
}

void writeValue(WriterHelper& out, const JSONAttributeContainerInterface& container, const AttributeKey& key,
                int32_t type) {
  // Only the six listed types write a member named "value"; an entry of any other code has id,
  // name and channel only.
  switch (type) {
    case kTypeViInt32:
      out.writeInt32("value", valueOf<ViInt32>(container, key));
      break;
    case kTypeViInt64:
      out.writeInt64("value", valueOf<ViInt64>(container, key));
      break;
    case kTypeViReal64: {
      const ViReal64 value = valueOf<ViReal64>(container, key);
      // The writer would refuse it only after the member name, leaving the text broken.
      if (!std::isfinite(value)) {
        zqivi::raise(static_cast<int32_t>(0xBFFA0010), "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)",
                     "impexp/importexport/ConfigurationBufferRenderer", 84, [&](qverr_JsonCursor& cursor) {
                       cursor.addUInt32Usage("kUsageTypeAttributeId", static_cast<uint32_t>(key.id));
                       cursor.addStringUsage("kUsageTypeChannelName", key.channel);
                     });
      }
      out.writeDouble("value", value);
      break;
    }
    case kTypeViString:
      out.writeString("value", valueOf<std::string>(container, key));
      break;
    case kTypeViSession:
      // A ViSession is written as an unsigned 32-bit number.
      out.writeUInt32("value", valueOf<ViSession>(container, key));
      break;
    case kTypeViBoolean:
      out.writeBool("value", valueOf<ViBoolean>(container, key));
      break;
    default:
      // ViAddr and codes without an encoding carry no value.
      break;
  }
}

}  // namespace

std::string ConfigurationBufferRenderer::render(const JSONAttributeContainerInterface& container) {
  // 256 is only the starting capacity; the buffer grows as the document does.
  rapidjson::StringBuffer buffer(nullptr, 256);
  DocumentWriter writer(buffer);
  // Three spaces per nesting level.
  writer.SetIndent(' ', 3);
  WriterHelper out(writer);
  out.startObject();
  out.writeInt32("formatVersion", 1);
  out.writeInt32("oldestCompatibleFormatVersion", 1);
  out.writeString("timeStamp", time_.getTime());
  out.writeKey("session");
  out.startObject();
  out.writeString("channels", description_.channels);
  out.writeString("optionString", description_.optionString);
  out.endObject();
  out.writeKey("generatedBy");
  out.startObject();
  out.writeString("name", "Tarvix7391_aux.dll");
  out.writeString("version", "4.5.5f0");
  out.endObject();
  out.writeKey("devices");
  out.startArray();
  out.startObject();
  out.writeInt32("modelNumber", description_.modelNumber);
  out.endObject();
  out.endArray();
  out.writeKey("attributes");
  out.startArray();
  // Entries follow the container's position order; an empty container gives an empty attributes
  // array.
  for (size_t position = 0; position < container.size(); ++position) {
    const AttributeKey key = container.getKey(position);
    out.startObject();
    out.writeUInt32("id", static_cast<uint32_t>(key.id));
    out.writeString("name", container.getName(key));
    out.writeString("channel", key.channel);
    writeValue(out, container, key, container.getType(key));
    out.endObject();
  }
  out.endArray();
  out.endObject();
  // GetSize bounds the copy, so the string holds exactly the bytes written.
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace impexp
