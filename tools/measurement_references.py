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


def main():
    root = sys.argv[1]
    analysis = CaseSet(root, "analysis")
    for make in (spectrum_cases, window_cases, filter_cases, fir_cases, convolve_cases, interpolation_cases):
        make(analysis)
    analysis.close()
    measurements = CaseSet(root, "measurements")
    histogram_cases(measurements)
    measurements.close()


if __name__ == "__main__":
    main()
