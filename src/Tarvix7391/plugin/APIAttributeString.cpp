/*
 * Keeps a text attribute's default and the saved texts of its instances as whole std::string
 * values, and passes one text attribute's reads, writes and registration to the engine. Saving
 * reads each instance through readWhole, which first asks the engine for the needed size and then
 * reads into a buffer of that size, asking again when the text grew between the two calls.
 * Restoring writes the saved texts back by position through setValue. Registration uses the
 * repeated or the plain engine call, chosen by whether a repeated capability was given.
 */
#include "plugin/APIAttributeString.h"

#include <new>

namespace tarvixcommon {

namespace {

// A text that grows between the size query and the read is asked for again, a few times.
constexpr int kReadAttempts = 3;

}  // namespace

// The result carries the first positive warning a read gave when no read fails.
ViStatus tAPIAttributeString::saveInstanceValues(ViInt32 optionFlags) {
  return saveEach(saved_, [&](ViConstString instance, std::string& value) {
    return readWhole(instance, optionFlags, value);
  });
}

// Texts go back by position, so the first saved text reaches the first instance name the engine
// lists.
ViStatus tAPIAttributeString::restoreInstanceValues(ViInt32 optionFlags) {
  return restoreEach(saved_, [&](ViConstString instance, const std::string& value) {
    return setValue(instance, value.c_str(), optionFlags);
  });
}

// A failed copy leaves hasDefault_ at 0, so a later reset does not write a default that was never
// stored.
ViStatus tAPIAttributeString::setDefaultValue(ViConstString value) {
  try {
    default_ = value != nullptr ? value : "";
  } catch (const std::bad_alloc&) {
    hasDefault_ = 0;
    return outOfMemory();
  }
  hasDefault_ = 1;
  return 0;
}

// The callback is stored even when registration then fails; resetInstance calls it after the reset
// and any default write.
ViStatus tAPIAttributeString::registerWithCallbacks(ViConstString name, ReadAttrViString_CallbackPtr read,
                                                    WriteAttrViString_CallbackPtr write,
                                                    tAttributeResetCallback reset) {
  setResetCallback(reset);
  return addToEngine(name, nullptr, read, write);
}

// A default that cannot be stored stops the registration; the same text also goes to the engine as
// its default.
ViStatus tAPIAttributeString::registerWithDefault(ViConstString name, ViConstString value,
                                                  ReadAttrViString_CallbackPtr read,
                                                  WriteAttrViString_CallbackPtr write) {
  const ViStatus status = setDefaultValue(value);
  if (status < 0) return status;
  return addToEngine(name, value, read, write);
}

// No write callback and no engine default; hasDefault_ is left as it was.
ViStatus tAPIAttributeString::registerReadOnly(ViConstString name, ReadAttrViString_CallbackPtr read) {
  return addToEngine(name, nullptr, read, nullptr);
}

ViStatus tAPIAttributeString::getValue(ViConstString channelName, ViInt32 bufferSize, ViChar* value,
                                       ViInt32 optionFlags) {
  return Ivi_GetAttributeViString(vi_, channelName, id_, optionFlags, bufferSize, value);
}

ViStatus tAPIAttributeString::setValue(ViConstString channelName, ViConstString value, ViInt32 optionFlags) {
  return Ivi_SetAttributeViString(vi_, channelName, id_, optionFlags, value);
}

// The first error stops the walk; instances already written keep the new text.
ViStatus tAPIAttributeString::setValueOnAllInstances(ViConstString value, ViInt32 optionFlags) {
  return forEachInstance([&](ViConstString instance) { return setValue(instance, value, optionFlags); });
}

ViStatus tAPIAttributeString::addToEngine(ViConstString name, ViConstString defaultValue,
                                          ReadAttrViString_CallbackPtr read,
                                          WriteAttrViString_CallbackPtr write) {
  // A repeated capability gives the attribute one value per instance; without one it is
  // session-wide.
  return repCap_ != nullptr
             ? Ivi_AddRepeatedAttributeViString(vi_, repCap_, id_, name, defaultValue, registrationFlags(),
                                                read, write)
             : Ivi_AddAttributeViString(vi_, id_, name, defaultValue, registrationFlags(), read, write);
}

ViStatus tAPIAttributeString::readWhole(ViConstString channelName, ViInt32 optionFlags, std::string& value) {
  // Cleared first, so a failing size query leaves an empty text.
  value.clear();
  // With no buffer the engine answers the size the text needs.
  ViStatus needed = getValue(channelName, 0, nullptr, optionFlags);
  // A query that gives zero or an error skips the loop, and the final return turns an error into
  // itself and anything else into 0.
  for (int attempt = 0; attempt < kReadAttempts && needed > 0; ++attempt) {
    const ViInt32 size = needed;
    try {
      // Exactly the needed count, which includes room for the terminator.
      value.assign(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
      return outOfMemory();
    }
    const ViStatus status = getValue(channelName, size, value.data(), optionFlags);
    if (status < 0) return status;
    value.resize(value.find('\0'));
    // A text that filled the buffer and asks for more grew since the query; otherwise a positive
    // status is the engine's warning.
    const bool grown = status > size && value.size() + 1 == static_cast<size_t>(size);
    // Example: a size of 6 and a 5-character text fill the buffer; a status of 8 then means the
    // text grew, so the next attempt uses 8. A status of 8 with a 3-character text is returned as
    // a warning.
    if (!grown) return status;
    needed = status;
  }
  // Reached when the attempts run out or the query gave no size; after three growths the value
  // holds the last read.
  return needed < 0 ? needed : 0;
}

}  // namespace tarvixcommon
