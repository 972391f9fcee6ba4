#!/usr/bin/python3
"""Writes reference cases for the measurement tests, computed independently with numpy and scipy.

usage: measurement_references.py OUTDIR

Each set goes to OUTDIR/<set>/: a manifest cases.txt with one line per case, "kind name key=value ...",
and the case's arrays as raw little-endian doubles in <name>.<array>.f64.
"""

import math
import os
import sys

import numpy as np
from scipy import interpolate, signal

RNG = np.random.default_rng(7391)
FILTER_TYPES = ("lowpass", "highpass", "bandpass", "bandstop")


class CaseSet:
    def __init__(self, root, name):
        self.dir = os.path.join(root, name)
        os.makedirs(self.dir, exist_ok=True)
        self.lines = []

    def add(self, kind, name, arrays, **params):
        fields = [kind, name] + ["%s=%s" % (k, repr(float(v))) for k, v in params.items()]
        self.lines.append(" ".join(fields))
        for tag, values in arrays.items():
            np.asarray(values, dtype="<f8").tofile(os.path.join(self.dir, "%s.%s.f64" % (name, tag)))

    def close(self):
        with open(os.path.join(self.dir, "cases.txt"), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def unwrap_steps(p):
    """The library's own unwrapping: at most one 2 pi correction per step, n == 2 left alone."""
    p = np.array(p, dtype=float)
    if len(p) == 2:
        return p
    offset = 0.0
    for i in range(1, len(p)):
        d = p[i] + offset - p[i - 1]
        if d > math.pi:
            offset -= 2 * math.pi
        elif d < -math.pi:
            offset += 2 * math.pi
        p[i] += offset
    return p


def spectrum_cases(out):
    records = [(1 << m, 1 << m) for m in range(1, 17)] + [(1000, 1024), (1001, 1024), (3, 4)]
    for record, padded in records:
        x = np.zeros(padded)
        x[:record] = RNG.normal(0.0, 1.0, record) + 0.3
        X = np.fft.rfft(x)
        h = padded // 2
        packed = np.concatenate([X.real[: h + 1], X.imag[1:h][::-1]]) if padded > 1 else X.real
        amp = np.abs(X[:h]) * math.sqrt(2.0) / record
        amp[0] = abs(X[0].real) / record
        phase = np.arctan2(X.imag[:h], X.real[:h])
        phase[0] = math.pi if X[0].real < 0 else 0.0
        out.add("spectrum", "spectrum_%d_%d" % (record, padded),
                {"x": x, "packed": packed, "amplitude": amp, "phase": unwrap_steps(phase)},
                n=padded, divisor=record, dt=1e-3)


def transcribed_window(kind, n):
    k = np.arange(n)
    c = np.cos(2 * math.pi * k / n)
    if kind == "flattop":
        return 0.0830248939 - 0.5208971735 * c + 0.3960779326 * c * c
    w = np.ones(n)
    half = n // 2
    w[1:] = [min(j, n - j) / half for j in range(1, n)]
    w[0] = 0.0
    return w


def window_cases(out):
    for n in (1, 2, 3, 8, 9, 1000, 1001):
        # scipy makes a one-point window 1, where the library keeps its x[0] factor.
        for kind in ("hann", "hamming", "blackman") if n > 1 else ():
            w = signal.get_window(kind, n, fftbins=True)
            out.add("window", "%s_%d" % (kind, n), {"w": w}, n=n)
        for kind in ("flattop", "triangle"):
            out.add("window", "%s_%d" % (kind, n), {"w": transcribed_window(kind, n)}, n=n)


def pole_pair_filter(order, btype, fs, f1, f2):
    """The cascade's Bessel poles made into a digital filter by scipy: prototype, prewarped band
    transform, bilinear transform, unity gain where the library's sections have it."""
    poles = []
    g = 1.0 - 1.0 / order
    for _ in range(order // 2):
        sigma = -math.sqrt(1.0 - g * g)
        omega = math.sqrt(1.0 - sigma * sigma)
        poles += [complex(sigma, omega), complex(sigma, -omega)]
        g -= 2.0 / order
    if order % 2:
        poles.append(-1.0)
    z, p, k = np.array([]), np.array(poles), 1.0
    t1 = math.tan(math.pi * f1 / fs)
    t2 = math.tan(math.pi * f2 / fs)
    if btype == "lowpass":
        z, p, k = signal.lp2lp_zpk(z, p, k, wo=t1)
        ref = 1.0
    elif btype == "highpass":
        z, p, k = signal.lp2hp_zpk(z, p, k, wo=t1)
        ref = -1.0
    elif btype == "bandpass":
        z, p, k = signal.lp2bp_zpk(z, p, k, wo=math.sqrt(t1 * t2), bw=t2 - t1)
        ref = np.exp(2j * math.atan(math.sqrt(t1 * t2)))
    else:
        z, p, k = signal.lp2bs_zpk(z, p, k, wo=math.sqrt(t1 * t2), bw=t2 - t1)
        ref = 1.0
    z, p, k = signal.bilinear_zpk(z, p, k, fs=0.5)
    gain = k * np.prod(ref - z) / np.prod(ref - p)
    return signal.zpk2sos(z, p, k / gain.real)


def filter_cases(out):
    fs, fc, fl, fh = 1000.0, 120.0, 80.0, 200.0
    for n in (1000, 1001, 37):
        x = RNG.normal(0.0, 1.0, n)
        for t, btype in enumerate(FILTER_TYPES):
            band = t >= 2
            edges = [fl, fh] if band else fc
            f1, f2 = (fl, fh) if band else (fc, 0.0)
            for order in range(1, 7):
                tag = "%s_%d_%d" % (btype, order, n)
                sos = signal.butter(order, edges, btype, fs=fs, output="sos")
                out.add("butterworth", "butter_" + tag, {"x": x, "y": signal.sosfilt(sos, x)},
                        type=t, order=order, fs=fs, f1=f1, f2=f2)
                for ripple in (0.5, 3.0):
                    # Order-1 band filters keep the Butterworth pole.
                    if band and order == 1:
                        sos = signal.butter(order, edges, btype, fs=fs, output="sos")
                    else:
                        sos = signal.cheby1(order, ripple, edges, btype, fs=fs, output="sos")
                    out.add("chebyshev", "cheby_%s_%g" % (tag, ripple), {"x": x, "y": signal.sosfilt(sos, x)},
                            type=t, order=order, fs=fs, f1=f1, f2=f2, ripple=ripple)
                sos = pole_pair_filter(order, btype, fs, f1, f2 if band else (fs / 2 + f1) / 2)
                out.add("cascade", "cascade_" + tag, {"x": x, "y": signal.sosfilt(sos, x)},
                        type=t, order=order, fs=fs, f1=f1, f2=f2)


def fir_cases(out):
    fs, fc, fl, fh = 1000.0, 120.0, 80.0, 200.0
    specs = [(0, 25), (0, 26), (0, 255), (1, 25), (1, 255), (2, 25), (2, 26), (3, 25), (3, 255)]
    for t, taps in specs:
        band = t >= 2
        cutoff = [fl, fh] if band else fc
        pass_zero = t in (0, 3)
        h = signal.firwin(taps, cutoff, window="boxcar", pass_zero=pass_zero, scale=False, fs=fs)
        out.add("fir", "fir_%s_%d" % (FILTER_TYPES[t], taps), {"h": h}, type=t, taps=taps, fs=fs,
                f1=fl if band else fc, f2=fh if band else 0.0)


def convolve_cases(out):
    for nx, nh in ((1000, 25), (1001, 7), (1, 1), (5, 255)):
        x = RNG.normal(0.0, 1.0, nx)
        h = RNG.normal(0.0, 1.0, nh)
        out.add("convolve", "convolve_%d_%d" % (nx, nh), {"x": x, "h": h, "y": np.convolve(x, h)})


def interpolation_cases(out):
    for order in range(1, 7):
        xs = np.sort(RNG.uniform(0.0, 1.0, order + 1)) + np.arange(order + 1) * 0.05
        ys = RNG.normal(0.0, 1.0, order + 1)
        at = np.concatenate([RNG.uniform(xs[0], xs[-1], 8), xs[:2]])
        out.add("interpolate", "interpolate_%d" % order,
                {"xs": xs, "ys": ys, "at": at, "y": interpolate.lagrange(xs, ys)(at)}, order=order)


def histogram_statistics(bins, low, width):
    """The accumulating histograms' statistics as the library defines them, IDs x000 to x010."""
    centres = np.arange(len(bins)) * width + (low + width / 2)
    c = np.trunc(bins)
    hits = c.sum()
    filled = np.nonzero(c)[0]
    first, last = centres[filled[0]], centres[filled[-1]]
    sx = float(np.sum(centres * c))
    sxx = float(np.sum(centres * centres * c))
    mean = sx / hits
    sd = math.sqrt(max(0.0, sxx - sx * sx / hits) / (hits - 1))
    half = int(hits + 1) // 2
    median = None
    within = [0.0, 0.0, 0.0]
    for x, n in zip(centres, c):
        if median is None and n >= half:
            median = x
        elif median is None:
            half -= int(n)
        for k in range(3):
            if mean - (k + 1) * sd < x < mean + (k + 1) * sd:
                within[k] += n
    within = [w * 100 / hits for w in within]
    mode = centres[int(np.argmax(c))]
    return [mean, sd, last - first, median, hits, last, first, within[0], within[1], within[2], mode]


def accumulate(bins, positions, low, width):
    """Floor binning: positions below the low edge, at or above the high edge, or NaN are not counted."""
    p = (positions - low) * (1.0 / width)
    inside = (p >= 0) & (p < len(bins))
    np.add.at(bins, np.floor(p[inside]).astype(int), 1.0)
    return float(np.count_nonzero(inside))


def histogram_cases(out):
    n, records, dt, x0 = 1000, 5, 1e-6, -5e-4
    for vsize, vlow, vhigh, tsize, tvlow, tvhigh in ((64, -1.0, 1.0, 50, -0.5, 0.5), (50, -0.3, 1.7, 128, 0.0, 2.0)):
        vbins, tbins = np.zeros(vsize), np.zeros(tsize)
        tlow, thigh = -0.0005, 0.0005
        vwidth, twidth = (vhigh - vlow) / vsize, (thigh - tlow) / tsize
        xs = []
        for r in range(records):
            i = np.arange(n)
            x = np.sin(2 * math.pi * (3 + r) * i / n) + RNG.normal(0.0, 0.1, n)
            x[::97] = np.nan  # records the plug-in did not fill
            xs.append(x)
            vnew = accumulate(vbins, x, vlow, vwidth)
            t = i * dt + x0
            tnew = accumulate(tbins, np.where((tvlow < x) & (x < tvhigh), t, np.nan), tlow, twidth)
        out.add("histogram_statistics", "histogram_%d_%d" % (vsize, tsize),
                {"x": np.concatenate(xs),
                 "voltage": histogram_statistics(vbins, vlow, vwidth) + [vnew],
                 "time": histogram_statistics(tbins, tlow, twidth) + [tnew]},
                n=n, records=records, xIncrement=dt, initialX=x0, voltageSize=vsize, voltageLow=vlow,
                voltageHigh=vhigh, timeSize=tsize, timeLowVolts=tvlow, timeHighVolts=tvhigh)


class Fail(Exception):
    def __init__(self, status):
        super().__init__(status)
        self.status = status


class ScalarModel:
    """The scalar measurements of one record, transcribed from their rules; a failure raises its status.
    Sums run in sample order, as the library's do."""

    def __init__(self, x, dt, settings, other=None):
        self.x = [float(v) for v in x]
        self.n = len(self.x)
        self.dt = dt
        self.s = settings
        self.other = other
        self.cache = {}
        self.pushed = {}

    def get(self, mid):
        if mid not in self.cache:
            self.cache[mid] = getattr(self, "m%d" % mid)()
        return self.cache[mid]

    def measure(self, mid):
        try:
            v = self.get(mid)
        except Fail as f:
            return f.status, 0.0
        return (48, v) if math.isnan(v) else (0, v)

    # levels
    def m6(self):
        return max(self.x)

    def m7(self):
        return min(self.x)

    def m5(self):
        return self.get(6) - self.get(7)

    def m10(self):
        total = 0.0
        for v in self.x:
            total += v
        return total / self.n

    def m4(self):
        total = 0.0
        for v in self.x:
            total += v * v
        return math.sqrt(total / self.n)

    def histogram(self):
        if "hist" not in self.cache:
            low, span = self.get(7), self.get(5)
            size = self.s["lastAcqHistogramSize"]
            width = span / size
            if width == 0:
                raise Fail(2)
            bins = [0] * size
            scale = 1.0 / width
            for v in self.x:
                p = (v - low) * scale
                bins[0 if p <= 0 else size - 1 if p >= size else int(p)] += 1
            self.cache["hist"] = (bins, width, low + width / 2)
        return self.cache["hist"]

    def m8(self):
        bins, width, x0 = self.histogram()
        best, count = int(len(bins) * 0.6), 0
        for i in range(best, len(bins)):
            if bins[i] >= count:
                best, count = i, bins[i]
        level = best * width + x0
        if count > 0.05 * self.n:
            self.pushed[1007] = level
        return level

    def m9(self):
        bins, width, x0 = self.histogram()
        best, count = 0, 0
        for i in range(int(len(bins) * 0.4)):
            if bins[i] > count:
                best, count = i, bins[i]
        level = best * width + x0
        if count > 0.05 * self.n:
            self.pushed[1006] = level
        return level

    def m1006(self):
        self.get(9)
        return self.pushed.get(1006, None) if 1006 in self.pushed else self.get(7)

    def m1007(self):
        self.get(8)
        return self.pushed[1007] if 1007 in self.pushed else self.get(6)

    def m15(self):
        return self.get(8) - self.get(9)

    def m1017(self):
        return self.get(1007) - self.get(1006)

    def ref_level(self, level):
        if self.s["refLevelUnits"] == 0:
            return level
        p = level * 0.01
        method = self.s["percentageMethod"]
        if method == 2:
            return self.get(1006) + p * self.get(1017)
        if method == 0:
            return self.get(9) + p * self.get(15)
        return self.get(7) + p * self.get(5)

    def m1000(self):
        return self.ref_level(self.s["lowRef"])

    def m1001(self):
        return self.ref_level(self.s["midRef"])

    def m1002(self):
        return self.ref_level(self.s["highRef"])

    # crossings
    @staticmethod
    def crossings(x, dt, level, most, hysteresis):
        upper, lower = level + hysteresis, level - hysteresis
        state, armed, found = None, False, []
        for j in range(len(x) - 1):
            if len(found) >= most:
                break
            v = x[j]
            if v >= upper and state != "high":
                state, armed = "high", True
            elif v <= lower and state != "low":
                state, armed = "low", True
            elif not armed:
                continue
            w = x[j + 1]
            if (w - level) * (v - level) <= 0:
                d = v - w
                if d == 0:
                    d = 1
                found.append(((j + (v - level) / d) * dt, state == "low"))
                armed = False
        return found

    def mid_crossings(self, most):
        return self.crossings(self.x, self.dt, self.get(1001), most, self.s["hysteresis"])

    def m3(self):
        t = self.mid_crossings(3)
        if len(t) != 3:
            raise Fail(1)
        return t[2][0] - t[0][0]

    def m1015(self):
        t = self.mid_crossings(256)
        if len(t) < 3:
            raise Fail(1)
        k = (len(t) - 1) // 2
        return (t[2 * k][0] - t[0][0]) / k

    def m2(self):
        return 1.0 / self.get(3)

    def m1016(self):
        return 1.0 / self.get(1015)

    def width(self, high_side):
        t = self.mid_crossings(3)
        if len(t) < 2:
            raise Fail(1)
        own = t[0][1] == high_side
        result = 0.0
        if own:
            result = t[1][0] - t[0][0]
        if len(t) == 3 and not own:
            result = t[2][0] - t[1][0]
        if result <= 0:
            raise Fail(1)
        return result

    def m12(self):
        return self.width(True)

    def m11(self):
        return self.width(False)

    def m14(self):
        period = self.get(3)
        if period == 0:
            raise Fail(1)
        return self.get(12) * 100 / period

    def m13(self):
        return 100 - self.get(14)

    def cycle(self):
        n = int(self.get(3) / self.dt + 0.5)
        if n == 0:
            raise Fail(12)
        return self.x[:n]

    def m17(self):
        c = self.cycle()
        total = 0.0
        for v in c:
            total += v
        return total / len(c)

    def m16(self):
        c = self.cycle()
        total = 0.0
        for v in c:
            total += v * v
        return math.sqrt(total / len(c))

    def m1003(self):
        return self.get(10) * self.n * self.dt

    def m1004(self):
        n = int(self.get(3) / self.dt + 0.5)
        if n == 0:
            raise Fail(12)
        return n * self.dt * self.get(17)

    def m1005(self):
        x, n = self.x, self.n
        pairs = 0 if n == 2 else max(0, (n - 3) // 2 + 1) if n >= 3 else 0
        total = 0.0
        for k in range(pairs):
            total += x[2 * k] + 4 * x[2 * k + 1] + x[2 * k + 2]
        result = total * self.dt / 3
        if n % 2 == 0:
            result += (x[n - 1] + x[n - 2]) * self.dt / 2
        return result

    def window_pairs(self):
        n = self.n
        b = math.pi / n
        m = n // 2 if n % 2 else n // 2 - 1
        for i in range(m):
            w = math.sin((i + 1) * b)
            yield w * w, self.x[i + 1], self.x[n - 1 - i]

    def m1013(self):
        total = 0.0
        for w, a, b in self.window_pairs():
            total += w * (a + b)
        return 2 * total / self.n

    def m1012(self):
        dc = self.get(1013)
        total = 0.0
        for w, a, b in self.window_pairs():
            front, back = w * (a - dc), w * (b - dc)
            total += back * back + front * front
        return math.sqrt(total / self.n / 0.375)

    # edges
    def edge_time(self, start, end):
        x, dt = self.x, self.dt
        started, t_start = False, 0.0
        for j in range(self.n - 1):
            if x[j] != x[j + 1] and (x[j] - start) * (x[j + 1] - start) <= 0:
                d = (x[j] - x[j + 1]) or 1
                t_start, started = (j + (x[j] - start) / d) * dt, True
            elif not started:
                continue
            if x[j] != x[j + 1] and (x[j] - end) * (x[j + 1] - end) <= 0:
                d = (x[j] - x[j + 1]) or 1
                t_end = (j + (x[j] - end) / d) * dt
                if t_start <= t_end:
                    return t_end - t_start
        raise Fail(3)

    def m0(self):
        return self.edge_time(self.get(1000), self.get(1002))

    def m1(self):
        return self.edge_time(self.get(1002), self.get(1000))

    def m1010(self):
        t = self.get(0)
        if t == 0:
            raise Fail(20)
        return (self.get(1002) - self.get(1000)) / t

    def m1011(self):
        t = self.get(1)
        if t == 0:
            raise Fail(20)
        return (self.get(1000) - self.get(1002)) / t

    def edge(self, start, low, high):
        e = {"low": False, "high": False, "rising": False, "li": 0, "hi": 0, "end": 0, "stop": 0}
        x = self.x
        for j in range(start, self.n - 1):
            e["stop"] = j
            if x[j] != x[j + 1] and (x[j] - low) * (x[j + 1] - low) <= 0:
                e.update(low=True, rising=False, li=j, end=j)
            if x[j] != x[j + 1] and (x[j] - high) * (x[j + 1] - high) <= 0:
                e.update(high=True, hi=j)
                if x[j + 1] > low:
                    e.update(rising=True, end=j)
            if e["low"] and e["high"]:
                break
        return e

    def m18(self):
        low, high, mid = self.get(1000), self.get(1002), self.get(1001)
        e = self.edge(0, low, high)
        x, end = self.x, e["end"]
        length = self.n - end
        for j in range(e["stop"] + 1, self.n - 1):
            if x[j] != x[j + 1] and (x[j] - mid) * (x[j + 1] - mid) <= 0 and (j + 1 - end) // 2 > 0:
                length = (j + 1 - end) // 2
                break
        if not (e["low"] and e["high"]):
            raise Fail(3)
        span = x[end:end + length]
        amplitude = self.get(15)
        if e["rising"]:
            return (max(span) - self.get(8)) * 100 / amplitude
        return (self.get(9) - min(span)) * 100 / amplitude

    def m19(self):
        low, high = self.get(1000), self.get(1002)
        first = self.edge(0, low, high)
        if not (first["low"] and first["high"]):
            raise Fail(3)
        second = self.edge(first["stop"] + 1, low, high)
        if second["low"] and second["high"]:
            end = min(second["li"], second["hi"])
            if second["hi"] <= second["li"]:
                start = (first["hi"] + second["hi"]) // 2
            else:
                start = (first["li"] + second["li"]) // 2
            rising = second["rising"]
        else:
            start, end, rising = 0, min(first["li"], first["hi"]), first["rising"]
        span = self.x[start:end + 1]
        amplitude = self.get(15)
        if rising:
            return (self.get(9) - min(span)) * 100 / amplitude
        return (max(span) - self.get(8)) * 100 / amplitude

    # two channels
    def m1014(self):
        mine = self.mid_crossings(1)
        if not mine:
            raise Fail(1)
        o = self.other
        theirs = self.crossings(o.x, o.dt, o.get(1001), 2, o.s["hysteresis"])
        if not theirs:
            raise Fail(1)
        if theirs[0][1] == mine[0][1]:
            return theirs[0][0] - mine[0][0]
        if len(theirs) < 2:
            raise Fail(1)
        return theirs[1][0] - mine[0][0]

    def m1018(self):
        return self.get(1014) / self.get(3) * 360


SCALAR_IDS = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1000, 1001, 1002, 1003, 1004,
              1005, 1006, 1007, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018]


def square(n, period, duty, start_high, ramp=3):
    x = np.zeros(n)
    for i in range(n):
        phase = (i % period) / period
        high = phase < duty
        x[i] = 1.0 if high != (not start_high) else 0.0
    return np.convolve(x, np.ones(ramp) / ramp, mode="same")


def scalar_records():
    n = 1000
    i = np.arange(n)
    ringing = np.where(i < 200, 0.0, 1.0 - np.exp(-(i - 200) / 15.0) * np.cos((i - 200) / 4.0))
    ringing = np.where(i < 700, ringing, np.exp(-(i - 700) / 15.0) * np.cos((i - 700) / 4.0) - 0.05)
    return {
        "sine": (np.sin(2 * math.pi * 3.3 * i / n) + RNG.normal(0, 0.01, n), 0.02),
        "square_high": (square(n, 200, 0.3, True) + RNG.normal(0, 0.002, n), 0.05),
        "square_low": (square(n, 250, 0.6, False), 0.05),
        "ramp": (np.linspace(0.0, 1.0, n), 0.001),
        "pulse": (ringing, 0.01),
        "noise": (RNG.normal(0, 1, n), 0.1),
        "quiet": (0.5 + RNG.normal(0, 0.001, n) + np.where(i < 3, 1.0, 0.0), 0.2),
        "constant": (np.full(50, 0.7), 0.01),
        "single": (np.array([0.3]), 0.01),
        "bump": (np.sin(math.pi * i / (n - 1)), 0.01),
        "pair": (np.array([0.0, 1.0]), 0.01),
        "even": (np.cos(2 * math.pi * 2 * np.arange(64) / 64) + 0.25, 0.01),
    }


def scalar_cases(out):
    levels = {
        "basetop": dict(refLevelUnits=1, percentageMethod=2, lowRef=10.0, midRef=50.0, highRef=90.0),
        "lowhigh": dict(refLevelUnits=1, percentageMethod=0, lowRef=20.0, midRef=50.0, highRef=80.0),
        "minmax": dict(refLevelUnits=1, percentageMethod=1, lowRef=10.0, midRef=40.0, highRef=90.0),
        "volts": dict(refLevelUnits=0, percentageMethod=2, lowRef=0.1, midRef=0.45, highRef=0.8),
    }
    dt = 1e-6
    records = scalar_records()
    other_x = np.sin(2 * math.pi * 3.3 * (np.arange(900) - 40) / 1000)
    for rname, (x, hysteresis) in records.items():
        for lname, level in levels.items():
            s = dict(level, hysteresis=hysteresis, lastAcqHistogramSize=256)
            other = ScalarModel(-other_x if rname == "square_high" else other_x, 2 * dt, dict(s, hysteresis=0.05))
            model = ScalarModel(x, dt, s, other)
            results = [model.measure(i) for i in SCALAR_IDS]
            out.add("scalar", "scalar_%s_%s" % (rname, lname),
                    {"x": x, "other": other.x, "ids": SCALAR_IDS,
                     "status": [r[0] for r in results], "value": [r[1] for r in results]},
                    xIncrement=dt, otherXIncrement=2 * dt, otherHysteresis=0.05, hysteresis=hysteresis,
                    **level)


def array_results(x, other, dt, x0, cfg):
    """Array measurements of one record under one settings record, transcribed: {id: (status, y, x0, dx)}."""
    n = len(x)
    out = {}
    bins = 1
    while bins * 2 < n:
        bins *= 2
    big = 2 * bins
    padded = np.zeros(big)
    padded[:n] = x
    X = np.fft.rfft(padded)
    amp = np.abs(X[:bins]) * math.sqrt(2.0) / n
    amp[0] = abs(X[0].real) / n
    phase = np.arctan2(X.imag[:bins], X.real[:bins])
    phase[0] = math.pi if X[0].real < 0 else 0.0
    df = 1.0 / (big * dt)
    out[4003] = (0, amp, 0.0, df)
    out[4002] = (0, unwrap_steps(phase), 0.0, df)
    peak = 1 + int(np.argmax(amp[1:]))
    out[1008] = (0, [peak * df], 0.0, 0.0)
    out[1009] = (0, [amp[peak]], 0.0, 0.0)
    out[4019] = (0, 20 * np.log10(amp / amp[peak]), 0.0, df)

    inner = np.zeros(n - 2)
    total = 0.0
    for i in range(1, n - 1):
        total += (x[i - 1] + 4 * x[i] + x[i + 1]) * dt / 6
        inner[i - 1] = total
    out[4006] = (0, inner, x0 + dt, dt)
    out[4007] = (0, (x[2:] - x[:-2]) * 0.5 / dt, x0 + dt, dt)
    out[4008] = (0, np.array([0.0 if v == 0 else 1.0 / v for v in x]), x0, dt)
    for mid, kind in ((4009, "hann"), (4020, "hamming"), (4024, "blackman")):
        out[mid] = (0, x * signal.get_window(kind, n, fftbins=True), x0, dt)
    out[4010] = (0, x * transcribed_window("flattop", n), x0, dt)
    out[4023] = (0, x * transcribed_window("triangle", n), x0, dt)
    out[4016] = (0, np.array(x), x0, dt)
    y = np.zeros(n)
    y[: min(n, len(other))] = other[:n]
    out[4012] = (0, y * x, x0, dt)
    out[4013] = (0, y + x, x0, dt)
    out[4014] = (0, x - y, x0, dt)
    out[4015] = (0, np.array([1.7976931348623157e308 if b == 0 else a / b for a, b in zip(x, y)]), x0, dt)

    # polynomial interpolation through a window of order + 1 samples sliding along the output times
    c, f = cfg["polyInterpolationOrder"], cfg["interpolationSamplingFactor"]
    half = (c - 1) * 0.5
    first, last = half * dt + x0, (n - 1 - half) * dt + x0
    if first >= last:
        out[4011] = (21, [], 0.0, 0.0)
    else:
        step = (last - first) / (n * f - 1)
        times, windows, h, t = [], [], 0, first
        for _ in range(int(n * f)):
            times.append(t)
            windows.append(h)
            t += step
            while t > (2 * h + c + 1) * dt * 0.5 + x0 and h + c < n - 1:
                h += 1
        times, windows = np.array(times), np.array(windows)
        # The Lagrange basis on the window's own abscissas 0 .. c, in sample units, so that it is well
        # conditioned and made once: each output is the window's samples weighed by it.
        at = (times - (windows * dt + x0)) / dt
        values = np.zeros(len(times))
        for j in range(c + 1):
            basis = interpolate.lagrange(np.arange(c + 1.0), np.eye(c + 1)[j])
            values += x[windows + j] * basis(at)
        out[4011] = (0, values, first, step)

    # IIR filters with the start-up transient dropped
    ftype = cfg["filterType"]
    band = ftype >= 2
    btype = FILTER_TYPES[ftype]
    fs = 1.0 / dt
    if band:
        f1 = cfg["filterCenterFreq"] - cfg["filterWidth"] / 2
        f2 = cfg["filterCenterFreq"] + cfg["filterWidth"] / 2
        edges = [f1, f2]
    else:
        f1 = f2 = cfg["filterCutoffFreq"]
        edges = f1
    order = cfg["filterOrder"]
    keep = int((1 - cfg["filterTransientPercent"] * 0.01) * n)
    start = (n - keep) * dt + x0
    butter = signal.butter(order, edges, btype, fs=fs, output="sos")
    cheby = butter if band and order == 1 else signal.cheby1(order, cfg["filterRipple"], edges, btype, fs=fs,
                                                              output="sos")
    bessel = pole_pair_filter(order, btype, fs, f1, f2 if band else (fs / 2 + f1) / 2)
    for mid, sos in ((4017, butter), (4018, cheby), (4022, bessel)):
        out[mid] = (0, signal.sosfilt(sos, x)[n - keep:], start, dt)

    # FIR: ideal coefficients times a window over taps - 1 weights made symmetric
    taps = cfg["filterTaps"]
    if taps > n:
        out[4021] = (7, [], 0.0, 0.0)
    else:
        h = signal.firwin(taps, edges, window="boxcar", pass_zero=ftype in (0, 3), scale=False, fs=fs)
        kind = {0: None, 409: "hann", 420: "hamming", 424: "blackman", 410: "flattop", 423: "triangle"}[cfg["firWindow"]]
        w = np.ones(taps)
        if kind in ("flattop", "triangle"):
            w[: taps - 1] = transcribed_window(kind, taps - 1)
        elif kind:
            w[: taps - 1] = signal.get_window(kind, taps - 1, fftbins=True)
        w[taps - 1] = w[0]
        full = np.convolve(x, h * w)
        out[4021] = (0, full[taps - 1: n], (taps - 1) * dt + x0, dt)
    return out


ARRAY_CONFIGS = {
    "lowpass": dict(filterType=0, filterOrder=2, filterRipple=0.5, filterTransientPercent=20.0, filterTaps=25,
                    firWindow=0, polyInterpolationOrder=1, interpolationSamplingFactor=2.0),
    "bandpass": dict(filterType=2, filterOrder=3, filterRipple=1.0, filterTransientPercent=10.0, filterTaps=26,
                     firWindow=409, polyInterpolationOrder=3, interpolationSamplingFactor=2.5),
    "highpass": dict(filterType=1, filterOrder=4, filterRipple=2.0, filterTransientPercent=0.0, filterTaps=25,
                     firWindow=424, polyInterpolationOrder=2, interpolationSamplingFactor=1.5),
    "bandstop": dict(filterType=3, filterOrder=1, filterRipple=0.1, filterTransientPercent=50.0, filterTaps=31,
                     firWindow=410, polyInterpolationOrder=4, interpolationSamplingFactor=3.0),
    "triangle": dict(filterType=0, filterOrder=5, filterRipple=3.0, filterTransientPercent=5.0, filterTaps=11,
                     firWindow=423, polyInterpolationOrder=5, interpolationSamplingFactor=1.0),
}


def array_cases(out):
    dt, x0 = 1e-6, -2e-4
    i = np.arange(1001)
    records = {
        "sine": np.sin(2 * math.pi * 37.3 * i[:1000] / 1000) + 0.2,
        "square": np.where((i // 50) % 2 == 0, 1.0, -0.5) + RNG.normal(0, 0.01, 1001),
        "noise": RNG.normal(0, 1, 64),
        "short": RNG.normal(0, 1, 17),
    }
    other = RNG.normal(0, 1, 600)
    other[::7] = 0.0  # zero divisors
    common = dict(filterCutoffFreq=1e5, filterCenterFreq=2e5, filterWidth=1e5)
    for rname, x in records.items():
        for cname, cfg in ARRAY_CONFIGS.items():
            cfg = dict(cfg, **common)
            for mid, (status, y, ox, dx) in array_results(x, other, dt, x0, cfg).items():
                out.add("array", "array_%s_%s_%d" % (rname, cname, mid), {"x": x, "other": other, "y": y},
                        id=mid, status=status, initialX=ox, xIncrement=dx, recordInitialX=x0, recordXIncrement=dt,
                        **cfg)


def main():
    root = sys.argv[1]
    analysis = CaseSet(root, "analysis")
    for make in (spectrum_cases, window_cases, filter_cases, fir_cases, convolve_cases, interpolation_cases):
        make(analysis)
    analysis.close()
    measurements = CaseSet(root, "measurements")
    histogram_cases(measurements)
    scalar_cases(measurements)
    array_cases(measurements)
    measurements.close()


if __name__ == "__main__":
    main()
