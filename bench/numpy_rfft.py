#!/usr/bin/python3
"""numpy.fft.rfft plus the same amplitude and phase work, at the sizes of bench_analysis's spectrum."""

import math
import timeit

import numpy as np


def spectrum(x, n):
    X = np.fft.rfft(x)
    amp = np.abs(X[: n // 2]) * (math.sqrt(2.0) / n)
    phase = np.arctan2(X.imag[: n // 2], X.real[: n // 2])
    return amp, phase


def main():
    rng = np.random.default_rng(7391)
    print("%-28s %14s %14s" % ("numpy", "rfft us", "spectrum us"))
    for m in range(10, 23, 2):
        n = 1 << m
        x = rng.normal(0.0, 1.0, n)
        runs = max(3, 2000000 // n)
        rfft = min(timeit.repeat(lambda: np.fft.rfft(x), number=runs, repeat=5)) / runs
        full = min(timeit.repeat(lambda: spectrum(x, n), number=runs, repeat=5)) / runs
        print("%-28s %14.2f %14.2f" % ("numpy_rfft/%d" % n, rfft * 1e6, full * 1e6))


if __name__ == "__main__":
    main()
