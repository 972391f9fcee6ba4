// What the driver stack can do so far: raise an error the way the attribute registry does,
// print the JSON description that every caller receives with the status code, and turn it
// into localized terms and the code's fixed description through the device library's
// translator, as a translator service would. Then the main job on the simulated board: set a few
// attributes as a user would, verify, commit, and fetch one record of each channel.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "amiss/SmartSessionStateTransition.h"
#include "atat/AttributeRegistry.h"
#include "errors/Exception.h"
#include "errors/Status.h"
#include "expert/MoonriseExpert.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/MoonriseSimulated.h"
#include "qvsdo/fetch/FetchItem.h"
#include "rocout/session/RoCoSessionNull.h"
#include "xlator/Translator.h"

extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

// Prints the translator's text, or its failure.
void printText(const char* name, char* text, qverr::Status& status) {
  if (text != nullptr) {
    std::printf("%s: %s\n", name, text);
  } else {
    std::printf("%s: failed with %d %s\n", name, status.code, status.json != nullptr ? status.json : "");
  }
  std::free(text);
  qverr_freeStatus(&status);
}

void printDynamic(qvxlator_Translator* translator, const char* json, uint32_t language, const char* name) {
  qverr::Status status;
  printText(name,
            translator->getDynamicDesc(translator, json, language, "json1", &allocText, nullptr, &status),
            status);
}

void printStatic(qvxlator_Translator* translator, int32_t code, uint32_t language, const char* name) {
  qverr::Status status;
  printText(name, translator->getStaticDesc(translator, code, language, &allocText, nullptr, &status),
            status);
}

// Until the session exists, verification and commits are asked of the expert directly.
struct DemoSteps : amiss::SessionStateTransitionInterface,
                   amiss::HardwareIsDoneInterface,
                   qvsdo::FetchVerifyInterface {
  qv7391API::MoonriseExpert* expert = nullptr;
  void verify() override { expert->verifyRoot().resolve(); }
  void invalidate() override {}
  void commit() override { expert->commit(); }
  void uncommit() override {}
  void initiate() override {}
  void abort() override {}
  bool isDone() override { return true; }
  void fetchVerify(qvsdo::FetchParameters& parameters) override {
    parameters = expert->resolveFetchParameters();
  }
};

void runSimulatedSession() {
  atat::AttributeRegistry registry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001));
  DemoSteps steps;
  amiss::SmartSessionStateTransition transition(qvsdo::AccessorSet::kDeviceRunningCode, &steps, &steps);
  qvsdo::AccessorSet accessors(&transition, &steps);
  qvsdo::MappedPolicyPair mapped{&transition, &registry};
  qv7391API::MoonriseSimulated board(0);
  rocout::RoCoSessionNull routing;
  qvsdo::AttributeDefaults defaults;  // this model's capability values
  defaults.inputImpedance = 1e6;
  defaults.verticalRange = 100.0;
  defaults.binarySampleWidth = 16;
  defaults.resolution = 14;
  defaults.timebaseRate = defaults.sampleRate = defaults.risRate = 1e9;
  defaults.offsetCorrection = true;
  qvsdo::ScopeSessionAttributes attributes(registry, accessors, mapped, 2, defaults, board);
  qv7391API::MoonriseExpert expert(attributes, board, &routing, "PXI1Slot2", 1);
  steps.expert = &expert;

  for (const char* channel : {"0", "1"}) {
    registry.getPublicAttribute<bool>(1250005, channel).setValue(true);    // enabled
    registry.getPublicAttribute<bool>(1150501, channel).setValue(true);    // fetched
    registry.getPublicAttribute<double>(1250001, channel).setValue(2.5);   // range, volts
    registry.getPublicAttribute<double>(1250002, channel).setValue(0.25);  // offset, volts
  }
  registry.getPublicAttribute<int64_t>(1250009, nullptr).setValue(2000);  // record length
  registry.getPublicAttribute<double>(1150009, nullptr).setValue(1e7);    // sample rate
  registry.getPublicAttribute<int32_t>(1250012, nullptr).setValue(1);     // edge trigger
  registry.getPublicAttribute<std::string>(1250013, nullptr).setValue("0");
  registry.getPublicAttribute<double>(1250017, nullptr).setValue(0.5);
  registry.getPublicAttribute<int32_t>(1150502, nullptr).setValue(8);  // scaled doubles

  steps.verify();
  steps.commit();
  const qvsdo::FetchParameters record = expert.resolveFetchParameters();
  std::printf("\nsimulated board: record length %lld at %g samples/s, range %g V, offset %g V, level %g V\n",
              static_cast<long long>(registry.getPublicAttribute<int64_t>(1250008, nullptr).getValue()),
              registry.getPublicAttribute<double>(1250010, nullptr).getValue(),
              registry.getPublicAttribute<double>(1250001, "0").getValue(),
              registry.getPublicAttribute<double>(1250002, "0").getValue(),
              registry.getPublicAttribute<double>(1250017, nullptr).getValue());

  std::vector<std::vector<double>> samples(2, std::vector<double>(record.numberOfSamples));
  std::vector<void*> buffers{samples[0].data(), samples[1].data()};
  qvsdo::WaveformInfo infos[2];
  std::vector<qvsdo::WaveformInfo*> infoPointers{&infos[0], &infos[1]};
  std::vector<qvsdo::ChannelReadPointer> readPointers(2);
  qvsdo::FetchItem item(record.firstRecord, record, &readPointers, record.channelSet.mask, buffers,
                        infoPointers, &record.channelScaling, nullptr);
  board.fetch(item, 0);
  for (size_t channel = 0; channel < samples.size(); ++channel) {
    const std::vector<double>& v = samples[channel];
    if (v.empty()) continue;
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    std::printf("channel %zu: %zu samples, min %.4f V, max %.4f V, mean %.4f V\n", channel, v.size(), *low,
                *high, std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()));
  }
}

}  // namespace

int main() {
  try {
    // Attribute 1150087 on channel "0" is not in the session's registry.
    qverr_raise(static_cast<int32_t>(0xBFFA000C), "errorAttributeNotFound",
                "atat/attributes/AttributeRegistry", 78,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1150087, "0"); });
  } catch (const qverr::ExceptionBase& e) {
    std::printf("status 0x%08X\n%s\n\n", static_cast<uint32_t>(e.code()), e.json());

    qverr::Status status;
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status);
    if (translator == nullptr) {
      std::printf("no translator: %d %s\n", status.code, status.json != nullptr ? status.json : "");
      qverr_freeStatus(&status);
      return 1;
    }
    printDynamic(translator, e.json(), 0, "English");
    printDynamic(translator, e.json(), 2, "German");
    printDynamic(translator, e.json(), 3, "Japanese");
    // The fixed description of the code, from the shared error folder.
    std::printf("\n");
    printStatic(translator, e.code(), 0, "English");
    printStatic(translator, e.code(), 2, "German");
    printStatic(translator, e.code(), 3, "Japanese");
    translator->destroy(translator);
    qverr_freeStatus(&status);
  }
  try {
    runSimulatedSession();
  } catch (const qverr::ExceptionBase& e) {
    std::printf("simulated session failed: 0x%08X %s\n", static_cast<uint32_t>(e.code()), e.json());
    return 1;
  }
  return 0;
}
