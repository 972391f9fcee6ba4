/*
 * Each named write sends one key and then one value to the shared pretty writer, so named writes
 * belong inside an object the caller opened with startObject.
 */
#include "impexp/importexport/WriterHelper.h"

namespace impexp {

// The writer's answers are not looked at: the renderer refuses what it would refuse beforehand.
void WriterHelper::writeBool(const char* name, uint16_t value) {
  writer_.Key(name);
  // Any nonzero 16-bit flag becomes JSON true.
  writer_.Bool(value != 0);
}
void WriterHelper::writeString(const char* name, const std::string& value) {
  writer_.Key(name);
  writer_.String(value.c_str());
}
void WriterHelper::writeDouble(const char* name, double value) {
  writer_.Key(name);
  writer_.Double(value);
}
void WriterHelper::writeUInt32(const char* name, uint32_t value) {
  writer_.Key(name);
  writer_.Uint(value);
}
void WriterHelper::writeInt64(const char* name, int64_t value) {
  writer_.Key(name);
  writer_.Int64(value);
}
void WriterHelper::writeInt32(const char* name, int32_t value) {
  writer_.Key(name);
  writer_.Int(value);
}
// Must be followed by exactly one value, object or array.
void WriterHelper::writeKey(const char* name) { writer_.Key(name); }
void WriterHelper::startObject() { writer_.StartObject(); }
void WriterHelper::endObject() { writer_.EndObject(); }
void WriterHelper::startArray() { writer_.StartArray(); }
void WriterHelper::endArray() { writer_.EndArray(); }

}  // namespace impexp
