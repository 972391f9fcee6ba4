/*
 * Time measurements built on one crossing search. midCrossings takes the mid reference level from
 * its input and the channel's hysteresis, and findCrossings returns interpolated crossing times;
 * period, average period, widths and delay pick intervals from them, and width pushes the opposite
 * polarity's interval to its partner key. Frequency, duty cycles and phase delay only combine
 * those results through inputs.
 */
#include "measurements/timeMeas.h"

#include "measurements/measAlloc.h"
#include "measurements/measKeys.h"
#include "measurements/measLib.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"

namespace qvmeas {

void measPeriod::findCrossings(const double* data, uint32_t count, double xIncrement, double level,
                               measCrossing* crossings, uint32_t maxCrossings, uint32_t* found,
                               double hysteresis) {
  enum { kUnknown, kHigh, kLow } state = kUnknown;
  const double upper = level + hysteresis;
  const double lower = level - hysteresis;
  bool armed = false;
  uint32_t n = 0;
  // j + 1 < count needs two samples, so counts 0 and 1 find nothing; the search stops once
  // maxCrossings are stored.
  for (uint32_t j = 0; j + 1 < count && n < maxCrossings; ++j) {
    const double v = data[j];
    if (v >= upper && state != kHigh) {
      state = kHigh;
      armed = true;
    } else if (v <= lower && state != kLow) {
      state = kLow;
      armed = true;
    } else if (!armed) {
      continue;
    }
    const double w = data[j + 1];
    // A sign change or a touch of the level between samples j and j+1 counts, tested even on the
    // sample that just armed the search.
    if ((w - level) * (v - level) <= 0) {
      double d = v - w;
      if (d == 0) d = 1;
      // Linear interpolation in samples: level 0, hysteresis 0.1 and samples -1, 1 arm low at j =
      // 0 and give 0 + (-1)/(-2) = 0.5, a rising crossing at 0.5 * xIncrement. d becomes 1 when
      // both samples equal the level.
      crossings[n++] = {(j + (v - level) / d) * xIncrement, state == kLow};
      armed = false;
    }
  }
  *found = n;
}

bool measPeriod::midCrossings(const double* data, uint32_t count, double xIncrement, measCrossing* crossings,
                              uint32_t maxCrossings, uint32_t* found) {
  const double level = evaluateInput(kKeyMidRefVolts);
  if (status() != kMeasSuccess) return false;
  findCrossings(data, count, xIncrement, level, crossings, maxCrossings, found, settings().hysteresis);
  return true;
}

double measPeriod::compute(const double* data, uint32_t count, double xIncrement, double) {
  measCrossing t[3];
  uint32_t found = 0;
  if (!midCrossings(data, count, xIncrement, t, 3, &found)) return 1.0;
  if (found != 3) return fail(kMeasTooFewCrossings);
  // Alternating crossings make the first and third the same direction: times 1.0, 1.4 and 2.0 give
  // 1.0.
  return t[2].time - t[0].time;
}

double measAvgPeriod::compute(const double* data, uint32_t count, double xIncrement, double) {
  measCrossing t[256];
  uint32_t found = 0;
  if (!midCrossings(data, count, xIncrement, t, 256, &found)) return 1.0;
  if (found < 3) return fail(kMeasTooFewCrossings);
  // k whole periods fit in the crossings found: 8 crossings give k = 3 and (t[6] - t[0]) / 3, t[6]
  // sharing t[0]'s direction.
  const uint32_t k = (found - 1) / 2;
  return (t[2 * k].time - t[0].time) / k;
}

double measPeriod::width(const measCrossing* t, uint32_t found, bool highSide, uint32_t partnerKey) {
  if (found < 2) return fail(kMeasTooFewCrossings);
  // The interval after a rising crossing is above the level.
  const bool firstIsOwn = t[0].rising == highSide;
  // Positive width from falling 1.0, rising 1.3, falling 2.0: firstIsOwn is false, 0.3 is pushed
  // to the negative width and 0.7 returned. With two crossings and firstIsOwn false, result stays
  // 0 and fails.
  double result = 0.0;
  if (firstIsOwn) {
    result = t[1].time - t[0].time;
  } else {
    push(partnerKey, t[1].time - t[0].time);
  }
  if (found == 3) {
    if (firstIsOwn) {
      push(partnerKey, t[2].time - t[1].time);
    } else {
      result = t[2].time - t[1].time;
    }
  }
  if (result <= 0) return fail(kMeasTooFewCrossings);
  return result;
}

double measWidthPositive::compute(const double* data, uint32_t count, double xIncrement, double) {
  measCrossing t[3];
  uint32_t found = 0;
  if (!midCrossings(data, count, xIncrement, t, 3, &found)) return 1.0;
  return width(t, found, true, kKeyWidthNegative);
}

double measWidthNegative::compute(const double* data, uint32_t count, double xIncrement, double) {
  measCrossing t[3];
  uint32_t found = 0;
  if (!midCrossings(data, count, xIncrement, t, 3, &found)) return 1.0;
  return width(t, found, false, kKeyWidthPositive);
}

double measTimeDelay::compute(const double* data, uint32_t count, double xIncrement, double) {
  measCrossing mine[1];
  uint32_t found = 0;
  if (!midCrossings(data, count, xIncrement, mine, 1, &found)) return 1.0;
  if (found == 0) return fail(kMeasTooFewCrossings);

  measLib* other = settings().otherChannel;
  if (other == nullptr) return fail(kMeasOtherChannelIsThis);
  const uint32_t n = other->inputCount();
  // At least one double is allocated, and a null buffer is passed for an empty record.
  double* buffer = tryNewDoubles(n == 0 ? 1 : n);
  if (buffer == nullptr) return fail(kMeasOutOfMemory);
  uint32_t otherCount = 0;
  double otherInitialX = 0.0, otherXIncrement = 0.0, otherMid = 0.0;
  uint32_t code =
      other->fetchArray(4000, n, n == 0 ? nullptr : buffer, &otherCount, &otherInitialX, &otherXIncrement);
  if (code == kMeasSuccess) code = other->fetchScalar(1001, &otherMid);
  measCrossing theirs[2];
  uint32_t otherFound = 0;
  if (code == kMeasSuccess) {
    findCrossings(buffer, otherCount < n ? otherCount : n, otherXIncrement, otherMid, theirs, 2, &otherFound,
                  other->settings.hysteresis);
  }
  delete[] buffer;
  if (code != kMeasSuccess) return fail(code);
  if (otherFound == 0) return fail(kMeasTooFewCrossings);
  // Crossings alternate, so when the other channel's first crossing runs the other way its second
  // matches this one's direction; the delay is negative when the other crossing comes first.
  if (theirs[0].rising == mine[0].rising) return theirs[0].time - mine[0].time;
  if (otherFound < 2) return fail(kMeasTooFewCrossings);
  return theirs[1].time - mine[0].time;
}

double measFrequency::compute(const double*, uint32_t, double, double) {
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 0.0;
  return 1.0 / period;
}

double measDutyCyclePositive::compute(const double*, uint32_t, double, double) {
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 1.0;
  if (period == 0.0) {
    fail(kMeasTooFewCrossings);
    return 0.0;
  }
  // A width of 0.3 over a period of 1.0 gives 30.
  return evaluateInput(kKeyWidthPositive) * 100 / period;
}

double measDutyCycleNegative::compute(const double*, uint32_t, double, double) {
  return 100 - evaluateInput(kKeyDutyPositive);
}

double measPhaseDelay::compute(const double*, uint32_t, double, double) {
  const double delay = evaluateInput(kKeyTimeDelay);
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 1.0;
  // A delay of 0.25 over a period of 1.0 gives 90 degrees.
  return delay / period * 360;
}

}  // namespace qvmeas
