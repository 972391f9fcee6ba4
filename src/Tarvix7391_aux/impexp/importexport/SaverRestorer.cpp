/*
 * Save renders the session into the kept text; restore replays that text through the importer.
 */
#include "impexp/importexport/SaverRestorer.h"

namespace impexp {

void SaverRestorer::save() { keptDocument_ = importerExporter_.render(renderer_); }

void SaverRestorer::restore() {
  importerExporter_.restoreBuffer(static_cast<uint32_t>(keptDocument_.size()), keptDocument_.c_str());
}

}  // namespace impexp
