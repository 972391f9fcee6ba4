// The plug-in's whole road on a simulated device, driven through the class driver as an outside
// framework drives the loaded plug-in. Its steps continue the plug-in scenario's session (runPlugin):
// more configuration, every fetch kind, measurements, an error, the configuration document and close.
// The program prints the report; the integration test checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace classdriver {
class ClassDriver;
}

namespace qvdemo {

// One call of a plug-in export and the code it returned.
struct PluginCall {
  std::string call;
  int32_t code = 0;
  std::string elaboration;  // of a failure or warning
  bool size = false;        // a positive code is the size the call was asked for, not a warning
};

// One fetch kind compared with the scaled samples of the same record: binary samples through
// their gain and offset, scaled ones as they are.
struct FetchComparison {
  std::string kind;
  int32_t code = 0;
  int64_t samples = 0;      // per waveform, as the fetch reported
  double deviation = 0.0;   // largest difference from the reference
  double step = 0.0;        // one binary step of the kind (its gain); 0 for scaled samples
  double gain = 0.0;
  double offset = 0.0;
};

// An attribute set through a typed set export and read back.
struct SetAndRead {
  std::string name;
  std::string channel;
  int32_t id = 0;
  std::string set;
  std::string read;
  const char* coercion = nullptr;  // why the device reads another value than the one set
};

// One attribute of an exported configuration document, its value as the document writes it.
struct DocumentEntry {
  std::string name;
  std::string channel;
  std::string value;
};

struct EndToEndReport {
  std::vector<PluginCall> calls;

  bool auxiliaryObjectAtInit = false;

  // Coerced values after the commit.
  double range = 0.0;
  double sampleRate = 0.0;
  int32_t recordLength = 0;
  int32_t waveforms = 0;  // of "0,1"
  std::vector<SetAndRead> settings;

  int32_t acquisitionStatus = 0;  // of the plug-in scenario's acquisition

  std::vector<double> reference;  // record 0 of channels 0 and 1, scaled, one after the other
  std::vector<FetchComparison> fetches;
  int32_t complexCode = 0;
  std::string complexElaboration;
  int32_t commitFetchCode = 0;
  std::string commitFetchElaboration;

  double frequency = 0.0;
  double peakToPeak = 0.0;
  double statsMean = 0.0;
  int32_t statsCount = 0;
  double spectrumPeakFrequency = 0.0;
  double spectrumBin = 0.0;
  bool secondMeasurementSame = false;

  int32_t triggerSourceCode = 0;
  std::string triggerSourceElaboration;

  int32_t exportSize = 0;
  std::string document;
  std::vector<DocumentEntry> documentEntries;             // empty when the document does not parse
  std::vector<std::string> changedBackAfterBufferImport;  // attributes that did not read back
  std::vector<std::string> changedBackAfterFileImport;
  std::vector<std::string> changedBackAfterRestore;
  std::string secondDocument;

  int32_t closeCode = -1;
  bool auxiliaryObjectAfterClose = true;
  int32_t exportAfterClose = 0;
  std::string exportAfterCloseElaboration;

  const PluginCall* firstError() const;
};

inline constexpr int32_t kEndToEndProduct = 0x7391;
inline constexpr int64_t kEndToEndRecords = 2;

// The codes of the refusals the scenario provokes on purpose.
inline constexpr int32_t kRefusedDataType = static_cast<int32_t>(0xBFFA0010);       // complex samples
inline constexpr int32_t kRefusedNotSupported = static_cast<int32_t>(0xBFFA0011);   // committed fetch
inline constexpr int32_t kRefusedTriggerSource = static_cast<int32_t>(0xBFFA4076);  // immediate, digital
inline constexpr int32_t kRefusedNoSession = static_cast<int32_t>(0xBFFA1190);      // export after close

// The steps on the plug-in scenario's session, in its order.
// After initialization: the auxiliary object exists.
void endToEndInitialized(classdriver::ClassDriver& driver, EndToEndReport& report);
// After its vertical, horizontal and trigger configuration, before the acquisition.
void endToEndConfigure(classdriver::ClassDriver& driver, EndToEndReport& report);
// After its fetch and measurements: every fetch kind, measurements, an error, the document.
void endToEndAfterAcquisition(classdriver::ClassDriver& driver, EndToEndReport& report);
// The plug-in's close; the class driver disposes the session afterwards.
void endToEndClose(classdriver::ClassDriver& driver, EndToEndReport& report);

// The document without its "timeStamp" line, for comparing two exports.
std::string withoutTimeStamp(const std::string& document);

}  // namespace qvdemo
