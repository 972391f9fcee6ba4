// Typed member writes over the JSON library's pretty writer, for the document renderer.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <string>

namespace impexp {

using DocumentWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

class WriterHelper {
 public:
  explicit WriterHelper(DocumentWriter& writer) : writer_(writer) {}
  WriterHelper(const WriterHelper&) = delete;
  WriterHelper& operator=(const WriterHelper&) = delete;
  virtual ~WriterHelper() = default;

  // True for any value but 0.
  virtual void writeBool(const char* name, uint16_t value);
  // The value up to its first NUL.
  virtual void writeString(const char* name, const std::string& value);
  virtual void writeDouble(const char* name, double value);
  virtual void writeUInt32(const char* name, uint32_t value);
  virtual void writeInt64(const char* name, int64_t value);
  virtual void writeInt32(const char* name, int32_t value);
  // The member name only; an object or array follows.
  virtual void writeKey(const char* name);
  virtual void startObject();
  virtual void endObject();
  virtual void startArray();
  virtual void endArray();

 private:
  DocumentWriter& writer_;
};

}  // namespace impexp
