// How a refused entry of an import or a restore is named in the refusal's description: its
// attribute, its channel (none for a session-wide one) and its value, as a refused set names those.
#pragma once

#include <cstdint>
#include <string>

#include "errors/Json.h"

namespace qverr {
struct Status;
}

namespace impexp {

class IviAttributeBaseInterface;

// Appends the entry's attribute and channel, then `value` when it is not null, each text the user gave
// in the form a description shows it.
void describeRefusedEntry(qverr_JsonCursor& cursor, int32_t id, const std::string& channel,
                          const std::string* value);
// The entry's attribute and channel, then `value` when it is not null; only where the description
// names nothing yet (the engine's refusals come without a word), so that a refusal that describes
// itself is not named twice.
void nameRefusedEntry(qverr::Status& refusal, int32_t id, const std::string& channel,
                      const std::string* value);
// The same with the value the entry's view holds.
void nameRefusedEntry(qverr::Status& refusal, const IviAttributeBaseInterface& entry);

// A double as the refusal shows it: it reads back as the same double.
std::string valueText(double value);

}  // namespace impexp
