/*
 * Checks the desired vertical offset against plus or minus attenuation × maximum offset, then
 * writes offset ÷ attenuation as the setting. For example, with attenuation 10 and maximum offset
 * 1 the limit is 10. A desired 4 gives the setting 0.4, and a desired 12 is refused with the
 * maximum 10.
 */
#include "dsi/builders/VerticalOffsetBuilder.h"

#include "dsi/builders/BuilderUtils.h"
#include "errors/Exception.h"

namespace dsi {

VerticalOffsetBuilder::VerticalOffsetBuilder(
    midt::internal::DependencyInterface* parent,
    midt::DesiredReaderAttributeRecruiterInterface<double>& verticalOffset,
    midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
    midt::CoercedReaderRecruiterInterface<double>& maximumOffset,
    midt::CoercedWriterRecruiterInterface<double>& offsetSetting)
    : BuilderBase(parent, "OffsetBuilder"),
      verticalOffset_(*this, verticalOffset),
      maximumOffset_(*this, maximumOffset),
      probeAttenuation_(*this, probeAttenuation),
      offsetSetting_(*this, offsetSetting) {}

VerticalOffsetBuilder::~VerticalOffsetBuilder() = default;

void VerticalOffsetBuilder::execute() {
  const double attenuation = probeAttenuation_.getCoerced();
  const double limit = attenuation * maximumOffset_.getCoerced();
  const double offset = verticalOffset_.getDesired();

  // The refusal reports the desired offset together with the one bound it crossed, scaled to the
  // probe tip.
  const auto refuse = [&](int32_t line, const char* boundName, double bound) {
    qverr_raise(static_cast<int32_t>(0xBFFA4075), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0X075L)",
                "dsi/builders/VerticalOffsetBuilder", line, [&](qverr_JsonCursor& cursor) {
                  cursor.addAccessorAttributeUsage(verticalOffset_);
                  cursor.addFloatUsage("kUsageTypeInvalidValue", offset);
                  cursor.addFloatUsage(boundName, bound);
                });
  };
  // These comparisons are exact, with no tolerance, so a value even slightly past the limit is
  // refused.
  if (offset > limit) refuse(45, "kUsageTypeMaxValue", limit);
  if (offset < -limit) refuse(53, "kUsageTypeMinValue", -limit);
  // A NaN passes both comparisons.
  requireFinite(verticalOffset_);
  offsetSetting_.setCoerced(offset / attenuation);
}

}  // namespace dsi
